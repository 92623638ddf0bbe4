#pragma once
// The router of client texts: logs each text, hands it to the group-teaching
// view, registers connections, and dispatches on the command word to the
// student and tablet handlers, sending back the replies the protocol asks for.
// Runs on the server thread, one text at a time.

#include <cstddef>
#include <string>

#include "comm/client_handlers.h"
#include "comm/client_link.h"
#include "comm/comm_log.h"
#include "comm/hub_owner.h"

namespace crest::comm {

// The handler groups in use; never null once the hub is built.
struct HandlerSlots {
    StudentHandlers* students = nullptr;
    TabletHandlers* tablets = nullptr;
};

class MessageRouter {
  public:
    MessageRouter(ClientLink& link, HubOwner& owner, CommLog& log, const HandlerSlots& handlers)
        : link_(link), owner_(owner), log_(log), handlers_(handlers) {}

    void Route(ConnectionId connection, const std::string& raw, std::size_t frame_size);

  private:
    // A client text that names a sender must come from that address.
    bool SenderMatches(ConnectionId connection, const std::string& raw);
    void Dispatch(ConnectionId connection, const std::string& word, const std::string& raw,
                  const std::string& handler_text, const std::string& group_form);
    void SendClassState(ConnectionId connection);

    ClientLink& link_;
    HubOwner& owner_;
    CommLog& log_;
    const HandlerSlots& handlers_;
};

}  // namespace crest::comm
