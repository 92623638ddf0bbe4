/*
 * Builds an event whose payload is a name and whose length counts one more.
 */
#include "relaynet/net_event.h"

namespace relaynet {

NetEvent MakeNameEvent(std::uint8_t kind, std::string_view name) {
    NetEvent event;
    event.kind = kind;
    event.payload.assign(name);
    event.length = static_cast<std::uint32_t>(name.size() + 1);
    return event;
}

}  // namespace relaynet
