#pragma once
// The sender's current connection, shared by the accept thread (which
// replaces it) and the receive thread (which reads it and lets it go when a
// read fails). Each connection gets a number so that data of an old sender is
// never mixed with the new one's.

#include <cstdint>
#include <memory>
#include <mutex>

#include "screencast/socket.h"

namespace crest::cast {

struct Connection {
    Socket socket;
    std::uint64_t id = 0;
};

class ConnectionSlot {
  public:
    // Makes `socket` current; the connection it replaces is shut down, so the
    // reader of it sees a drop, and closed once the reader lets it go.
    void Replace(Socket socket);

    std::shared_ptr<Connection> Current() const;

    // The reader of `connection` lets it go: it stops being current unless it
    // was already replaced.
    void Release(const std::shared_ptr<Connection>& connection);

    // Shuts down and forgets the current connection (stop).
    void ShutdownAll();

    bool HasConnection() const;

    // The number of the current connection, or of the next one to come when
    // there is none: connections from it on are still to be read.
    std::uint64_t CurrentOrNextId() const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<Connection> current_;  // guarded by mutex_
    std::uint64_t next_id_ = 1;            // guarded by mutex_
};

}  // namespace crest::cast
