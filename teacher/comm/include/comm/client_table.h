#pragma once
// The classroom server's table of open connections: who registered under
// which address, and each connection's reassembly state. Not thread-safe by
// itself; the server guards it with its client mutex.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/frame/reassembler.h"

namespace crest::comm {

using ConnectionId = std::uint64_t;
class Connection;  // the server's connection object

struct ClientEntry {
    ConnectionId id = 0;
    int socket = -1;
    std::string peer_address;                           // where the connection comes from
    std::string registered_address;                     // empty until the client registers
    std::chrono::steady_clock::time_point accepted_at;  // for the registration time-out
    frame::Reassembler reassembler;
    std::shared_ptr<Connection> connection;
};

enum class RegisterOutcome {
    kRegistered,
    kAddressMismatch,  // the claimed address is not the connection's own
    kUnknownConnection,
};

struct RegisterResult {
    RegisterOutcome outcome = RegisterOutcome::kUnknownConnection;
    // The older connection under the same address, now out of the table; the
    // caller closes it.
    std::optional<ClientEntry> replaced;
};

class ClientTable {
  public:
    ClientEntry& Add(ConnectionId id, int socket, std::string peer_address,
                     std::shared_ptr<Connection> connection = nullptr);
    std::optional<ClientEntry> Remove(ConnectionId id);
    ClientEntry* Find(ConnectionId id);
    // The first connection (in accept order) registered under the address.
    ClientEntry* FindByAddress(const std::string& address);
    // Open connections that come from `peer_address`, registered or not.
    std::size_t CountFrom(const std::string& peer_address) const;
    // Connections not registered and accepted before `cutoff`.
    std::vector<ConnectionId> UnregisteredSince(std::chrono::steady_clock::time_point cutoff) const;
    // The connection accepted first among those not registered.
    std::optional<ConnectionId> OldestUnregistered() const;

    // Gives the connection its registered address. The address must be the
    // one the connection comes from, so no client can take over another's
    // address. The first other connection registered under it is removed.
    RegisterResult Register(ConnectionId id, const std::string& address);

    // Connections whose registered address differs from the tablet's: with no
    // tablet every registered one; with a tablet also the unregistered ones.
    std::vector<ConnectionId> BroadcastTargets(const std::string& tablet_address) const;
    static bool IsBroadcastTarget(const std::string& registered_address,
                                  const std::string& tablet_address) {
        return registered_address != tablet_address;
    }

    std::vector<ConnectionId> Ids() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    std::map<ConnectionId, ClientEntry> entries_;
};

}  // namespace crest::comm
