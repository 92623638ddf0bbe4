#pragma once
// Service discovery results of the chat client: the last item list is kept
// as room JID -> room name, and the room listeners hear "get_room_list".

#include <gloox/discohandler.h>

#include <map>
#include <mutex>
#include <string>

namespace lectern::talk {

class TalkClient;

class TalkDiscoHandler final : public gloox::DiscoHandler {
  public:
    explicit TalkDiscoHandler(TalkClient* owner) : owner_(owner) {}
    void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info,
                         int context) override;
    void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items,
                          int context) override;
    void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

    std::map<std::string, std::string> Rooms() const;

  private:
    TalkClient* owner_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> rooms_;
};

}  // namespace lectern::talk
