/*
 * Loads the probe's settings from the setup key of the local machine hive. It starts from a
 * default Settings object and replaces fields one by one, so one bad value does not cost the
 * others.
 */
#include "siteprobe/settings.h"

#include "platform/iis/settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace siteprobe {

Settings LoadSettings() {
    namespace reg = crest::registry;
    Settings settings;
    reg::Key key;
    // Without the key the defaults are returned whole, and the caller gets no sign of it.
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, crest::iis::kSetupKey, reg::Access::kRead,
                              &key)))
        return settings;
    std::uint32_t port = 0;
    // Accepts 1 to 65535; with 0 or 65536 the default port stays.
    if (reg::Ok(key.GetDword("FtpCheckPort", &port)) && port > 0 && port < 65536)
        settings.ftp_check_port = static_cast<int>(port);
    reg::ReadNonEmptyString(key, "FtpUser", &settings.ftp_user);
    reg::ReadNonEmptyString(key, "FtpPassword", &settings.ftp_password);
    reg::ReadMilliseconds(key, "ServiceConfigPauseMs", &settings.service_config_pause);
    reg::ReadMilliseconds(key, "ServiceQueryPauseMs", &settings.service_query_pause);
    reg::ReadNonEmptyString(key, "DbName", &settings.db_name);
    reg::ReadNonEmptyString(key, "DbLogin", &settings.db_login);
    reg::ReadNonEmptyString(key, "DbPassword", &settings.db_password);
    return settings;
}

}  // namespace siteprobe
