#pragma once
// Texts cross the library's interface as UTF-8 and travel on the wire in the
// ANSI code page of the classroom (GBK unless configured otherwise).

#include <string>
#include <string_view>

namespace relaynet {

std::string HostToWire(std::string_view utf8);
std::string WireToHost(std::string_view ansi);

}  // namespace relaynet
