#pragma once
// The context and socket that each of the two clients owns (internal).

#include <functional>
#include <string>

namespace lectern::msgpush_detail {

struct ZmqHandles {
    void* context = nullptr;
    void* socket = nullptr;  // null when any step failed (logged)
};

// A new context and a socket of `type` connected to `endpoint`;
// `configure` sets the socket's options before it connects.
ZmqHandles ConnectZmq(int type, const std::string& endpoint,
                      const std::function<void(void*)>& configure = {});

// Closes the socket with `linger_ms`, then ends the context.
void CloseZmq(ZmqHandles& handles, int linger_ms);

}  // namespace lectern::msgpush_detail
