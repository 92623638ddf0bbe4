/*
 * Holds the current connection for the threads that share it and numbers connections in the order
 * they come. A newer one replaces and shuts down the old, whose shared pointer keeps it alive for
 * a reader that has yet to let go.
 */
#include "screencast/connection_slot.h"

namespace crest::cast {

void ConnectionSlot::Replace(Socket socket) {
    auto next = std::make_shared<Connection>();
    next->socket = std::move(socket);
    std::shared_ptr<Connection> old;
    {
        std::lock_guard lock(mutex_);
        next->id = next_id_++;
        old = std::move(current_);
        current_ = std::move(next);
    }
    if (old) old->socket.Shutdown();
}

std::shared_ptr<Connection> ConnectionSlot::Current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void ConnectionSlot::Release(const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(mutex_);
    // A reader may release a connection that was already replaced; the newer one must then stay.
    if (current_ == connection) current_.reset();
}

void ConnectionSlot::ShutdownAll() {
    std::shared_ptr<Connection> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(current_);
    }
    if (old) old->socket.Shutdown();
}

std::uint64_t ConnectionSlot::CurrentOrNextId() const {
    std::lock_guard lock(mutex_);
    // With connection 5 current this is 5; once it is released, it is 6.
    return current_ ? current_->id : next_id_;
}

bool ConnectionSlot::HasConnection() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

}  // namespace crest::cast
