#pragma once
// The component's settings: where its two transport libraries are and the
// multicast group and port of the UDP transport. They live in the registry
// store under the product key's "Hubcast" subkey, so tests use free ports.

#include <string>

namespace hubcast {

struct Settings {
    std::string relaynet_library = "librelaynet.so";    // "RelaynetLibrary"
    std::string boardlink_library = "libboardlink.so";  // "BoardlinkLibrary"
    std::string multicast_group = "224.0.0.1";          // "MulticastGroup"
    int multicast_port = 30018;                         // "MulticastPort" (DWORD)
};

// HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Hubcast".
inline constexpr const char* kSettingsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Hubcast";

// Reads the settings; missing or unusable values keep their defaults.
Settings LoadSettings();

}  // namespace hubcast
