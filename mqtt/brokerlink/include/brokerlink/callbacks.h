#pragma once
// The process-wide list of message callbacks, in registration order.

#include <functional>
#include <string>

namespace brokerlink {

using MessageCallback = std::function<void(std::string)>;

// Appends a copy; an empty callback is ignored. Entries are never removed.
void AddCallback(MessageCallback callback);

// Calls every callback, in order, each with its own copy of `text`, with the
// list's lock held (callbacks must not register callbacks).
void DeliverToCallbacks(const std::string& text);

}  // namespace brokerlink
