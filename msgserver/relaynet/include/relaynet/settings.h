#pragma once
// The settings of the message server: ports, limits and waits. They live in
// the registry store under the product key's "Relaynet" subkey, so a
// classroom PC is configured once and tests use free ports and short waits.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace relaynet {

struct Settings {
    int port_first = 9520;                           // "PortFirst": first listening port tried
    int port_last = 9540;                            // "PortLast": last one
    std::string bind_address = "0.0.0.0";            // "BindAddress": the listening address
    int listen_backlog = 20;                         // "ListenBacklog"
    std::size_t max_connections = 1000;              // "MaxConnections": simultaneous clients
    std::size_t prepared_slots = 100;                // client slots listed from the start
    std::uint32_t max_frame_bytes = 2u << 20;        // "MaxFrameBytes": header + payload
    std::uint64_t max_upload_bytes = 1ull << 30;     // "MaxUploadBytes": one saved file
    std::size_t max_queued_file_bytes = 256u << 20;  // "MaxQueuedFileBytes": file frames held
    // "MaxSendQueueBytes": frames queued for one client and not yet written;
    // a send beyond it is refused.
    std::size_t max_send_queue_bytes = 64u << 20;
    // "MaxTotalSendQueueBytes": the same for all clients together.
    std::size_t max_total_send_queue_bytes = 256u << 20;
    std::size_t receive_buffer_bytes = 64u << 10;  // one connection's receive buffer
    // "MaxHeldReceiveBytes": what one client may have waiting in the server
    // (queued, part of a frame, or on its way to the host) before its
    // reading pauses.
    std::size_t max_held_receive_bytes = 4u << 20;
    std::chrono::milliseconds poll_interval{1000};  // "PollIntervalMs": save mode and test
    std::chrono::milliseconds report_unit{1000};    // "ReportUnitMs": one second of the test period
    std::chrono::milliseconds keepalive_idle{10000};     // "KeepAliveIdleMs"
    std::chrono::milliseconds keepalive_interval{1000};  // "KeepAliveIntervalMs" (whole seconds)
    int workers_per_processor = 2;

    // The largest payload a frame can carry.
    std::uint32_t max_payload() const;
    // The held-bytes cap in force: never below one whole frame and a
    // receive, or a large frame could never complete.
    std::size_t held_receive_cap() const;
};

// HKLM "SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Relaynet".
inline constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Relaynet";

// Reads the settings; missing or unusable values keep their defaults.
Settings LoadSettings();

}  // namespace relaynet
