/*
 * Decides which adapter addresses the server may listen on, by checking the address text first and
 * its mask second, and filters whole adapter lists by that rule in their given order.
 */
#include "hubcast/local_addresses.h"

#include <arpa/inet.h>

namespace hubcast {
namespace {

// Searching backwards from position 0 can match only at the start.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsDottedIpv4(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

bool IsUsableLocalAddress(const std::string& ip, const std::string& mask) {
    // Any well-formed address counts, short ones such as 1.2.3.4 included.
    if (!IsDottedIpv4(ip) || ip == "127.0.0.1" || ip == "0.0.0.0") return false;
    if (StartsWith(ip, "169.254") || StartsWith(ip, "0.")) return false;
    return StartsWith(mask, "255") && !EndsWith(mask, "255");
}

std::vector<LocalAddress> UsableLocalAddresses(const std::vector<crest::net::Adapter>& adapters) {
    std::vector<LocalAddress> usable;
    for (const auto& adapter : adapters)
        for (const auto& row : adapter.addresses)
            if (IsUsableLocalAddress(row.ip, row.mask)) usable.push_back({row.ip, row.mask});
    return usable;
}

}  // namespace hubcast
