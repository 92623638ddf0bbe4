/*
 * Builds the Settings from the registry on top of the struct's defaults, so a key that cannot be
 * opened still gives a usable result.
 */
#include "brokerlink/settings.h"

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace brokerlink {

Settings LoadSettings() {
    using namespace crest::registry;
    Settings settings;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key))) return settings;
    ReadNonEmptyString(key, "User", &settings.user);
    std::string password;
    // An empty stored password is accepted as it stands, while a failed read keeps the default;
    // the local string keeps a failed read away from the settings.
    if (Ok(key.GetString("Password", &password))) settings.password = password;
    ReadMilliseconds(key, "SendPollMs", &settings.send_poll);
    ReadPositiveDword(key, "SendAttempts", &settings.send_attempts);
    ReadMilliseconds(key, "DeliveryTimeoutMs", &settings.delivery_timeout);
    ReadMilliseconds(key, "SubscribePollMs", &settings.subscribe_poll);
    ReadMilliseconds(key, "PubRetryPauseMs", &settings.pub_retry_pause);
    ReadMilliseconds(key, "PubSuccessPauseMs", &settings.pub_success_pause);
    ReadPositiveDword(key, "PubTries", &settings.pub_tries);
    return settings;
}

}  // namespace brokerlink
