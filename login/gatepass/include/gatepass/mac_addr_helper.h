#pragma once
// The computer's identity as the user service sees it: its MAC address text,
// its local IPv4 address and the operating-system text of a login.

#include <cstdint>
#include <string>

namespace gatepass {

// "00-1A-2B-3C-4D-5E" of the first adapter (loopback left out) whose address
// is neither empty nor all zeros; else the text of the last adapter; empty
// when there is no adapter.
std::string GetMacAddress();

// The first IPv4 address of the first adapter that has one (loopback left
// out), dotted; empty when none.
std::string GetLocalIP();

// The sum of the dotted pieces of `ip` modulo 6, plus 5; 0 for an empty text.
// False in *ok when a piece is not a number.
std::int16_t CardRandomOf(const std::string& ip, bool* ok = nullptr);

// $OS followed by $PROCESSOR_ARCHITECTURE; where neither is set (Linux), the
// kernel's name and machine ("Linuxx86_64").
std::string OperatingSystemText();

}  // namespace gatepass
