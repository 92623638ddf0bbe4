#include "platform/win/native_window.h"

#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "window_table.h"

namespace crest::win {
namespace {

struct NativeEntry {
    std::thread::id thread;  // the widget's thread: the maker runs there only
    NativeWindowMaker make;
    std::uint64_t id = 0;
};

class NativeWindows {
  public:
    static NativeWindows& Instance() {
        static auto* table = new NativeWindows;  // never destroyed: threads may outlive statics
        return *table;
    }

    void Register(Hwnd hwnd, NativeWindowMaker make) {
        std::lock_guard lock(mutex_);
        entries_[hwnd] = NativeEntry{std::this_thread::get_id(), std::move(make), 0};
    }

    void Set(Hwnd hwnd, std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(hwnd);
        if (it != entries_.end()) it->second.id = id;
    }

    void Unregister(Hwnd hwnd) {
        NativeWindowMaker gone;  // freed outside the lock
        std::lock_guard lock(mutex_);
        auto it = entries_.find(hwnd);
        if (it == entries_.end()) return;
        gone = std::move(it->second.make);
        entries_.erase(it);
    }

    // The known id, or the maker when the id is not known yet and the
    // caller is the widget's thread.
    std::uint64_t Known(Hwnd hwnd, NativeWindowMaker& make) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(hwnd);
        if (it == entries_.end()) return 0;
        if (it->second.id == 0 && it->second.thread == std::this_thread::get_id())
            make = it->second.make;
        return it->second.id;
    }

  private:
    mutable std::mutex mutex_;                       // guards entries_; taken alone
    std::unordered_map<Hwnd, NativeEntry> entries_;  // by handle
};

}  // namespace

std::uint64_t NativeWindowId(Hwnd hwnd) {
    // A destroyed window's widget may linger until its loop deletes it.
    if (!detail::WindowTable::Instance().Info(hwnd)) return 0;
    NativeWindowMaker make;
    const std::uint64_t known = NativeWindows::Instance().Known(hwnd, make);
    if (known != 0 || !make) return known;
    // On the widget's thread, with no lock held: making the native window
    // announces it through SetNativeWindowId.
    const std::uint64_t made = make();
    if (made != 0) NativeWindows::Instance().Set(hwnd, made);
    return made;
}

void RegisterNativeWindow(Hwnd hwnd, NativeWindowMaker make) {
    if (hwnd == 0 || !make) return;
    NativeWindows::Instance().Register(hwnd, std::move(make));
}

void SetNativeWindowId(Hwnd hwnd, std::uint64_t id) { NativeWindows::Instance().Set(hwnd, id); }

void UnregisterNativeWindow(Hwnd hwnd) { NativeWindows::Instance().Unregister(hwnd); }

}  // namespace crest::win
