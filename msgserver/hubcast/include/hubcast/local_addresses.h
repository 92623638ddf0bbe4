#pragma once
// The engine's list of usable local IPv4 addresses, from the adapter table.

#include <string>
#include <vector>

#include "platform/net/adapters.h"

namespace hubcast {

struct LocalAddress {
    std::string ip;
    std::string mask;
};

// Whether an (address, mask) row of the table can serve the classroom: a
// well-formed dotted IPv4 address other than 127.0.0.1 and 0.0.0.0, outside
// 169.254 and 0., with a mask that begins with "255" and does not end with it.
bool IsUsableLocalAddress(const std::string& ip, const std::string& mask);

// The usable rows of every adapter, in table order.
std::vector<LocalAddress> UsableLocalAddresses(const std::vector<crest::net::Adapter>& adapters);

}  // namespace hubcast
