/*
 * Passes a dialog's mouse, touch and timer input to logic_ and carries out the answers on the
 * viewer window, a separate window reached through viewer_. A left press hands over the pointer
 * position with the viewer's rectangle and starts the drag timer. Later moves may return a
 * rectangle to apply, and the timer runs until OnDragTimer reports true.
 */
#include "shell/image_dialog.h"

#include <cmath>

#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

bool CImageDialog::OnMouse(const ui::MouseInput& e) {
    switch (e.action) {
        case ui::MouseAction::kDown:
            if (e.button != ui::MouseButton::kLeft) return false;
            if (const auto info = win::GetWindowInfo(viewer_.ViewerWindow())) {
                logic_.OnLButtonDown(e.pos, info->rect);
                win::SetTimer(GetHWND(), ImageSurfaceLogic::kDragTimer,
                              std::chrono::milliseconds(ImageSurfaceLogic::kDragTimerMs));
            }
            return true;
        case ui::MouseAction::kMove:
            // An empty result means there is nothing to move, so the viewer keeps its place and
            // visibility.
            if (const auto rect = logic_.OnMouseMove(e.pos)) {
                win::MoveWindow(viewer_.ViewerWindow(), *rect);
                win::ShowWindow(viewer_.ViewerWindow(), true);
            }
            return true;
        case ui::MouseAction::kUp:
            if (e.button == ui::MouseButton::kLeft) logic_.OnLButtonUp();
            return true;
        case ui::MouseAction::kLeave:
            logic_.OnMouseLeave();
            return false;
        default:
            return false;
    }
}

void CImageDialog::OnTouch(const ui::TouchEventInfo& e) {
    // Dropping the distance makes the next pinch start afresh instead of jumping by the gap to an
    // old one.
    if (e.points.size() != 2 || e.phase == ui::TouchEventInfo::kEnd) {
        last_distance_.reset();
        return;
    }
    const QPoint v = e.points[0].pos - e.points[1].pos;
    const double distance = std::hypot(v.x(), v.y());
    const bool begin = !last_distance_.has_value();
    // The first sample only sets the baseline and reports 0; distances of 100.0 and then 112.6
    // give 13.
    const int d = begin ? 0 : static_cast<int>(std::lround(distance - *last_distance_));
    last_distance_ = distance;
    logic_.OnGestureZoom(begin, d);
}

void CImageDialog::OnTimer(win::TimerId id) {
    if (id != ImageSurfaceLogic::kDragTimer) return;
    if (logic_.OnDragTimer(IsCursorOver()))
        win::KillTimer(GetHWND(), ImageSurfaceLogic::kDragTimer);
}

}  // namespace lectern
