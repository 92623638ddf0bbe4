#pragma once
// The machine's network adapters with their IPv4 addresses, as the suite
// picks its local address and MAC from them. Read from getifaddrs, sysfs and
// /proc/net/route; loopback adapters are left out unless asked for, as the
// Windows adapter listing leaves them out.
//
// Tests replace the table: in-process with SetAdapterTableForTesting, or for
// the programs they start through $CRESTHALL_ADAPTERS, the path of a file in
// the format of WriteAdapterTable (an unreadable file lists no adapter).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crest::net {

struct AdapterAddress {
    std::string ip;    // dotted IPv4 text
    std::string mask;  // dotted subnet mask of that address
};

struct Adapter {
    std::string name;               // interface name ("eth0")
    std::string description;        // the name with the driver, "eth0 (e1000e)", when known
    std::vector<std::uint8_t> mac;  // hardware address; empty when the adapter has none
    // IPv4 addresses in the system's order; one "0.0.0.0"/"0.0.0.0" entry when
    // the adapter has none, as the Windows listing shows such an adapter.
    std::vector<AdapterAddress> addresses;
    std::string gateway = "0.0.0.0";  // the adapter's default gateway, "0.0.0.0" when none
    bool loopback = false;
};

// The adapters in interface order; loopback ones only when asked for.
std::vector<Adapter> ListAdapters(bool include_loopback = false);

// "00-1A-2B-3C-4D-5E": each byte as two hexadecimal digits joined by
// `separator` (none when '\0'), upper or lower case.
std::string MacText(const std::vector<std::uint8_t>& mac, char separator = '-', bool upper = true);
// Reads "00-1A-2B-3C-4D-5E", "00:1a:2b:3c:4d:5e" or "001A2B3C4D5E"; nullopt when malformed.
std::optional<std::vector<std::uint8_t>> ParseMac(const std::string& text);

// The default gateway of each interface from the text of /proc/net/route:
// pairs of interface name and dotted gateway, in the file's order.
std::vector<std::pair<std::string, std::string>> ParseDefaultGateways(const std::string& route);

// Replaces the listed table inside this process; nullopt restores the real one.
void SetAdapterTableForTesting(std::optional<std::vector<Adapter>> table);

// The table file:  one "[adapter]" line per adapter, then "key = value" lines:
// name, description, mac, address (ip, a blank, mask; repeated), gateway,
// loopback (0/1). Blank lines and lines starting with '#' are ignored.
bool WriteAdapterTable(const std::string& path, const std::vector<Adapter>& adapters);
bool ReadAdapterTable(const std::string& path, std::vector<Adapter>* adapters,
                      std::string* error = nullptr);

}  // namespace crest::net
