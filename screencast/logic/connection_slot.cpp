/*
 * Keeps the current connection and, in order of arrival, those still to be read. The current one
 * is also in the waiting list until Release or ShutdownAll takes it out of both. Sockets are shut
 * down after the mutex is let go, with a shared pointer holding each connection meanwhile.
 */
#include "screencast/connection_slot.h"

#include <algorithm>

namespace crest::cast {

void ConnectionSlot::Replace(Socket socket) {
    auto next = std::make_shared<Connection>();
    next->socket = std::move(socket);
    std::shared_ptr<Connection> old;
    {
        std::lock_guard lock(mutex_);
        next->id = next_id_++;
        old = std::move(current_);
        // Until KeepReplaced is called, a replaced connection leaves the list at once; afterwards
        // it stays until the reader releases it.
        if (old && !keep_replaced_) std::erase(waiting_, old);
        current_ = next;
        waiting_.push_back(std::move(next));
    }
    if (old) old->socket.Shutdown();
}

void ConnectionSlot::KeepReplaced() {
    std::lock_guard lock(mutex_);
    keep_replaced_ = true;
}

std::shared_ptr<Connection> ConnectionSlot::Oldest() const {
    std::lock_guard lock(mutex_);
    return waiting_.empty() ? nullptr : waiting_.front();
}

bool ConnectionSlot::IsCurrent(const std::shared_ptr<Connection>& connection) const {
    std::lock_guard lock(mutex_);
    return connection && current_ == connection;
}

void ConnectionSlot::Release(const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(mutex_);
    std::erase(waiting_, connection);
    if (current_ == connection) current_.reset();
}

// Matches by id among the waiting connections, so an id already released does nothing. The
// connection stays listed: the shutdown wakes its reader, which then releases it.
void ConnectionSlot::CutOff(std::uint64_t id) {
    std::shared_ptr<Connection> found;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                     [id](const auto& connection) { return connection->id == id; });
        if (it != waiting_.end()) found = *it;
    }
    if (!found) return;
    found->socket.ResetOnClose();
    found->socket.Shutdown();
}

void ConnectionSlot::ShutdownAll() {
    std::deque<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        // The list includes the current connection, so shutting down its entries covers that one
        // too.
        all.swap(waiting_);
        current_.reset();
    }
    for (const auto& connection : all) connection->socket.Shutdown();
}

bool ConnectionSlot::HasConnection() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

}  // namespace crest::cast
