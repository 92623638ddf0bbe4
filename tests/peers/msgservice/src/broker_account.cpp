/*
 * Stores the account and short polling and retry settings that the MQTT clients read from one
 * registry key.
 */
#include "msgservice_peer/broker_account.h"

#include "platform/registry/registry.h"

namespace crest::peer {

bool ConfigureBrokerAccount(const std::string& user, const std::string& password) {
    using namespace crest::registry;
    Key key;
    if (!Ok(CreateKey(Root::kLocalMachine,
                      "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Mqtt",
                      Access::kAll, &key))) {
        // Leaves before the first value is written, so a key that could not be opened gets no
        // settings.
        return false;
    }
    key.SetString("User", user);
    key.SetString("Password", password);
    key.SetDword("SubscribePollMs", 20);
    key.SetDword("PubTries", 2);
    key.SetDword("PubRetryPauseMs", 10);
    return true;
}

}  // namespace crest::peer
