#include "shell/shell_settings.h"

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "shell/registry_config.h"

namespace lectern {

ShellSettings LoadShellSettings() {
    using namespace crest::registry;
    ShellSettings settings;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kLecternKey, Access::kRead, &key))) return settings;
    std::uint32_t port = 0;
    if (Ok(key.GetDword("RecordServerPort", &port)) && port > 0 && port < 65536)
        settings.record_port = static_cast<int>(port);
    ReadMilliseconds(key, "RecordConnectTimeoutMs", &settings.record_connect_timeout);
    ReadMilliseconds(key, "RecordSendPauseMs", &settings.record_send_pause);
    ReadMilliseconds(key, "PhotoConnectTimeoutMs", &settings.photo_connect_timeout);
    ReadMilliseconds(key, "PhotoTimeoutMs", &settings.photo_total_timeout);
    ReadMilliseconds(key, "BoothRestartPauseMs", &settings.booth_restart_pause);
    return settings;
}

}  // namespace lectern
