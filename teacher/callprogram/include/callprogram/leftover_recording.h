#pragma once
// The stop of a class recording that the previous run left going: when the
// recording flag is set, the stop text goes to the first recording server of
// this PC's classroom; once it got through the flag is cleared. Otherwise the
// flag stays, and the next start tries again.

#include <string>

#include "shell/shell_settings.h"

namespace lectern {

// The most sends of the stop text.
inline constexpr int kLeftoverStopSends = 3;

// Reads the platform's address from the registry (WebServiceIP and
// WebServicePort) and this PC's MAC address from g_strLocalMac. Blocks the
// UI thread within the settings' limits.
void StopLeftoverRecording();
void StopLeftoverRecording(const std::string& platform_ip, const std::string& platform_port,
                           const std::string& local_mac, const ShellSettings& settings);

}  // namespace lectern
