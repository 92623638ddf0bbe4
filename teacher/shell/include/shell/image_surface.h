#pragma once
// The input layer over a viewer's picture, apart from its window: a pinch
// changes the viewer's zoom in steps, dragging with the left button moves
// the viewer's window. The pinch's change is how much the distance between
// the two touch points grew since the last update, in pixels:
//
//   1 to 99      zoom + 0.1         -1 to -99      zoom - 0.1
//   100 to 199   ZoomIn(0.2)        -100 to -199   ZoomOut(0.2)
//   200 and more zoom + 0.3         -200 and less  zoom - 0.3
//
// A ±0.1 or ±0.3 step beyond the viewer's bounds holds the zoom at the
// bound without drawing the picture again; ZoomIn and ZoomOut keep their
// own bounds. A drag ends when the button goes up, the pointer leaves, or
// (the button released outside) the 10 ms timer finds the pointer elsewhere.

#include <QPoint>
#include <optional>

#include "platform/win/types.h"

namespace lectern {

// What the layer asks of the viewer under it.
class ZoomableViewer {
  public:
    virtual ~ZoomableViewer() = default;
    virtual double Zoom() const = 0;
    virtual double MinZoom() const = 0;
    virtual double MaxZoom() const = 0;
    // Stores the zoom without drawing.
    virtual void StoreZoom(double zoom) = 0;
    virtual void ZoomIn(double step) = 0;
    virtual void ZoomOut(double step) = 0;
    virtual void ShowImage(bool first) = 0;
    // The viewer's window, which a drag moves.
    virtual crest::win::Hwnd ViewerWindow() const = 0;
};

class ImageSurfaceLogic {
  public:
    static constexpr crest::win::TimerId kDragTimer = 1;
    static constexpr int kDragTimerMs = 10;

    explicit ImageSurfaceLogic(ZoomableViewer& viewer) : viewer_(viewer) {}

    // A pinch update with change `d`; the first update of a pinch and a
    // change of 0 do nothing.
    void OnGestureZoom(bool begin, int d);

    // The press at `pt` (layer coordinates) with the viewer's window at
    // `viewer_rect`: the drag starts, and the drag timer is to start.
    void OnLButtonDown(QPoint pt, const crest::win::Rect& viewer_rect);
    // Where the viewer's window goes for the pointer at `pt`; nothing when
    // no drag runs.
    std::optional<crest::win::Rect> OnMouseMove(QPoint pt);
    void OnLButtonUp() { dragging_ = false; }
    void OnMouseLeave() { dragging_ = false; }
    // The drag timer: true when it is to stop (the pointer is not over the layer).
    bool OnDragTimer(bool cursor_over_layer);

    bool IsDragging() const { return dragging_; }

  private:
    void Step(double delta);

    ZoomableViewer& viewer_;
    crest::win::Rect drag_rect_;
    QPoint press_;
    bool dragging_ = false;
};

}  // namespace lectern
