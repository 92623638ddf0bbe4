#pragma once
// The host's own IPv4 address as the name lookup of its host name gives it.

#include <string>

namespace relaynet {

// The last IPv4 address of the lookup, dotted; empty when the lookup fails.
std::string LocalIpv4Address();

}  // namespace relaynet
