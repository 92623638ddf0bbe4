/*
 * Turns mouse, wheel and timer events into calls on inertia_ and carries out the Effect that comes
 * back: scroll position, cursor and timer. Apply is where these effects are put into practice, so
 * the inertia object itself never touches the window.
 */
#include "kitbag/book_list_ui.h"

#include <chrono>

#include "platform/ui/skinned_window.h"
#include "platform/win/timer.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;

// The timer callback captures this, so it must not outlive the control.
BookListUI::~BookListUI() { StopTimer(); }

win::Hwnd BookListUI::WindowHandle() const {
    const auto* window = dynamic_cast<const ui::SkinnedWindow*>(GetHost());
    return window == nullptr ? 0 : window->GetHWND();
}

bool BookListUI::Event(const ui::ControlEvent& e) {
    switch (e.kind) {
        case ui::ControlEvent::kMouseDown:
            if (!IsEnabled()) return false;
            pointer_ = e.point;
            Apply(inertia_.ButtonDown(e.point.x(), e.point.y()));
            return true;
        // Only records the position; the next OnTick hands it to inertia_ with the current scroll
        // offset and range.
        case ui::ControlEvent::kMouseMove:
            pointer_ = e.point;
            return true;
        case ui::ControlEvent::kMouseUp:
            Apply(inertia_.ButtonUp(e.point.y()));
            return true;
        case ui::ControlEvent::kScroll:
            if (e.delta == 0) return false;
            Apply(inertia_.Wheel(e.delta > 0));
            return true;
        default:
            return TileLayout::Event(e);
    }
}

void BookListUI::OnTick() {
    const QPoint scroll = GetScrollPos();
    Apply(inertia_.Tick(pointer_.x(), pointer_.y(), scroll.y(), GetScrollRange().height()));
}

void BookListUI::Apply(const BookListInertia::Effect& effect) {
    if (effect.scroll_y) SetScrollPos(QPoint(GetScrollPos().x(), *effect.scroll_y));
    if (auto* window = dynamic_cast<ui::SkinnedWindow*>(GetHost())) {
        if (effect.cursor == BookListInertia::Cursor::kHand)
            window->SetCursor(ui::CursorShape::kHand);
        if (effect.cursor == BookListInertia::Cursor::kArrow)
            window->SetCursor(ui::CursorShape::kArrow);
    }
    if (effect.stop_timer) StopTimer();
    // Starts the timer only if none is running and a host window exists. Because stopping comes
    // first, an effect asking for both ends with a fresh timer.
    if (effect.start_timer && !TimerRunning()) {
        const win::Hwnd hwnd = WindowHandle();
        if (hwnd != 0 &&
            win::SetTimer(hwnd, kInertiaTimerId, std::chrono::milliseconds(kInertiaTickMs),
                          [this](win::Hwnd, win::TimerId, std::chrono::milliseconds) { OnTick(); }))
            timer_window_ = hwnd;
    }
}

// Kills the timer on the window it was set on, remembered in timer_window_, rather than asking for
// the current host. Zero means no timer, so repeated calls do nothing.
void BookListUI::StopTimer() {
    if (timer_window_ == 0) return;
    win::KillTimer(timer_window_, kInertiaTimerId);
    timer_window_ = 0;
}

}  // namespace kitbag
