/*
 * Builds the transfer limits: the struct's own defaults stand when the registry key cannot be
 * opened, otherwise three fields are passed to the registry readers.
 */
#include "drawing/control/transfer_settings.h"

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace crest::ink {

TransferSettings TransferSettings::Load() {
    using namespace crest::registry;
    TransferSettings settings;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kInkboardSettingsKey, Access::kRead, &key)))
        return settings;
    // The connect timeouts, the clock and the module hold are not read here.
    ReadPositiveDword(key, "DownloadLimitBytes", &settings.maxDownloadBytes);
    ReadMilliseconds(key, "TransferStallMs", &settings.stall);
    ReadMilliseconds(key, "TransferTotalMs", &settings.total);
    return settings;
}

}  // namespace crest::ink
