// Feeds clients' texts to the classroom router as the server hands them
// over: the first byte picks the connection's address (a student or a
// tablet), the rest is the text, "<address>S|<word>|<fields>" or anything
// else. Whatever comes, the router hands a student's introduction on only
// from the student's own address.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "comm/client_handlers.h"
#include "comm/client_link.h"
#include "comm/comm_log.h"
#include "comm/message_router.h"
#include "comm/stand_in_owner.h"

namespace {

using namespace crest::comm;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The server's side: a connection registers only under its own address.
class FakeLink : public ClientLink {
  public:
    RegisterOutcome RegisterClient(ConnectionId, const std::string& address) override {
        return address == peer ? RegisterOutcome::kRegistered : RegisterOutcome::kAddressMismatch;
    }
    bool Reply(ConnectionId, const std::string&) override { return true; }
    std::optional<std::string> PeerAddress(ConnectionId) override { return peer; }

    std::string peer;
};

// A student's introduction reaches the handlers only from its own address.
class CheckedStudents : public StudentHandlers {
  public:
    explicit CheckedStudents(const FakeLink& link) : link_(link) {}
    void OnStudentInfo(const std::string& address, const std::string&, const std::string&,
                       const std::string&) override {
        Check(address == link_.peer);
    }

  private:
    const FakeLink& link_;
};

struct Router {
    FakeLink link;
    StandInOwner owner;
    CommLog log{nullptr};
    CheckedStudents students{link};
    TabletHandlers tablets;
    HandlerSlots slots{&students, &tablets};
    MessageRouter router{link, owner, log, slots};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Router state;  // one per input: the stand-in owner keeps what it is told
    state.link.peer = "127.0.0." + std::to_string(2 + data[0] % 4);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    state.router.Route(1 + data[0] % 4, text, text.size() + 28);
    return 0;
}
