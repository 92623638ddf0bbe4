/*
 * Owns a named thread and joins it before a move assignment puts another in its place.
 */
#include "screencast/named_thread.h"

#include "platform/thread/named_thread.h"

namespace crest::cast {

NamedThread::NamedThread(std::string name, std::function<void()> body)
    : thread_(crest::thread::StartNamed(std::move(name), std::move(body))) {}

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
    if (this != &other) {
        // A std::thread that is assigned over while still joinable terminates the program.
        Join();
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void NamedThread::Join() {
    // A thread cannot join itself: called from the thread's own body, this returns at once.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace crest::cast
