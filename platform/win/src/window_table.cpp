/*
 * Stores one record per window, keyed by handle, under one lock that each method touching the
 * records takes for itself. Lookups hand out copies, so a result may be out of date as soon as it
 * is returned; changes in place go through Update. Handles grow with each Add, so walking the map
 * visits windows by age.
 */
#include "window_table.h"

#include <unistd.h>

namespace crest::win::detail {

WindowTable& WindowTable::Instance() {
    static auto* table = new WindowTable;  // never destroyed: threads may outlive statics
    return *table;
}

Hwnd WindowTable::Add(WindowRecord record) {
    std::lock_guard lock(mutex_);
    if (next_serial_ >= (1u << kHandleSerialBits)) return 0;
    // The serial fills the low 24 bits, the process id sits above: process 7 and serial 3 give 7 *
    // 16777216 + 3 = 117440515. Serials are not reused, so a stale handle cannot name a newer
    // window of this process. The check above stops at 1 << 24, as that serial would spill into
    // the process id.
    const Hwnd hwnd = (static_cast<Hwnd>(getpid()) << kHandleSerialBits) | next_serial_++;
    record.info.hwnd = hwnd;
    windows_.emplace(hwnd, std::move(record));
    return hwnd;
}

std::optional<WindowRecord> WindowTable::Remove(Hwnd hwnd) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return std::nullopt;
    WindowRecord record = std::move(it->second);
    windows_.erase(it);
    return record;
}

std::optional<WindowInfo> WindowTable::Info(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return std::nullopt;
    return it->second.info;
}

std::shared_ptr<ThreadQueue> WindowTable::QueueOf(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.queue;
}

WindowProc* WindowTable::ProcFor(Hwnd hwnd, ThreadId thread) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || it->second.info.thread != thread) return nullptr;
    return it->second.proc;
}

// `change` runs with the lock held and must not call back into the table, whose mutex is not
// recursive.
bool WindowTable::Update(Hwnd hwnd, const std::function<void(WindowRecord&)>& change) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return false;
    change(it->second);
    return true;
}

std::vector<WindowInfo> WindowTable::TopLevel() const {
    std::lock_guard lock(mutex_);
    std::vector<WindowInfo> out;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (it->second.info.parent == 0) out.push_back(it->second.info);
    }
    return out;
}

std::vector<WindowInfo> WindowTable::All() const {
    std::lock_guard lock(mutex_);
    std::vector<WindowInfo> out;
    out.reserve(windows_.size());
    for (const auto& [hwnd, record] : windows_) out.push_back(record.info);
    return out;
}

// A window that has `hwnd` as both owner and parent is listed once.
std::vector<Hwnd> WindowTable::Dependents(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    std::vector<Hwnd> out;
    for (const auto& [h, record] : windows_) {
        if (record.info.owner == hwnd || record.info.parent == hwnd) out.push_back(h);
    }
    return out;
}

std::vector<Hwnd> WindowTable::Children(Hwnd hwnd) const {
    std::lock_guard lock(mutex_);
    std::vector<Hwnd> out;
    for (const auto& [h, record] : windows_) {
        if (record.info.parent == hwnd) out.push_back(h);
    }
    return out;
}

// Hands the records over, so the caller can log and publish without the lock.
std::vector<WindowRecord> WindowTable::RemoveThread(ThreadId thread) {
    std::lock_guard lock(mutex_);
    std::vector<WindowRecord> out;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second.info.thread == thread) {
            out.push_back(std::move(it->second));
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

}  // namespace crest::win::detail
