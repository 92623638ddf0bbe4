/*
 * Loads the server's settings from the registry over built-in defaults, then corrects the ports
 * and the frame size. Two methods derive limits from the loaded values.
 */
#include "relaynet/settings.h"

#include <algorithm>

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace relaynet {
namespace {

namespace reg = crest::registry;
using reg::ReadMilliseconds;

template <class T>
void ReadNumber(const reg::Key& key, const char* name, T* out) {
    reg::ReadPositiveDword(key, name, out);
}

}  // namespace

std::uint32_t Settings::max_payload() const {
    // A frame spends 28 bytes on its header, so 1028 leaves 1000 for payload. The test keeps the
    // unsigned subtraction from wrapping.
    return max_frame_bytes > 28 ? max_frame_bytes - 28 : 1;
}

std::size_t Settings::held_receive_cap() const {
    // The cap has to hold a whole frame plus one receive; with less, a connection could pause on a
    // partial frame that then never completes. Widening first keeps the sum out of 32-bit
    // arithmetic.
    return std::max<std::size_t>(max_held_receive_bytes,
                                 std::size_t{max_frame_bytes} + receive_buffer_bytes);
}

Settings LoadSettings() {
    Settings settings;
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kRead, &key)))
        return settings;
    ReadNumber(key, "PortFirst", &settings.port_first);
    ReadNumber(key, "PortLast", &settings.port_last);
    reg::ReadNonEmptyString(key, "BindAddress", &settings.bind_address);
    ReadNumber(key, "ListenBacklog", &settings.listen_backlog);
    ReadNumber(key, "MaxConnections", &settings.max_connections);
    ReadNumber(key, "MaxFrameBytes", &settings.max_frame_bytes);
    ReadNumber(key, "MaxUploadBytes", &settings.max_upload_bytes);
    ReadNumber(key, "MaxQueuedFileBytes", &settings.max_queued_file_bytes);
    ReadNumber(key, "MaxHeldReceiveBytes", &settings.max_held_receive_bytes);
    ReadNumber(key, "MaxSendQueueBytes", &settings.max_send_queue_bytes);
    ReadNumber(key, "MaxTotalSendQueueBytes", &settings.max_total_send_queue_bytes);
    ReadMilliseconds(key, "PollIntervalMs", &settings.poll_interval);
    ReadMilliseconds(key, "ReportUnitMs", &settings.report_unit);
    ReadMilliseconds(key, "KeepAliveIdleMs", &settings.keepalive_idle);
    ReadMilliseconds(key, "KeepAliveIntervalMs", &settings.keepalive_interval);
    // The first port is settled before the last one is checked against it: 70000 to 70010 becomes
    // 9520 for both, a range of one port.
    if (settings.port_first < 1 || settings.port_first > 65535) settings.port_first = 9520;
    if (settings.port_last < settings.port_first || settings.port_last > 65535)
        settings.port_last = settings.port_first;
    if (settings.max_frame_bytes < 29) settings.max_frame_bytes = 29;
    return settings;
}

}  // namespace relaynet
