/*
 * Holds one process-wide map from a (teacher, klass) pair to its saved record. Each function that
 * touches it takes g_mutex for its whole body, so calls may come from different threads.
 */
#include "teacher_status.h"

#include <map>
#include <mutex>
#include <utility>

namespace crest::peer {
namespace {

using Key = std::pair<std::string, std::string>;

std::mutex g_mutex;  // guards Statuses()
std::map<Key, TeacherStatus>& Statuses() {
    static std::map<Key, TeacherStatus> statuses;
    return statuses;
}

}  // namespace

void PutTeacherStatus(const std::string& teacher, const std::string& klass, TeacherStatus status) {
    std::lock_guard lock(g_mutex);
    // An existing record under the same key is replaced whole.
    Statuses()[{teacher, klass}] = std::move(status);
}

std::optional<TeacherStatus> FindTeacherStatus(const std::string& teacher,
                                               const std::string& klass) {
    std::lock_guard lock(g_mutex);
    const auto found = Statuses().find({teacher, klass});
    if (found == Statuses().end()) return std::nullopt;
    // Copied while the lock is held, so a later put or delete cannot change the caller's record.
    return found->second;
}

void DeleteTeacherStatus(const std::string& teacher, const std::string& klass) {
    std::lock_guard lock(g_mutex);
    Statuses().erase({teacher, klass});
}

void ClearTeacherStatuses() {
    std::lock_guard lock(g_mutex);
    Statuses().clear();
}

}  // namespace crest::peer
