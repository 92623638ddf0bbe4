#pragma once
// The windows of this process: attributes, proc and queue of each handle.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/window.h"
#include "thread_queue.h"

namespace crest::win::detail {

struct WindowRecord {
    WindowInfo info;
    WindowProc* proc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
    bool destroying = false;
};

class WindowTable {
  public:
    static WindowTable& Instance();

    // Gives the record a new handle of this process; 0 when serials ran out.
    Hwnd Add(WindowRecord record);
    std::optional<WindowRecord> Remove(Hwnd hwnd);
    std::optional<WindowInfo> Info(Hwnd hwnd) const;
    std::shared_ptr<ThreadQueue> QueueOf(Hwnd hwnd) const;
    // The proc when the window belongs to `thread`, else nullptr.
    WindowProc* ProcFor(Hwnd hwnd, ThreadId thread) const;
    // Applies `change` to the record; false when there is no such window.
    bool Update(Hwnd hwnd, const std::function<void(WindowRecord&)>& change);
    // Top-level windows, newest first.
    std::vector<WindowInfo> TopLevel() const;
    // Every window, oldest first.
    std::vector<WindowInfo> All() const;
    // Windows whose owner or parent is `hwnd`, oldest first.
    std::vector<Hwnd> Dependents(Hwnd hwnd) const;
    std::vector<Hwnd> Children(Hwnd hwnd) const;
    // Windows of a thread; their records are removed.
    std::vector<WindowRecord> RemoveThread(ThreadId thread);

  private:
    mutable std::mutex mutex_;              // guards windows_ and next_serial_
    std::map<Hwnd, WindowRecord> windows_;  // by handle: oldest first
    std::uint32_t next_serial_ = 1;
};

inline constexpr int kHandleSerialBits = 24;

}  // namespace crest::win::detail
