/*
 * Runs a body on a thread that first names itself.
 */
#include "screencast/named_thread.h"

#include <pthread.h>

namespace crest::cast {

NamedThread::NamedThread(std::string name, std::function<void()> body)
    : thread_([name = std::move(name), body = std::move(body)] {
          // Linux refuses names longer than 15 bytes plus the terminator, so a longer one is cut.
          pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
          body();
      }) {}

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
    if (this != &other) {
        // Assigning over a std::thread that is still joinable would end the program.
        Join();
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void NamedThread::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace crest::cast
