#pragma once
// One entry of the server's queues: a received frame or an event for the
// host, and the window messages the host receives.

#include <cstdint>
#include <string>
#include <string_view>

#include "relaynet/receive_credit.h"

namespace relaynet {

// WM_NET_EVENT_MSG: the host window gets message kWmNetEventMsg + k.
inline constexpr std::uint32_t kWmNetEventMsg = 0x0400 + 100;  // 1124

// The kinds an entry carries: the frame kinds of the wire, then 10 + k for
// the events of the server itself.
enum EventKind : std::uint8_t {
    kText = 0,
    kFileBegin = 1,
    kFileData = 2,
    kFileEnd = 3,
    kAbnormalDisconnect = 11,  // k = 1
    kRegistered = 12,          // k = 2
    kNormalDisconnect = 13,    // k = 3
    kFileReceived = 14,        // k = 4
    kTestReport = 15,          // k = 5
};

inline constexpr bool IsFileFrame(std::uint8_t kind) {
    return kind >= kFileBegin && kind <= kFileEnd;
}

struct NetEvent {
    std::uint64_t sender = 0;  // the connection id; 0 for a datagram or the server's own
    std::uint32_t length = 0;  // the declared payload length (wParam of the message)
    std::int32_t flow = 0;     // the header's flow value
    std::uint8_t kind = kText;
    std::string payload;      // the payload bytes (a NUL follows them in memory)
    std::string sender_name;  // the client's registered name; empty: none
    HeldBytes held;           // the sender's bytes this event stands for, until the host took it
};

// An event whose payload is a name: its length counts the name and a NUL.
NetEvent MakeNameEvent(std::uint8_t kind, std::string_view name);

}  // namespace relaynet
