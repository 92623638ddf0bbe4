#include "brokerlink/settings.h"

#include <cstdint>

#include "platform/registry/registry.h"

namespace brokerlink {
namespace {

void ReadMs(const crest::registry::Key& key, const char* name, std::chrono::milliseconds* out) {
    std::uint32_t value = 0;
    if (crest::registry::Ok(key.GetDword(name, &value))) *out = std::chrono::milliseconds(value);
}

void ReadInt(const crest::registry::Key& key, const char* name, int* out) {
    std::uint32_t value = 0;
    if (crest::registry::Ok(key.GetDword(name, &value)) && value > 0)
        *out = static_cast<int>(value);
}

}  // namespace

Settings LoadSettings() {
    using namespace crest::registry;
    Settings settings;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key))) return settings;
    std::string text;
    if (Ok(key.GetString("User", &text)) && !text.empty()) settings.user = text;
    if (Ok(key.GetString("Password", &text))) settings.password = text;
    ReadMs(key, "SendPollMs", &settings.send_poll);
    ReadInt(key, "SendAttempts", &settings.send_attempts);
    ReadMs(key, "SubscribePollMs", &settings.subscribe_poll);
    ReadMs(key, "PubRetryPauseMs", &settings.pub_retry_pause);
    ReadMs(key, "PubSuccessPauseMs", &settings.pub_success_pause);
    ReadInt(key, "PubTries", &settings.pub_tries);
    return settings;
}

}  // namespace brokerlink
