#pragma once
// The data a host's event message (1124 + k) borrows during the call: the
// payload lParam points to, and the registered name of the client the event
// came from. A host reads both from here, never from lParam itself: a
// message without this data did not come from the library (an integer post
// from another process, say) and carries nothing to read.

#include <string>

#include "platform/win/payload.h"

namespace relaynet {

struct HostEvent final : crest::win::Payload {
    HostEvent(std::string bytes, std::string name)
        : payload(std::move(bytes)), sender(std::move(name)) {}
    std::string payload;  // lParam points to its bytes; a NUL follows them
    std::string sender;   // the client's registered name; empty when unregistered
};

}  // namespace relaynet
