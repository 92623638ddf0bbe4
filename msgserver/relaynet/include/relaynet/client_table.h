#pragma once
// The client table: the slots of every connection, kept while the server
// runs and reused by later connections, all under one lock (the table lock).
// Lock order: the save queue, then this, then the event queue;
// this, then a connection's receive credit (receive_credit.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "relaynet/client_slot.h"

namespace relaynet {

class ClientTable {
  public:
    // `prepared` empty slots exist from the start; the table grows to `cap`.
    ClientTable(std::size_t prepared, std::size_t cap);

    std::mutex& mutex() { return mutex_; }

    // Everything below wants the table lock held.

    // The free slot with the lowest index (or a new one) takes the connection;
    // nullptr when the table holds `cap` connections.
    ClientSlot* Attach(std::uint64_t id, std::uint32_t peer_address,
                       std::shared_ptr<ClientLink> link);
    ClientSlot* FindById(std::uint64_t id);
    // The slot nearest the end whose name matches without regard to case;
    // with `connected_only` free slots are passed over.
    ClientSlot* FindByName(std::string_view name, bool connected_only);

    enum class Registration { kAccepted, kRefused };
    // Registers `name` for `slot`: refused when the name does not begin with
    // the slot's own address (NameIsPeerAddress), or when a connected slot of
    // another peer address already bears exactly that name (letter case counts).
    Registration RegisterClientName(ClientSlot& slot, std::string_view name);

    std::size_t size() const { return slots_.size(); }
    ClientSlot& at(std::size_t index) { return *slots_[index]; }
    std::size_t connected_count() const { return connected_; }
    void Detach(ClientSlot& slot);
    // Frees every slot (closing their files) and forgets the extra ones.
    void Reset();

  private:
    std::mutex mutex_;  // the table lock: guards slots_, connected_ and every slot's fields
    std::vector<std::unique_ptr<ClientSlot>> slots_;
    std::size_t prepared_;
    std::size_t cap_;
    std::size_t connected_ = 0;
};

}  // namespace relaynet
