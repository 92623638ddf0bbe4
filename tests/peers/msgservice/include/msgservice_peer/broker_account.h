#pragma once
// The broker account and short waits for the suite's MQTT clients (the
// live-course subscription and `pub`), written to the registry store where
// they read them.

#include <string>

namespace crest::peer {

// False when the settings key could not be written.
bool ConfigureBrokerAccount(const std::string& user, const std::string& password);

}  // namespace crest::peer
