#include "relaynet/settings.h"

#include "platform/registry/registry.h"

namespace relaynet {
namespace {

namespace reg = crest::registry;

template <class T>
void ReadNumber(const reg::Key& key, const char* name, T* out) {
    std::uint32_t value = 0;
    if (reg::Ok(key.GetDword(name, &value)) && value > 0) *out = static_cast<T>(value);
}

void ReadMs(const reg::Key& key, const char* name, std::chrono::milliseconds* out) {
    std::uint32_t value = 0;
    if (reg::Ok(key.GetDword(name, &value)) && value > 0) *out = std::chrono::milliseconds(value);
}

}  // namespace

std::uint32_t Settings::max_payload() const {
    return max_frame_bytes > 28 ? max_frame_bytes - 28 : 1;
}

Settings LoadSettings() {
    Settings settings;
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kRead, &key)))
        return settings;
    ReadNumber(key, "PortFirst", &settings.port_first);
    ReadNumber(key, "PortLast", &settings.port_last);
    std::string address;
    if (reg::Ok(key.GetString("BindAddress", &address)) && !address.empty())
        settings.bind_address = address;
    ReadNumber(key, "ListenBacklog", &settings.listen_backlog);
    ReadNumber(key, "MaxConnections", &settings.max_connections);
    ReadNumber(key, "MaxFrameBytes", &settings.max_frame_bytes);
    ReadNumber(key, "MaxUploadBytes", &settings.max_upload_bytes);
    ReadNumber(key, "MaxQueuedFileBytes", &settings.max_queued_file_bytes);
    ReadMs(key, "PollIntervalMs", &settings.poll_interval);
    ReadMs(key, "ReportUnitMs", &settings.report_unit);
    ReadMs(key, "KeepAliveIdleMs", &settings.keepalive_idle);
    ReadMs(key, "KeepAliveIntervalMs", &settings.keepalive_interval);
    if (settings.port_first < 1 || settings.port_first > 65535) settings.port_first = 9520;
    if (settings.port_last < settings.port_first || settings.port_last > 65535)
        settings.port_last = settings.port_first;
    if (settings.max_frame_bytes < 29) settings.max_frame_bytes = 29;
    return settings;
}

}  // namespace relaynet
