/*
 * Counts the received bytes a connection still holds and pauses it above a cap. HeldBytes is a
 * movable share of that count, which can be merged, split per frame and given back.
 */
#include "relaynet/receive_credit.h"

#include <algorithm>
#include <utility>

namespace relaynet {

bool ReceiveCredit::Take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Counted even when the answer is false: with a cap of 100 and 90 held, taking 20 leaves 110
    // and a pause, and giving back 10 ends it.
    held_ += bytes;
    if (held_ <= cap_) return true;
    paused_ = true;
    return false;
}

void ReceiveCredit::Give(std::size_t bytes) {
    bool resume = false;
    {
        std::lock_guard lock(mutex_);
        held_ -= std::min(bytes, held_);
        if (paused_ && held_ <= cap_) {
            paused_ = false;
            resume = true;
        }
    }
    // Called after the lock is released, so the callback may use this credit again without
    // deadlock.
    if (resume && resume_) resume_();
}

bool ReceiveCredit::EndPause() {
    std::lock_guard lock(mutex_);
    // Clearing the flag also keeps a later Give from resuming for this pause.
    return std::exchange(paused_, false);
}

std::size_t ReceiveCredit::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

HeldBytes::HeldBytes(HeldBytes&& other) noexcept
    : credit_(std::move(other.credit_)), bytes_(std::exchange(other.bytes_, 0)) {}

HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
    if (this != &other) {
        Release();
        credit_ = std::move(other.credit_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void HeldBytes::Merge(HeldBytes other) {
    if (other.bytes_ == 0) return;
    if (!credit_ || credit_ == other.credit_) {
        credit_ = std::move(other.credit_);
        bytes_ += std::exchange(other.bytes_, 0);
    }
    // A share of another connection goes back when `other` goes.
}

HeldBytes HeldBytes::Split(std::size_t bytes) {
    const std::size_t taken = std::min(bytes, bytes_);
    bytes_ -= taken;
    return HeldBytes(credit_, taken);
}

void HeldBytes::Release() {
    if (credit_ && bytes_ > 0) credit_->Give(bytes_);
    bytes_ = 0;
    credit_.reset();
}

}  // namespace relaynet
