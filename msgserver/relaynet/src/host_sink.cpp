#include "relaynet/host_sink.h"

#include "platform/win/messaging.h"
#include "relaynet/host_event.h"
#include "relaynet/net_event.h"

namespace relaynet {

void WindowHostSink::Deliver(int k, std::uintptr_t wparam, std::string payload,
                             std::string sender) {
    HostEvent data(std::move(payload), std::move(sender));
    const auto lparam = reinterpret_cast<crest::win::Lparam>(data.payload.c_str());
    // The host's answer does not matter; a window that is gone just misses it.
    (void)crest::win::SendMessage(hwnd_, kWmNetEventMsg + static_cast<std::uint32_t>(k), wparam,
                                  lparam, &data);
}

}  // namespace relaynet
