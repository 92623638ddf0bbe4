/*
 * Reads the settings from one registry key, replacing a default only when a usable value is found,
 * so a missing key or value is no error.
 */
#include "hubcast/settings.h"

#include "platform/registry/registry.h"

namespace hubcast {

Settings LoadSettings() {
    namespace reg = crest::registry;
    Settings settings;
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kRead, &key)))
        return settings;
    std::string text;
    if (reg::Ok(key.GetString("RelaynetLibrary", &text)) && !text.empty())
        settings.relaynet_library = text;
    if (reg::Ok(key.GetString("BoardlinkLibrary", &text)) && !text.empty())
        settings.boardlink_library = text;
    if (reg::Ok(key.GetString("MulticastGroup", &text)) && !text.empty())
        settings.multicast_group = text;
    std::uint32_t port = 0;
    // Port 0 and values above 65535 are ignored. The range check comes before the cast, so the int
    // is always a valid port.
    if (reg::Ok(key.GetDword("MulticastPort", &port)) && port > 0 && port <= 65535)
        settings.multicast_port = static_cast<int>(port);
    return settings;
}

}  // namespace hubcast
