/*
 * Runs each job on its own thread, kept in a map under a serial number until Finish or JoinAll has
 * joined it.
 */
#include "deskpanel/materials/share_workers.h"
#include "platform/thread/named_thread.h"

#include <utility>

namespace deskpanel {

int ShareWorkers::Start(std::function<void(int serial)> job) {
    const int serial = next_++;
    threads_.emplace(serial, crest::thread::StartNamed(
                                 "share-work", [job = std::move(job), serial] { job(serial); }));
    return serial;
}

// Waits for the job to end, so it must not run on that job's own thread. An unknown serial is
// ignored.
void ShareWorkers::Finish(int serial) {
    const auto it = threads_.find(serial);
    if (it == threads_.end()) return;
    if (it->second.joinable()) it->second.join();
    threads_.erase(it);
}

void ShareWorkers::JoinAll() {
    for (auto& [serial, thread] : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

}  // namespace deskpanel
