/*
 * Opens a ZeroMQ context with one connected socket and tears the pair down; a failed step leaves a
 * null socket but may leave a live context, so CloseZmq is needed then too.
 */
#include "zmq_handles.h"

#include <glog/logging.h>
#include <zmq.h>

namespace lectern::msgpush_detail {

ZmqHandles ConnectZmq(int type, const std::string& endpoint,
                      const std::function<void(void*)>& configure) {
    ZmqHandles handles;
    handles.context = zmq_ctx_new();
    if (handles.context == nullptr) {
        LOG(ERROR) << "zmq_ctx_new failed:" << zmq_strerror(zmq_errno());
        return handles;
    }
    handles.socket = zmq_socket(handles.context, type);
    if (handles.socket == nullptr) {
        LOG(ERROR) << "zmq_socket failed:" << zmq_strerror(zmq_errno());
        return handles;
    }
    if (configure) configure(handles.socket);
    // Zero means the endpoint was accepted, not that a peer answered.
    if (zmq_connect(handles.socket, endpoint.c_str()) != 0) {
        LOG(ERROR) << "connect failed:" << endpoint << " " << zmq_strerror(zmq_errno());
        zmq_close(handles.socket);
        handles.socket = nullptr;
    }
    return handles;
}

void CloseZmq(ZmqHandles& handles, int linger_ms) {
    if (handles.socket != nullptr) {
        zmq_setsockopt(handles.socket, ZMQ_LINGER, &linger_ms, sizeof linger_ms);
        zmq_close(handles.socket);
        handles.socket = nullptr;
    }
    if (handles.context != nullptr) {
        // zmq_ctx_term blocks until the context's sockets are closed and their linger is over, so
        // the socket goes first.
        zmq_ctx_term(handles.context);
        handles.context = nullptr;
    }
}

}  // namespace lectern::msgpush_detail
