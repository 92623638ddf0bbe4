#include "shell/image_surface.h"

namespace lectern {

void ImageSurfaceLogic::OnGestureZoom(bool begin, int d) {
    if (begin || d == 0) return;
    if (d >= 200)
        Step(0.3);
    else if (d >= 100)
        viewer_.ZoomIn(0.2);
    else if (d >= 1)
        Step(0.1);
    else if (d <= -200)
        Step(-0.3);
    else if (d <= -100)
        viewer_.ZoomOut(0.2);
    else
        Step(-0.1);
}

void ImageSurfaceLogic::Step(double delta) {
    const double zoom = viewer_.Zoom() + delta;
    if (zoom > viewer_.MaxZoom()) {
        viewer_.StoreZoom(viewer_.MaxZoom());
    } else if (zoom < viewer_.MinZoom()) {
        viewer_.StoreZoom(viewer_.MinZoom());
    } else {
        viewer_.StoreZoom(zoom);
        viewer_.ShowImage(false);
    }
}

void ImageSurfaceLogic::OnLButtonDown(QPoint pt, const crest::win::Rect& viewer_rect) {
    press_ = pt;
    dragging_ = true;
    drag_rect_ = viewer_rect;
}

std::optional<crest::win::Rect> ImageSurfaceLogic::OnMouseMove(QPoint pt) {
    if (!dragging_) return std::nullopt;
    // The layer moves with the window, so the offset falls back to about
    // nothing once the window has followed the pointer.
    drag_rect_.x += pt.x() - press_.x();
    drag_rect_.y += pt.y() - press_.y();
    return drag_rect_;
}

bool ImageSurfaceLogic::OnDragTimer(bool cursor_over_layer) {
    if (cursor_over_layer) return false;
    dragging_ = false;
    return true;
}

}  // namespace lectern
