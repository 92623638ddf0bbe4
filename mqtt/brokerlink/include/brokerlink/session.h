#pragma once
// One publication and one subscription, as the exports run them, with the
// settings passed in and the subscriber's end condition injectable.

#include <functional>
#include <string>

#include "brokerlink/settings.h"

namespace brokerlink {

// True when the broker confirmed the QoS 1 delivery within
// settings.delivery_timeout.
bool Publish(const std::string& server_uri, const std::string& topic, const std::string& text,
             const Settings& settings);

// A topic a message may be published on: not empty, no wildcard.
bool IsPublishTopic(const std::string& topic);

// Runs until `stop_requested` answers true (polled every subscribe_poll) and
// then disconnects: true. False when the connection or the first
// subscription fails.
bool Subscribe(const std::string& server_uri, const std::string& topic, const Settings& settings,
               const std::function<bool()>& stop_requested);

}  // namespace brokerlink
