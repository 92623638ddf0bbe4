#pragma once
// The teacher PC's one IPv4 address and MAC address, as the platform and the
// classroom know it: picked from the network adapters by fixed rules.

#include <string>
#include <vector>

#include "platform/net/adapters.h"

namespace lectern {

struct AdapterInfo {
    std::string AdapterName;
    std::string Description;
    std::string MacText;  // "00-1A-2B-3C-4D-5E", upper case
    std::vector<std::string> IpAddresses;
    std::vector<std::string> IpMasks;   // one per address
    std::vector<std::string> Gateways;  // the adapter's gateway, once per address
};

AdapterInfo ToAdapterInfo(const crest::net::Adapter& adapter);

struct LocalAddress {
    std::string ip;
    std::string mac;
};

// For each adapter in order, each address in order: skips 0.0.0.0, 127.0.0.1,
// texts that are not four '.'-parts and 169.254.x.y; takes the first address
// whose adapter has any mask "255.x.y.z" with z not 255. Empty when none.
LocalAddress ChooseLocalAddress(const std::vector<AdapterInfo>& adapters);

// Lists the adapters (platform/net, or its fake table), logs them, chooses
// the address, writes it to the main and the communication log and sets
// g_strLocalIP and g_strLocalMac (emptied when nothing was chosen).
void GetAdapterList(std::vector<AdapterInfo>& adapters);

// GetAdapterList; true when both the address and the MAC are non-empty.
bool GetLocalIpAndMac();

}  // namespace lectern
