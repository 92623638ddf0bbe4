#pragma once
// What the client table knows of a connection: a way to send it frames and
// to end it. The TCP connection implements it; tests use fakes.

#include "relaynet/buffer_pool.h"

namespace relaynet {

class ClientLink {
  public:
    virtual ~ClientLink() = default;
    // Queues a whole frame (shared, never changed once sent); false when the
    // connection is ending or too far behind. Safe from any thread.
    virtual bool SendFrame(BufferRef frame) = 0;
    // Ends the connection; its receive then reports an abnormal end once.
    virtual void Close() = 0;
    // The socket number, as the client list shows it.
    virtual int socket_number() const = 0;
};

}  // namespace relaynet
