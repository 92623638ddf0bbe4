/*
 * Chooses one IPv4 address, with its adapter's MAC, from the adapter list and describes the whole
 * list in optional log lines. Masks decide whether an adapter is considered, then its addresses
 * are tried in order. The first match wins, and without one both result fields stay empty.
 */
#include "patchpull/address_selector.h"

#include "patchpull/order_text.h"

namespace patchpull {
namespace {

bool MaskQualifies(const std::string& mask) {
    const std::vector<std::string> parts = SplitText(mask, '.');
    return parts.size() == 4 && parts[0] == "255" && parts[3] != "255";
}

bool AddressQualifies(const std::string& ip) {
    if (ip == "0.0.0.0" || ip == "127.0.0.1") return false;
    const std::vector<std::string> parts = SplitText(ip, '.');
    if (parts.size() != 4) return false;
    return !(parts[0] == "169" && parts[1] == "254");
}

// One qualifying mask admits the whole adapter, so the address chosen later may belong to a
// different entry than that mask.
bool AdapterHasMask(const crest::net::Adapter& adapter) {
    for (const auto& entry : adapter.addresses) {
        if (MaskQualifies(entry.mask)) return true;
    }
    return false;
}

}  // namespace

LocalIdentity SelectLocalAddress(const std::vector<crest::net::Adapter>& adapters,
                                 std::vector<std::string>* log_lines) {
    auto log = [&](std::string line) {
        if (log_lines != nullptr) log_lines->push_back(std::move(line));
    };
    LocalIdentity chosen;
    bool found = false;
    int number = 0;
    for (const crest::net::Adapter& adapter : adapters) {
        ++number;
        const std::string n = std::to_string(number);
        const std::string mac = crest::net::MacText(adapter.mac, '\0', false);
        log("网卡 " + n + " 名称：" + adapter.name);
        log("网卡 " + n + " MAC地址：" + mac);
        for (std::size_t k = 0; k < adapter.addresses.size(); ++k)
            log("网卡 " + n + " IP地址 " + std::to_string(k + 1) + "：" + adapter.addresses[k].ip);
        for (std::size_t k = 0; k < adapter.addresses.size(); ++k)
            log("网卡 " + n + " 子网掩码 " + std::to_string(k + 1) + "：" +
                adapter.addresses[k].mask);
        // Placed after the logging, so adapters behind the chosen one are still described. An
        // adapter whose addresses all fail leaves found false, and the next one gets its turn.
        if (found || !AdapterHasMask(adapter)) continue;
        for (const auto& entry : adapter.addresses) {
            if (!AddressQualifies(entry.ip)) continue;
            chosen.address = entry.ip;
            chosen.mac = mac;
            found = true;
            break;
        }
    }
    log("输出MAC：" + chosen.mac);
    log("输出IP：" + chosen.address);
    return chosen;
}

}  // namespace patchpull
