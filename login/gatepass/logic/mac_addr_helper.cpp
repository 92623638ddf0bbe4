#include "gatepass/mac_addr_helper.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "gatepass/service_codec.h"
#include "platform/net/adapters.h"

namespace gatepass {

std::string GetMacAddress() {
    std::vector<crest::net::Adapter> adapters = crest::net::ListAdapters(false);
    std::string text;
    for (const crest::net::Adapter& adapter : adapters) {
        std::vector<std::uint8_t> bytes = adapter.mac;
        if (bytes.size() > 8) bytes.resize(8);  // the listing's address field holds at most 8
        text = bytes.empty() ? std::string() : crest::net::MacText(bytes, '-', true);
        if (!text.empty() && text != "00-00-00-00-00-00") return text;
    }
    return text;
}

std::string GetLocalIP() {
    for (const crest::net::Adapter& adapter : crest::net::ListAdapters(false)) {
        for (const crest::net::AdapterAddress& address : adapter.addresses)
            if (!address.ip.empty() && address.ip != "0.0.0.0") return address.ip;
    }
    return {};
}

std::int16_t CardRandomOf(const std::string& ip, bool* ok) {
    if (ok != nullptr) *ok = true;
    if (ip.empty()) return 0;
    long sum = 0;
    for (const std::string& piece : SplitText(ip, ".")) {
        long value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error != std::errc() || end != piece.data() + piece.size() || value < 0 ||
            value > 65535) {
            if (ok != nullptr) *ok = false;
            return 0;
        }
        sum += value;
    }
    return static_cast<std::int16_t>(sum % 6 + 5);
}

std::string OperatingSystemText() {
    const char* os = std::getenv("OS");
    const char* arch = std::getenv("PROCESSOR_ARCHITECTURE");
    if (os != nullptr || arch != nullptr)
        return std::string(os != nullptr ? os : "") + (arch != nullptr ? arch : "");
    struct utsname name {};
    if (::uname(&name) != 0) return {};
    return std::string(name.sysname) + name.machine;
}

}  // namespace gatepass
