/*
 * Lists the machine's network adapters and converts their hardware addresses and gateways to and
 * from text. ListAdapters takes its list from one source: the table in g_table if one is set, else
 * the file named by an environment variable, else the system itself. The system list is pieced
 * together from getifaddrs, sysfs and the kernel's route table, with ParseMac and
 * ParseDefaultGateways reading the text sources. The loopback filter runs last, so it applies to
 * whichever source was used.
 */
#include "platform/net/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace crest::net {
namespace {

std::mutex g_table_mutex;  // guards g_table
// An empty vector still counts as a replacement and yields no adapters; only nullopt lets the
// other sources be used.
std::optional<std::vector<Adapter>> g_table;

std::string Dotted(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET) return "0.0.0.0";
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
              sizeof(text));
    return text;
}

// Gives an empty string when the file cannot be opened; ParseMac refuses that, so the caller needs
// no check of its own.
std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string Description(const std::string& name) {
    char target[4096];
    std::string link = "/sys/class/net/" + name + "/device/driver";
    // readlink writes no terminating zero, so the text is built from the returned length. A link
    // ending in "/drivers/e1000e" turns "eth0" into "eth0 (e1000e)"; without a link the bare name
    // serves.
    ssize_t n = ::readlink(link.c_str(), target, sizeof(target) - 1);
    if (n <= 0) return name;
    std::string driver(target, static_cast<std::size_t>(n));
    return name + " (" + driver.substr(driver.rfind('/') + 1) + ")";
}

// The interface index travels beside the adapter only so that the finished list can be sorted by
// it.
struct Building {
    unsigned index = 0;
    Adapter adapter;
};

std::vector<Adapter> SystemAdapters() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::map<std::string, Building> byname;
    std::vector<std::string> order;
    // getifaddrs gives one item per address, so an interface can turn up several times; the items
    // are merged by name.
    for (ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        if (item->ifa_name == nullptr) continue;
        std::string name = item->ifa_name;
        auto [it, inserted] = byname.try_emplace(name);
        Building& entry = it->second;
        if (inserted) {
            order.push_back(name);
            entry.index = ::if_nametoindex(item->ifa_name);
            entry.adapter.name = name;
            entry.adapter.description = Description(name);
        }
        if ((item->ifa_flags & IFF_LOOPBACK) != 0) entry.adapter.loopback = true;
        // An interface without an address still gets its entry and loopback flag, which is why
        // this test comes after them.
        if (item->ifa_addr == nullptr) continue;
        if (item->ifa_addr->sa_family == AF_INET) {
            entry.adapter.addresses.push_back({Dotted(item->ifa_addr), Dotted(item->ifa_netmask)});
        } else if (item->ifa_addr->sa_family == AF_PACKET && entry.adapter.mac.empty()) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
            // The length the kernel reports can exceed the eight bytes sll_addr holds, so it is
            // capped before copying.
            std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof(link->sll_addr));
            entry.adapter.mac.assign(link->sll_addr, link->sll_addr + length);
        }
    }
    ::freeifaddrs(list);

    std::ifstream route_file("/proc/net/route");
    std::stringstream route;
    route << route_file.rdbuf();
    std::vector<std::pair<std::string, std::string>> gateways = ParseDefaultGateways(route.str());

    std::vector<Building> built;
    for (const std::string& name : order) {
        Building entry = std::move(byname[name]);
        if (entry.adapter.mac.empty()) {
            if (auto mac = ParseMac(ReadLine("/sys/class/net/" + name + "/address"))) {
                entry.adapter.mac = *mac;
            }
        }
        // An all-zero hardware address (loopback, tunnels) is no address.
        if (std::all_of(entry.adapter.mac.begin(), entry.adapter.mac.end(),
                        [](std::uint8_t b) { return b == 0; }))
            entry.adapter.mac.clear();
        if (entry.adapter.addresses.empty())
            entry.adapter.addresses.push_back({"0.0.0.0", "0.0.0.0"});
        // The first default route listed for an interface wins.
        for (const auto& [iface, gateway] : gateways) {
            if (iface == name) {
                entry.adapter.gateway = gateway;
                break;
            }
        }
        built.push_back(std::move(entry));
    }
    // Stable, so interfaces with equal indexes, such as 0 for a failed lookup, stay in the order
    // they were first seen.
    std::stable_sort(built.begin(), built.end(),
                     [](const Building& a, const Building& b) { return a.index < b.index; });
    std::vector<Adapter> adapters;
    for (Building& entry : built) adapters.push_back(std::move(entry.adapter));
    return adapters;
}

}  // namespace

std::vector<Adapter> ListAdapters(bool include_loopback) {
    std::vector<Adapter> adapters;
    bool replaced = false;
    {
        // The table is copied under the lock, so the file or system work below runs without
        // holding it.
        std::lock_guard lock(g_table_mutex);
        if (g_table) {
            adapters = *g_table;
            replaced = true;
        }
    }
    if (!replaced) {
        const char* file = std::getenv("CRESTHALL_ADAPTERS");
        if (file != nullptr && *file != '\0') {
            // A table file that cannot be read gives an empty list and does not fall back to the
            // real adapters.
            if (!ReadAdapterTable(file, &adapters)) adapters.clear();
        } else {
            adapters = SystemAdapters();
        }
    }
    if (!include_loopback)
        adapters.erase(std::remove_if(adapters.begin(), adapters.end(),
                                      [](const Adapter& a) { return a.loopback; }),
                       adapters.end());
    return adapters;
}

void SetAdapterTableForTesting(std::optional<std::vector<Adapter>> table) {
    std::lock_guard lock(g_table_mutex);
    g_table = std::move(table);
}

// The bytes 0A FF with '-' and upper case give "0A-FF"; a '\0' separator gives "0AFF".
std::string MacText(const std::vector<std::uint8_t>& mac, char separator, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0 && separator != '\0') text += separator;
        text += digits[mac[i] >> 4];
        text += digits[mac[i] & 0x0F];
    }
    return text;
}

// Separators are skipped wherever they stand, so "00-1A-2b", "00:1a:2b" and "001A2B" all give
// three bytes. One to eight whole bytes are accepted.
std::optional<std::vector<std::uint8_t>> ParseMac(const std::string& text) {
    std::string hex;
    for (char c : text) {
        if (c == '-' || c == ':') continue;
        // The cast matters: isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        hex += c;
    }
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 16) return std::nullopt;
    std::vector<std::uint8_t> mac;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        mac.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return mac;
}

std::vector<std::pair<std::string, std::string>> ParseDefaultGateways(const std::string& route) {
    constexpr unsigned long kGatewayFlag = 0x2;  // RTF_GATEWAY
    std::vector<std::pair<std::string, std::string>> gateways;
    std::istringstream in(route);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        char* end = nullptr;
        unsigned long flag_bits = std::strtoul(flags.c_str(), &end, 16);
        // Only a default route through a gateway counts: flags "0003" pass, while "0001" lacks the
        // gateway bit.
        if (destination != "00000000" || (flag_bits & kGatewayFlag) == 0) continue;
        // The kernel prints the address in host (little-endian) byte order.
        unsigned long value = std::strtoul(gateway.c_str(), &end, 16);
        if (*end != '\0') continue;
        in_addr address{};
        // The value goes in unswapped: "0101A8C0" lies in little-endian memory as C0 A8 01 01,
        // which prints as 192.168.1.1.
        address.s_addr = static_cast<in_addr_t>(value);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof(text));
        gateways.emplace_back(iface, text);
    }
    return gateways;
}

}  // namespace crest::net
