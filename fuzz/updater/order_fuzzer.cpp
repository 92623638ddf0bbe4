// The update agent's parsers of what the update server sends: the frame
// stream (cut at sizes taken from the input), the order texts, and the FTP
// address and package name that orders carry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "patchpull/ftp_url.h"
#include "patchpull/order_stream.h"
#include "patchpull/order_text.h"
#include "patchpull/package_name.h"

namespace {

void CheckText(std::string_view text) {
    const patchpull::UpdateOrder order = patchpull::ParseOrder(text);
    const std::string logged = patchpull::OrderLogText(order);
    const auto logged_fields = patchpull::SplitText(logged);
    if (logged_fields.size() != order.fields.size()) std::abort();
    if (order.kind == patchpull::OrderKind::kFtpInfo && order.fields.size() >= 5 &&
        logged_fields[4] != "***")
        std::abort();  // the password would reach the log
    for (const std::string& field : order.fields) {
        patchpull::SplitFtpUrl(field);
        if (auto name = patchpull::LocalPackageName(field)) {
            if (*name == ".." || name->find('/') != std::string::npos ||
                name->find('\\') != std::string::npos)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the receive size, the rest is the stream.
    const std::size_t piece = 1 + data[0] % 64;
    const auto* bytes = reinterpret_cast<const std::byte*>(data + 1);
    const std::size_t length = size - 1;
    patchpull::OrderStream stream(2048);
    for (std::size_t i = 0; i < length; i += piece) {
        const std::size_t n = length - i < piece ? length - i : piece;
        stream.Feed(std::span<const std::byte>(bytes + i, n), CheckText);
        if (stream.held() > 2048 + piece) std::abort();  // held beyond the limit
    }
    CheckText(std::string_view(reinterpret_cast<const char*>(data + 1), length));
    return 0;
}
