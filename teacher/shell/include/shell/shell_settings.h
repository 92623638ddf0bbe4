#pragma once
// Settings of the shell's network helpers: the recording server's port and
// the limits of its connection, and the photo download's limits. DWORD
// values under the program key; a missing or zero value keeps the default.

#include <chrono>

namespace lectern {

struct ShellSettings {
    // The classroom recording server.
    int record_port = 9812;                                  // "RecordServerPort"
    std::chrono::milliseconds record_connect_timeout{5000};  // "RecordConnectTimeoutMs"
    std::chrono::milliseconds record_send_pause{100};        // "RecordSendPauseMs"
    // Photos (users' and students'): the connect time-out and the whole transfer.
    std::chrono::milliseconds photo_connect_timeout{2000};  // "PhotoConnectTimeoutMs"
    std::chrono::milliseconds photo_total_timeout{20000};   // "PhotoTimeoutMs"
    // The pause between ending an old video booth and starting the new one.
    std::chrono::milliseconds booth_restart_pause{3000};  // "BoothRestartPauseMs"
};

ShellSettings LoadShellSettings();

}  // namespace lectern
