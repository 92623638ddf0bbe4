// Feeds what another process of the user may send or publish to the window
// layer: the first byte picks a datagram for a window socket or a window
// table, the rest is its bytes. A datagram is taken only whole and of a
// known kind, and reads back as the same bytes; a table's lines that parse
// write out and parse again to the same windows, all of the process named.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "peer_directory.h"
#include "peer_wire.h"

namespace {

namespace detail = crest::win::detail;

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        const auto message = detail::DecodeWire(bytes.data(), bytes.size());
        if (!message) return 0;
        Check(bytes.size() == detail::kWireSize);
        const auto again = detail::EncodeWire(*message);
        Check(std::memcmp(again.data(), bytes.data(), detail::kWireSize) == 0);
        return 0;
    }
    // The handle's high bits name the process that publishes the table.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int pid = static_cast<int>(data[0] >> 1) + 1;
    const auto windows = detail::ParsePeerTable(text, pid);
    for (const auto& window : windows) Check(window.pid == pid);
    const std::string written = detail::FormatPeerTable(windows);
    const auto again = detail::ParsePeerTable(written, pid);
    Check(again.size() == windows.size() && detail::FormatPeerTable(again) == written);
    return 0;
}
