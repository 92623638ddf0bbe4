#pragma once
// One client of the server: its connection, its registration and group, the
// file it uploads in save mode and the bytes not yet cut into frames.

#include <cstdint>
#include <memory>
#include <string>

#include "relaynet/client_link.h"
#include "relaynet/pending_bytes.h"
#include "relaynet/receive_credit.h"
#include "relaynet/upload_file.h"

namespace relaynet {

inline constexpr std::size_t kMaxUploadName = 255;

struct ClientSlot {
    std::uint64_t id = 0;            // the connection id; 0 marks a free slot
    std::uint32_t peer_address = 0;  // IPv4, network byte order
    std::string name;                // at most 50 characters; empty until registration
    std::int32_t test_bytes = 0;     // payload bytes counted in the network test
    std::int32_t test_flow = 0;      // the flow value of the last counted frame
    bool registered = false;
    std::int32_t group = 0;
    bool closing = false;                // closed by the server; later bytes are dropped
    std::unique_ptr<UploadFile> upload;  // the file being received in save mode
    std::string upload_name;             // its name as the client sent it
    PendingBytes pending;
    HeldBytes pending_held;  // the connection's share for the pending bytes
    std::shared_ptr<ClientLink> link;

    bool connected() const { return id != 0; }
    int socket_number() const { return link ? link->socket_number() : 0; }
    // Frees the slot: every field back to its start, an open file closed.
    void Clear();
};

}  // namespace relaynet
