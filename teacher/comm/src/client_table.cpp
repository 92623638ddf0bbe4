/*
 * Keeps one entry per connection, from accept through registration to removal. An entry starts
 * with an empty registered address, which marks it as unregistered in the searches here, and
 * Register fills it in once the address matches the peer's. The table takes no lock itself; its
 * owner must guard it.
 */
#include "comm/client_table.h"

namespace crest::comm {

ClientEntry& ClientTable::Add(ConnectionId id, int socket, std::string peer_address,
                              std::shared_ptr<Connection> connection) {
    // An id already in the table yields its old entry, so every field below is set anew and no
    // half-read frame or old registration survives.
    ClientEntry& entry = entries_[id];
    entry.id = id;
    entry.socket = socket;
    entry.peer_address = std::move(peer_address);
    entry.registered_address.clear();
    entry.reassembler.Reset();
    entry.connection = std::move(connection);
    entry.accepted_at = std::chrono::steady_clock::now();
    return entry;
}

std::optional<ClientEntry> ClientTable::Remove(ConnectionId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    // The entry is moved out before the erase, so the caller decides when the connection reference
    // it holds is let go.
    std::optional<ClientEntry> entry(std::move(it->second));
    entries_.erase(it);
    return entry;
}

ClientEntry* ClientTable::Find(ConnectionId id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

// The address must not be empty, or the first unregistered entry would match. With several matches
// the lowest id wins.
ClientEntry* ClientTable::FindByAddress(const std::string& address) {
    for (auto& [id, entry] : entries_) {
        if (entry.registered_address == address) return &entry;
    }
    return nullptr;
}

std::size_t ClientTable::CountFrom(const std::string& peer_address) const {
    std::size_t count = 0;
    for (const auto& [id, entry] : entries_) {
        if (entry.peer_address == peer_address) ++count;
    }
    return count;
}

std::vector<ConnectionId> ClientTable::UnregisteredSince(
    std::chrono::steady_clock::time_point cutoff) const {
    std::vector<ConnectionId> ids;
    for (const auto& [id, entry] : entries_) {
        // An entry accepted exactly at the cutoff is not yet listed.
        if (entry.registered_address.empty() && entry.accepted_at < cutoff) ids.push_back(id);
    }
    return ids;
}

std::optional<ConnectionId> ClientTable::OldestUnregistered() const {
    // Ids grow in accept order, and the map keeps them sorted.
    for (const auto& [id, entry] : entries_) {
        if (entry.registered_address.empty()) return id;
    }
    return std::nullopt;
}

// An unknown id returns the result's default outcome. A client can register only under the address
// its connection comes from, so it cannot take another's place.
RegisterResult ClientTable::Register(ConnectionId id, const std::string& address) {
    RegisterResult result;
    ClientEntry* entry = Find(id);
    if (entry == nullptr) return result;
    if (address.empty() || address != entry->peer_address) {
        result.outcome = RegisterOutcome::kAddressMismatch;
        return result;
    }
    for (auto& [other_id, other] : entries_) {
        if (other_id != id && other.registered_address == address) {
            // The erase invalidates the loop's position, so the break must follow at once. `entry`
            // stays valid because another element was removed, and the replaced one goes to the
            // caller to be closed.
            result.replaced = Remove(other_id);
            break;
        }
    }
    entry->registered_address = address;
    result.outcome = RegisterOutcome::kRegistered;
    return result;
}

std::vector<ConnectionId> ClientTable::BroadcastTargets(const std::string& tablet_address) const {
    std::vector<ConnectionId> ids;
    for (const auto& [id, entry] : entries_) {
        if (IsBroadcastTarget(entry.registered_address, tablet_address)) ids.push_back(id);
    }
    return ids;
}

std::vector<ConnectionId> ClientTable::Ids() const {
    std::vector<ConnectionId> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) ids.push_back(id);
    return ids;
}

}  // namespace crest::comm
