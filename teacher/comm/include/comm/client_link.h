#pragma once
// What the router needs from the server: register a connection and answer it.

#include <optional>
#include <string>

#include "comm/client_table.h"

namespace crest::comm {

class ClientLink {
  public:
    virtual ~ClientLink() = default;
    virtual RegisterOutcome RegisterClient(ConnectionId connection, const std::string& address) = 0;
    virtual bool Reply(ConnectionId connection, const std::string& text) = 0;
    // Where the connection comes from; nullopt when it is gone.
    virtual std::optional<std::string> PeerAddress(ConnectionId connection) = 0;
};

}  // namespace crest::comm
