/*
 * Keeps the latest discovered item list under a mutex and tells the room listeners when it has
 * been replaced; info and error replies are only logged and leave the list as it is.
 */
#include "talk/talk_disco_handler.h"

#include <glog/logging.h>

#include "talk/talk_client.h"
#include "talk/talk_events.h"

namespace lectern::talk {

void TalkDiscoHandler::handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info&, int) {
    LOG(INFO) << "handleDiscoInfo() from:" << from.full();
}

void TalkDiscoHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items& items, int) {
    {
        std::lock_guard lock(mutex_);
        // An empty list clears the map and is announced too.
        rooms_.clear();
        if (!items.items().empty()) {
            for (const gloox::Disco::Item* item : items.items()) {
                rooms_[item->jid().full()] = item->name();
                LOG(INFO) << "room_jid:" << item->jid().full();
            }
            LOG(INFO) << "room_map size:" << rooms_.size();
        } else {
            LOG(INFO) << "no online room.";
        }
    }
    // Sent after the inner scope has released mutex_, so a listener that calls Rooms() does not
    // lock it twice.
    owner_->DispatchRoomEvent(ServiceEvent("get_room_list", ""));
}

void TalkDiscoHandler::handleDiscoError(const gloox::JID& from, const gloox::Error*, int) {
    LOG(INFO) << "handleDiscoError() from:" << from.full();
}

std::map<std::string, std::string> TalkDiscoHandler::Rooms() const {
    std::lock_guard lock(mutex_);
    return rooms_;
}

}  // namespace lectern::talk
