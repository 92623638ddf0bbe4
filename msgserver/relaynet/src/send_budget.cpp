/*
 * Shares one cap on queued send bytes among all clients and triggers a trim when use falls.
 */
#include "relaynet/send_budget.h"

#include <algorithm>

namespace relaynet {

bool SendBudget::TryTake(std::size_t bytes) {
    std::size_t used = used_.load();
    do {
        // Subtracting from the cap avoids the overflow that used + bytes could have.
        if (bytes > cap_ || used > cap_ - bytes) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    const std::size_t now = used + bytes;
    std::size_t peak = peak_.load();
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
    return true;
}

std::size_t SendBudget::share() const { return cap_ / std::max<std::size_t>(1, clients_.load()); }

void SendBudget::RemoveClient() {
    if (--clients_ == 0) Trim();
}

void SendBudget::Give(std::size_t bytes) {
    const std::size_t left = used_.fetch_sub(bytes) - bytes;
    const std::size_t given = given_since_trim_.fetch_add(bytes) + bytes;
    // Trims only after much has been given back and little is still in use: after 400 bytes per
    // unit given, at most 100 left.
    if (given >= kTrimAfter && left <= given / 4) Trim();
}

void SendBudget::Trim() {
    std::unique_lock lock(trim_mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;  // another thread trims now
    given_since_trim_ = 0;
    if (trim_) trim_();
}

}  // namespace relaynet
