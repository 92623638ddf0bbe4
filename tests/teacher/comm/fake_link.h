/*
 * Answers the calls of a ClientLink from a real ClientTable and records the replies, so a test can
 * read back what each connection was sent. Connect comes first for an id, because registration and
 * address look-ups go to that table.
 */
#pragma once
// A ClientLink without sockets: connections are ids with a peer address.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "comm/client_link.h"
#include "comm/client_table.h"

namespace crest::comm::testing {

class FakeLink : public ClientLink {
  public:
    void Connect(ConnectionId id, const std::string& peer) { table.Add(id, id, peer); }
    RegisterOutcome RegisterClient(ConnectionId id, const std::string& address) override {
        return table.Register(id, address).outcome;
    }
    // Reports success for an id that was never connected too; the table is not consulted.
    bool Reply(ConnectionId id, const std::string& text) override {
        replies.emplace_back(id, text);
        return true;
    }
    std::optional<std::string> PeerAddress(ConnectionId id) override {
        // The entry is missing for an id that was not added or has been removed, hence the check
        // before its address is read.
        const ClientEntry* entry = table.Find(id);
        if (!entry) return std::nullopt;
        return entry->peer_address;
    }
    std::vector<std::string> RepliesTo(ConnectionId id) const {
        std::vector<std::string> texts;
        for (const auto& [to, text] : replies) {
            if (to == id) texts.push_back(text);
        }
        return texts;
    }

    ClientTable table;
    std::vector<std::pair<ConnectionId, std::string>> replies;
};

}  // namespace crest::comm::testing
