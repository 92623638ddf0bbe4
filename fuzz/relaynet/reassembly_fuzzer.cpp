// Feeds outside bytes to the reassembly as one client would send them: the
// input is cut into chunks (each led by a size byte) and every chunk passes
// through the same path a received TCP chunk takes, registration included.
// Every byte counted against a client is given back once its events are
// gone and its connection has ended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "relaynet/client_table.h"
#include "relaynet/event_queue.h"
#include "relaynet/reassembly.h"
#include "relaynet/receive_credit.h"

namespace {

class NullLink final : public relaynet::ClientLink {
  public:
    bool SendFrame(relaynet::BufferRef) override { return true; }
    void Close() override { closed = true; }
    int socket_number() const override { return 3; }
    bool closed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    relaynet::ClientTable table(1, 4);
    relaynet::EventQueue events;
    relaynet::Reassembly reassembly(table, events, 4096);
    auto link = std::make_shared<NullLink>();
    auto other = std::make_shared<NullLink>();
    {
        std::lock_guard lock(table.mutex());
        table.Attach(1, 0x0100007F, link);
        table.Attach(2, 0x0200007F, other);
    }
    auto credit1 = std::make_shared<relaynet::ReceiveCredit>(1u << 20, nullptr);
    auto credit2 = std::make_shared<relaynet::ReceiveCredit>(1u << 20, nullptr);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t chunk = 1 + data[at] % 64;
        ++at;
        const std::size_t take = chunk < size - at ? chunk : size - at;
        // Alternate between two clients so registration clashes are reached.
        const bool first = (at & 1) != 0;
        auto& credit = first ? credit1 : credit2;
        credit->Take(take);
        relaynet::ReceiveEntry entry{first ? 1u : 2u, relaynet::ReceiveEntry::Kind::kData,
                                     std::as_bytes(std::span(data + at, take)),
                                     relaynet::HeldBytes(credit, take)};
        reassembly.ReassembleFrames(entry);
        at += take;
    }
    for (auto& event : events.TakeAll()) {
        if (event.payload.size() > 4096) __builtin_trap();  // never more than the cap
    }
    for (std::uint64_t id : {1u, 2u}) {
        relaynet::ReceiveEntry end{id, relaynet::ReceiveEntry::Kind::kClosedAbnormally, {}, {}};
        reassembly.ReassembleFrames(end);
    }
    events.TakeAll();
    if (credit1->held() != 0 || credit2->held() != 0) __builtin_trap();  // a share was lost
    return 0;
}
