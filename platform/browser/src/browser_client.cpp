/*
 * Holds the process-wide default client behind a mutex and looks menu items up by command,
 * scanning in order so the first match decides.
 */
#include "platform/browser/browser_client.h"

#include <mutex>

namespace crest::browser {

namespace {
std::mutex g_client_mutex;  // guards g_client
std::shared_ptr<BrowserClient> g_client;
}  // namespace

bool MenuModel::SetLabel(int command, const std::string& label) {
    for (auto& item : items_) {
        if (item.command != command) continue;
        item.label = label;
        return true;
    }
    // The menu stays unchanged; a client cannot add an item by labelling a missing command.
    return false;
}

std::string MenuModel::Label(int command) const {
    for (const auto& item : items_)
        if (item.command == command) return item.label;
    return {};
}

void SetDefaultClient(std::shared_ptr<BrowserClient> client) {
    std::lock_guard lock(g_client_mutex);
    g_client = std::move(client);
}

std::shared_ptr<BrowserClient> DefaultClient() {
    std::lock_guard lock(g_client_mutex);
    // The copy shares ownership, so a caller's client outlives a later SetDefaultClient.
    return g_client;
}

}  // namespace crest::browser
