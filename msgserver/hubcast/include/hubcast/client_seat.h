#pragma once
// One seat of the server engine's seat table and the table's limits.

#include <cstdint>
#include <string>
#include <vector>

namespace hubcast {

inline constexpr int kMaxSeats = 300;
inline constexpr int kMaxSeatMessages = 100;      // texts buffered per seat and batch
inline constexpr int kMaxConnectMessages = 1000;  // refusals waiting to be reported
inline constexpr int kMaxConnectHistory = 300;

struct ClientSeat {
    std::string seat_key;               // the client's name; empty when free
    std::string client_name;            // the same name: where sends go
    std::vector<std::string> messages;  // texts waiting for the receive timer, in order
    std::int16_t state = 0;             // 1 while taken
    // Connections that registered this name and have not ended yet: a client
    // that reconnects before its old connection's end is reported keeps the
    // seat until its last connection ends.
    int connections = 0;

    void Clear() { *this = ClientSeat{}; }
};

}  // namespace hubcast
