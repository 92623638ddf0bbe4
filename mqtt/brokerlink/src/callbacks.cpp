/*
 * Keeps one process-wide list of message callbacks and hands each incoming text to them in the
 * order they were added.
 */
#include "brokerlink/callbacks.h"

#include <mutex>
#include <vector>

namespace brokerlink {
namespace {

std::mutex g_callbacks_mutex;  // guards g_callbacks
std::vector<MessageCallback> g_callbacks;

}  // namespace

void AddCallback(MessageCallback callback) {
    if (!callback) return;
    std::lock_guard lock(g_callbacks_mutex);
    g_callbacks.push_back(std::move(callback));
}

void DeliverToCallbacks(const std::string& text) {
    // The lock is held while the callbacks run, so a callback must not call AddCallback.
    std::lock_guard lock(g_callbacks_mutex);
    for (const auto& callback : g_callbacks) callback(text);
}

}  // namespace brokerlink
