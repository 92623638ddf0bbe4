/*
 * Keeps one slot per client and finds slots by id or by name. Detached slots are cleared and
 * reused, not removed, and each is its own heap object, so indexes and slot pointers stay valid
 * until Reset. Nothing here locks: callers hold the table's mutex.
 */
#include "relaynet/client_table.h"

#include "relaynet/registration_name.h"

namespace relaynet {

ClientTable::ClientTable(std::size_t prepared, std::size_t cap)
    : prepared_(prepared), cap_(cap < 1 ? 1 : cap) {
    Reset();
}

ClientSlot* ClientTable::Attach(std::uint64_t id, std::uint32_t peer_address,
                                std::shared_ptr<ClientLink> link) {
    // The cap counts connected clients, not slots. With 2 prepared slots and a cap of 3, the third
    // client adds a slot and the fourth gets null.
    if (connected_ >= cap_) return nullptr;
    ClientSlot* slot = nullptr;
    for (auto& candidate : slots_) {
        if (!candidate->connected()) {
            slot = candidate.get();
            break;
        }
    }
    if (slot == nullptr) {
        slots_.push_back(std::make_unique<ClientSlot>());
        slot = slots_.back().get();
    }
    slot->Clear();
    slot->id = id;
    slot->peer_address = peer_address;
    slot->link = std::move(link);
    ++connected_;
    return slot;
}

ClientSlot* ClientTable::FindById(std::uint64_t id) {
    // A cleared slot has id 0, so a search for 0 would find a free one.
    if (id == 0) return nullptr;
    for (auto& slot : slots_) {
        if (slot->id == id) return slot.get();
    }
    return nullptr;
}

ClientSlot* ClientTable::FindByName(std::string_view name, bool connected_only) {
    // Of several slots with the same name, the one with the highest index wins.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        ClientSlot& slot = **it;
        if (connected_only && !slot.connected()) continue;
        if (SameNameIgnoringCase(slot.name, name)) return &slot;
    }
    return nullptr;
}

ClientTable::Registration ClientTable::RegisterClientName(ClientSlot& slot, std::string_view name) {
    // A refusal, here or below, leaves the slot's name and registration as they were.
    if (!NameIsPeerAddress(name, slot.peer_address)) return Registration::kRefused;
    const std::string stored = StoredName(name);
    for (auto& other : slots_) {
        if (other->name != stored) continue;
        // The first slot of that name decides: another live peer keeps it.
        if (other.get() != &slot && other->connected() &&
            other->peer_address != slot.peer_address) {
            return Registration::kRefused;
        }
        break;
    }
    slot.name = stored;
    slot.registered = true;
    return Registration::kAccepted;
}

void ClientTable::Detach(ClientSlot& slot) {
    // Checked before Clear, which wipes the state that the check reads.
    if (slot.connected() && connected_ > 0) --connected_;
    slot.Clear();
}

void ClientTable::Reset() {
    slots_.clear();
    for (std::size_t i = 0; i < prepared_; ++i) slots_.push_back(std::make_unique<ClientSlot>());
    connected_ = 0;
}

}  // namespace relaynet
