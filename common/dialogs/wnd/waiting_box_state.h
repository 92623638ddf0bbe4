#pragma once
// What a waiting box's ticket, its window and its opener share.

#include <condition_variable>
#include <mutex>

#include "platform/win/types.h"

namespace crest::dialogs::detail {

struct WaitingBoxState {
    std::mutex mutex;  // guards the fields below
    std::condition_variable settled_changed;
    bool closed = false;   // closed by the ticket, gone, or never made
    bool settled = false;  // the GUI thread made the box or gave up
    win::Hwnd hwnd = 0;    // the box while it stands
};

// Closes the box of `state` (or keeps it from appearing); any thread.
void CloseWaitingBox(WaitingBoxState& state);

}  // namespace crest::dialogs::detail
