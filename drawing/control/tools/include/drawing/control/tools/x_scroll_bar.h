#pragma once
// The board's bitmap scroll bar: an 11-pixel bar painted from the module's
// PNG resources (a one-pixel track, a thumb with rounded caps, the hand
// cursor over it) that reports to its owner window with the scroll
// messages: WM_VSCROLL or WM_HSCROLL, wParam = position x 65536 + code.
// The thumb and position arithmetic is ScrollBarModel's; Qt's painting is
// the double buffer.

#include <QTimer>
#include <functional>

#include "drawing/board/board_host.h"
#include "drawing/board/scroll_bar_model.h"
#include "platform/ui/painted_widget.h"
#include "platform/win/types.h"

namespace crest::ink {

class CXScrollBar : public ui::PaintedWidget, public BoardScrollBar {
  public:
    // PNG resources (horizontal; vertical).
    static constexpr int kTrackH = 239, kTrackV = 245;
    static constexpr int kThumbStartH = 217, kThumbMiddleH = 218, kThumbEndH = 219;
    static constexpr int kThumbStartV = 220, kThumbMiddleV = 221, kThumbEndV = 222;
    static constexpr int kHoverTimerMs = 50;

    // A bar reporting to `owner` (0: nobody), horizontal unless `vertical`.
    CXScrollBar(bool vertical, win::Hwnd owner, QWidget* parent = nullptr);

    void SetOwner(win::Hwnd owner) { owner_ = owner; }
    // Who moves and shows it when the board places or shows it (the window
    // that hosts it); without, the widget itself.
    void SetPlacement(std::function<void(const QRect&)> place, std::function<void(bool)> show);
    const ScrollBarModel& Model() const { return model_; }
    bool ThumbHot() const { return thumbHot_; }

    // --- BoardScrollBar
    bool IsVisible() const override { return visible_; }
    void SetVisible(bool visible) override;
    void SetScrollRange(int min, int max, bool redraw) override;
    int GetScrollPos() const override { return model_.Pos(); }
    int SetScrollPos(int pos, bool redraw) override;
    int GetScrollMax() const override { return model_.Max(); }
    bool SetStep(int step) override { return model_.SetStep(step); }
    void UpdateThumb(int visible, int total) override;
    void LineUp() override;
    void LineDown() override;
    void Place(const Rect& r) override;
    int Thickness() const override { return ScrollBarModel::kThickness; }

  protected:
    void OnPaint(QPainter& p) override;
    void OnResize(QSize size) override;
    void OnMouse(const ui::MouseInput& e, QPoint screen) override;

  private:
    void Press(QPoint pt);
    void Move(QPoint pt);
    void Release(QPoint pt);
    void Leave();
    // The owner hears the position with `code`.
    void Send(int code);
    void OnHoverTimer();

    ScrollBarModel model_;
    win::Hwnd owner_;
    bool visible_ = true;
    bool thumbHot_ = false;
    bool nearHot_ = false;
    bool farHot_ = false;
    bool thumbDown_ = false;
    bool dragging_ = false;
    QTimer hover_;
    std::function<void(const QRect&)> place_;
    std::function<void(bool)> show_;
};

}  // namespace crest::ink
