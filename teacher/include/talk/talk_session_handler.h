#pragma once
// Private messages to the teacher: each new message session replaces the
// last; a body whose JSON holds "MessageType" and "MessageBody" reaches the
// client's listeners as a "msg_event" with the sender's user and resource.

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>

namespace gloox {
class ChatStateFilter;
class MessageEventFilter;
}  // namespace gloox

namespace lectern::talk {

class TalkClient;

class TalkSessionHandler final : public gloox::MessageSessionHandler,
                                 public gloox::MessageHandler,
                                 public gloox::MessageEventHandler,
                                 public gloox::ChatStateHandler {
  public:
    explicit TalkSessionHandler(TalkClient* owner) : owner_(owner) {}
    void handleMessageSession(gloox::MessageSession* session) override;
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;
    void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;
    void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;

  private:
    TalkClient* owner_;
    // Owned by the library's client (the session deletes its filters).
    gloox::MessageSession* session_ = nullptr;
    gloox::MessageEventFilter* event_filter_ = nullptr;
    gloox::ChatStateFilter* state_filter_ = nullptr;
};

}  // namespace lectern::talk
