#pragma once
// What the classroom server tells its owner, on the server thread.

#include <cstddef>
#include <string>

#include "comm/client_table.h"

namespace crest::comm {

class ServerEvents {
  public:
    virtual ~ServerEvents() = default;
    // One whole frame's text, converted from the wire code page to UTF-8.
    virtual void OnMessage(ConnectionId connection, const std::string& text,
                           std::size_t frame_size) = 0;
    // A connection with an entry ended; `reason` is "EnetDisConnectSafe" for
    // an end of stream, "EnetDisconnect" for an error or time-out. Called
    // once the entry has left the table, with no server lock held, so the
    // handler may send.
    virtual void OnClientLeft(const std::string& address, const std::string& reason) = 0;
    // The paired tablet's registered address, empty with none; broadcasts skip it.
    virtual std::string TabletAddress() = 0;
};

}  // namespace crest::comm
