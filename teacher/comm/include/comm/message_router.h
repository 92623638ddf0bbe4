#pragma once
// The router of client texts: logs each text, hands it to the group-teaching
// view, registers connections, and dispatches on the command word to the
// student and tablet handlers through a table of words (message_router.cpp),
// sending back the replies the protocol asks for. Runs on the server thread,
// one text at a time.

#include <cstddef>
#include <string>
#include <string_view>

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
    // What the handler of one command word is given.
    struct Routed {
        ConnectionId connection;
        const std::string& raw;
        const std::string& handler_text;  // HandlerText(raw)
        const std::string& group_form;    // GroupForm(raw)
    };
    // One row of the word table: a command word and what it does.
    struct WordRoute {
        std::string_view word;
        void (*handle)(MessageRouter& router, const Routed& text);
    };
    static const WordRoute kWordRoutes[];
    static const WordRoute* FindRoute(std::string_view word);

    // A client text with a word must name its sender ("<address>S|"), and
    // come from that address.
    bool SenderMatches(ConnectionId connection, const std::string& raw);
    void OnStudentInfo(const Routed& text);
    void SendClassState(ConnectionId connection);
    void Reply(ConnectionId connection, const std::string& text) { link_.Reply(connection, text); }
    StudentHandlers& students() { return *handlers_.students; }
    TabletHandlers& tablets() { return *handlers_.tablets; }

    ClientLink& link_;
    HubOwner& owner_;
    CommLog& log_;
    const HandlerSlots& handlers_;
};

}  // namespace crest::comm
