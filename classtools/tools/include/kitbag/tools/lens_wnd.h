#pragma once
// The magnifier's lens: a frameless topmost pop-up over the magnifier (first
// in the middle of `owner`, screen coordinates) that keeps a
// snapshot of the screen taken when it was built and stretches the middle
// part of what lay under itself over its whole area. Mouse input on it goes
// on to the magnifier, as if the magnifier had been pressed there.

#include <QImage>
#include <functional>

#include "kitbag/tools/turn_geometry.h"
#include "platform/ui/painted_widget.h"
#include "platform/win/types.h"

namespace kitbag::tools {

class LensWnd : public crest::ui::PaintedWidget {
  public:
    // What the lens hands on: the kind (0 press, 1 move, 2 release) and the
    // point in screen coordinates.
    using MouseSink = std::function<void(int kind, QPoint screenPt)>;

    LensWnd(const crest::win::Rect& owner, int zoom, MouseSink sink);

    // Takes the snapshot with `grab`, with the lens itself hidden meanwhile,
    // then shows the lens.
    void TakeSnapshot(const std::function<QImage()>& grab);
    const QImage& Snapshot() const { return snapshot_; }
    int Zoom() const { return zoom_; }
    // Moves and sizes the lens in screen coordinates and repaints it.
    void Place(const Box& box);
    Box Placement() const;
    // What the lens shows now.
    QImage Render() const;

  protected:
    void OnPaint(QPainter& p) override { Draw(p); }
    void OnMouse(const crest::ui::MouseInput& e, QPoint screen) override;

  private:
    void Draw(QPainter& p) const;

    QImage snapshot_;
    int zoom_;
    MouseSink sink_;
    Box placement_;
};

}  // namespace kitbag::tools
