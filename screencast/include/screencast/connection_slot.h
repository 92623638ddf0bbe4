#pragma once
// The senders' connections, shared by the accept thread (which makes each
// new one current) and the receive thread (which reads them in the order
// they came and lets each go when it is done with it). Each connection gets
// a number so that data of an old sender is never mixed with the new one's.
//
// A connection that a newer one replaces is shut down at once (its sender
// sees the close) but stays for the reader, so that what it had sent before
// is still read; once the reader runs, no connection goes unread.

#include <cstdint>
#include <deque>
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
    // Makes `socket` current; the connection it replaces is shut down, and
    // kept for the reader when one runs (KeepReplaced), else closed.
    void Replace(Socket socket);

    // From now on replaced connections wait for the reader.
    void KeepReplaced();

    // The oldest connection the reader has not let go; null when none.
    std::shared_ptr<Connection> Oldest() const;

    // True while `connection` is the current one (not replaced).
    bool IsCurrent(const std::shared_ptr<Connection>& connection) const;

    // The reader is done with `connection`: it is forgotten, and stops being
    // current unless it was already replaced.
    void Release(const std::shared_ptr<Connection>& connection);

    // Cuts off connection `id` when the reader still has it: its sender sees
    // a reset, and the reader its end as if the sender had closed it.
    void CutOff(std::uint64_t id);

    // Shuts down and forgets every connection (stop).
    void ShutdownAll();

    bool HasConnection() const;

  private:
    mutable std::mutex mutex_;
    // Oldest first; the current connection, when there is one, last.
    std::deque<std::shared_ptr<Connection>> waiting_;  // guarded by mutex_
    std::shared_ptr<Connection> current_;              // guarded by mutex_
    bool keep_replaced_ = false;                       // guarded by mutex_
    std::uint64_t next_id_ = 1;                        // guarded by mutex_
};

}  // namespace crest::cast
