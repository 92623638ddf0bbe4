/*
 * Keeps one process-wide table from a list's address to the mutex its owner named, so code holding
 * only the pointer can find the lock. Lists are matched by address, not by contents.
 */
#include "common/records/file_list_guard.h"

#include <algorithm>
#include <utility>

namespace crest {
namespace {

struct Guards {
    std::mutex mutex;  // guards lists; never held while a list's mutex is taken
    std::vector<std::pair<const std::vector<FileItem>*, std::mutex*>> lists;
};

Guards& TheGuards() {
    static Guards guards;
    return guards;
}

}  // namespace

void GuardFileList(const std::vector<FileItem>* list, std::mutex* mutex) {
    Guards& guards = TheGuards();
    std::lock_guard lock(guards.mutex);
    auto& lists = guards.lists;
    const auto it = std::find_if(lists.begin(), lists.end(),
                                 [list](const auto& entry) { return entry.first == list; });
    // Naming a mutex again replaces the entry, so a list has one at most; forgetting a list that
    // has none does nothing.
    if (mutex == nullptr) {
        if (it != lists.end()) lists.erase(it);
    } else if (it != lists.end()) {
        it->second = mutex;
    } else {
        lists.emplace_back(list, mutex);
    }
}

std::unique_lock<std::mutex> LockFileList(const std::vector<FileItem>* list) {
    std::mutex* mutex = nullptr;
    {
        Guards& guards = TheGuards();
        std::lock_guard lock(guards.mutex);
        for (const auto& [guarded, guard] : guards.lists) {
            if (guarded == list) mutex = guard;
        }
    }
    // A default-made lock owns no mutex, so the caller can hold and drop it like a real one.
    if (mutex == nullptr) return {};
    return std::unique_lock<std::mutex>(*mutex);
}

}  // namespace crest
