#include "relaynet/reassembly.h"

#include <optional>

#include "common/frame/net_msg_head.h"
#include "relaynet/registration_name.h"
#include "relaynet/wire.h"

namespace relaynet {
namespace {

constexpr std::string_view kHaveExit = "HAVEEXIT";

}  // namespace

void Reassembly::ReassembleFrames(ReceiveEntry& entry) {
    std::lock_guard lock(table_.mutex());
    ClientSlot* slot = table_.FindById(entry.id);
    if (slot == nullptr) return;  // the slot is gone: its bytes are dropped
    if (entry.kind != ReceiveEntry::Kind::kData) {
        Closed(*slot, entry.kind == ReceiveEntry::Kind::kClosedNormally);
        return;
    }
    if (slot->closing) return;
    slot->pending_held.Merge(std::move(entry.held));
    if (slot->pending.empty()) {
        // Most receives hold whole frames: they are cut where they lie, and
        // only a partial one at the end is kept.
        const std::size_t done = Cut(*slot, entry.bytes);
        if (!slot->closing && done < entry.bytes.size()) {
            slot->pending.Append(entry.bytes.subspan(done));
        }
        return;
    }
    slot->pending.Append(entry.bytes);
    slot->pending.Consume(Cut(*slot, slot->pending.view()));
}

std::size_t Reassembly::Cut(ClientSlot& slot, std::span<const std::byte> bytes) {
    // Every whole frame is cut in arrival order; a partial one stays.
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto rest = bytes.subspan(at);
        const CutResult cut = CutFrame(rest, max_payload_);
        switch (cut.status) {
            case CutStatus::kNeedMore:
                return at;
            case CutStatus::kBadHeader:
                slot.pending.Clear();
                slot.pending_held.Release();
                return bytes.size();
            case CutStatus::kTooLong:
                // Such a frame can never complete: end the connection rather
                // than keep a client whose every later byte would be lost.
                slot.pending.Clear();
                slot.pending_held.Release();
                slot.closing = true;
                if (slot.link) slot.link->Close();
                return bytes.size();
            case CutStatus::kFrame:
                break;
        }
        NetEvent event;
        event.sender = slot.id;
        if (slot.registered) event.sender_name = slot.name;
        event.length = cut.length;
        event.flow = cut.flow;
        event.kind = cut.kind;
        const auto payload = rest.subspan(crest::frame::kHeadSize, cut.length);
        event.payload.assign(reinterpret_cast<const char*>(payload.data()), payload.size());
        at += cut.frame_size;
        event.held = slot.pending_held.Split(cut.frame_size);
        Deliver(slot, std::move(event));
    }
    return at;
}

bool Reassembly::Deliver(ClientSlot& slot, NetEvent event) {
    if (!slot.registered) {
        if (std::optional<std::string> name = RegistrationName(event.payload)) {
            if (table_.RegisterClientName(slot, *name) == ClientTable::Registration::kRefused) {
                if (slot.link) {
                    if (auto frame = BuildTextFrame(kHaveExit, max_payload_))
                        slot.link->SendFrame(BufferRef::Copy(*frame));
                }
                return false;
            }
            // The connect event reports the name in full, the slot keeps 50.
            NetEvent registered = MakeNameEvent(kRegistered, *name);
            registered.sender = slot.id;
            registered.sender_name = slot.name;
            registered.flow = event.flow;
            events_.Push(std::move(registered));
            return true;
        }
    }
    events_.Push(std::move(event));
    return true;
}

void Reassembly::Closed(ClientSlot& slot, bool normally) {
    // A client the server closed (an oversize frame, a stop) ended abnormally.
    if (normally && !slot.closing) {
        if (slot.registered) {
            NetEvent event = MakeNameEvent(kNormalDisconnect, slot.name);
            event.sender_name = slot.name;
            events_.Push(std::move(event));
        }
    } else if (!slot.name.empty()) {
        NetEvent event = MakeNameEvent(kAbnormalDisconnect, slot.name);
        event.sender_name = slot.name;
        events_.Push(std::move(event));
    }
    table_.Detach(slot);
}

}  // namespace relaynet
