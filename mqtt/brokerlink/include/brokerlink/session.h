#pragma once
// One publication and one subscription, as the exports run them, with the
// settings passed in and the subscriber's end condition injectable.

#include <functional>
#include <string>

#include "brokerlink/settings.h"

namespace brokerlink {

bool Publish(const std::string& server_uri, const std::string& topic, const std::string& text,
             const Settings& settings);

// Runs until `stop_requested` answers true (polled every subscribe_poll) and
// then disconnects: true. False when the connection or the first
// subscription fails.
bool Subscribe(const std::string& server_uri, const std::string& topic, const Settings& settings,
               const std::function<bool()>& stop_requested);

}  // namespace brokerlink
