/*
 * Draws a scroll bar from cached pictures and passes mouse input to model_, which holds the range,
 * position and thumb geometry. The widget keeps the press and hover flags, repaints after changes
 * and reports moves to the owner window as scroll messages. The model is changed before Send is
 * called, because Send reads the new position from it.
 */
#include "drawing/control/tools/x_scroll_bar.h"

#include <QCursor>
#include <QPainter>

#include "drawing/board/board_messages.h"
#include "drawing/board/png_cache.h"
#include "platform/win/messaging.h"

namespace crest::ink {
namespace {

const QImage* Png(int id) { return GetCachedPngImage(GetPngCache(), id); }

// A picture repeated over an area (a texture brush).
void Tile(QPainter& p, const QRect& area, int id) {
    if (area.isEmpty()) return;
    // The pattern starts at the painter's brush origin, not at the area's corner, so its phase
    // depends on where the area lies.
    if (const QImage* img = Png(id); img != nullptr && !img->isNull())
        p.fillRect(area, QBrush(*img));
}

void At(QPainter& p, QPoint at, int id) {
    if (const QImage* img = Png(id)) p.drawImage(at, *img);
}

}  // namespace

CXScrollBar::CXScrollBar(bool vertical, win::Hwnd owner, QWidget* parent)
    : PaintedWidget(Kind::kChild, parent), model_(!vertical), owner_(owner) {
    // Without tracking, moves arrive only while a button is down and hovering would go unseen.
    setMouseTracking(true);
    hover_.setInterval(kHoverTimerMs);
    QObject::connect(&hover_, &QTimer::timeout, this, [this] { OnHoverTimer(); });
}

// Either function may be empty; Place or SetVisible then acts on the widget itself.
void CXScrollBar::SetPlacement(std::function<void(const QRect&)> place,
                               std::function<void(bool)> show) {
    place_ = std::move(place);
    show_ = std::move(show);
}

void CXScrollBar::SetVisible(bool visible) {
    visible_ = visible;
    if (show_)
        show_(visible);
    else
        QWidget::setVisible(visible);
}

void CXScrollBar::SetScrollRange(int min, int max, bool redraw) {
    model_.SetScrollRange(min, max);
    if (redraw) update();
}

int CXScrollBar::SetScrollPos(int pos, bool redraw) {
    const int previous = model_.SetScrollPos(pos);
    if (redraw) update();
    return previous;
}

void CXScrollBar::UpdateThumb(int visible, int total) {
    model_.UpdateThumb(visible, total);
    update();
}

void CXScrollBar::LineUp() {
    model_.LineUp();
    Send(kSbLineUp);
    update();
}

void CXScrollBar::LineDown() {
    model_.LineDown();
    Send(kSbLineDown);
    update();
}

void CXScrollBar::Place(const Rect& r) {
    const QRect at(r.left, r.top, r.Width(), r.Height());
    if (place_)
        place_(at);
    else
        setGeometry(at);
    // The model works in the bar's own coordinates, so its area starts at 0, 0 wherever the bar is
    // placed.
    model_.Layout(QRect(0, 0, at.width(), at.height()));
    update();
}

void CXScrollBar::Send(int code) {
    if (owner_ == 0) return;
    // The low 16 bits hold the code and the next 16 the position, so positions from 65536 up wrap:
    // 70000 arrives as 4464.
    const auto wparam = (static_cast<win::Wparam>(model_.Pos() & 0xFFFF) << 16) |
                        static_cast<win::Wparam>(code & 0xFFFF);
    win::SendMessage(owner_, model_.IsHorizontal() ? kWmHScroll : kWmVScroll, wparam, 0);
}

void CXScrollBar::OnResize(QSize size) { model_.Layout(QRect(QPoint(0, 0), size)); }

void CXScrollBar::OnPaint(QPainter& p) {
    p.fillRect(rect(), Qt::white);
    const bool h = model_.IsHorizontal();
    Tile(p, model_.TrackRect(), h ? kTrackH : kTrackV);
    Tile(p, model_.PlayedRect(), h ? kTrackH : kTrackV);
    const QRect thumb = model_.ThumbRect();
    if (thumb.isEmpty()) return;
    // Caps at both ends, the middle picture repeated between them.
    const int cap = 6;
    // A thumb at 10 that is 40 wide has its start cap at 10, the middle from 16 to 43 and the end
    // cap at 44. QRect's right() is the last pixel, hence the + 1. Under 12 pixels the middle is
    // empty and the caps overlap.
    if (h) {
        At(p, thumb.topLeft(), kThumbStartH);
        Tile(p,
             QRect(thumb.left() + cap, thumb.top(), std::max(0, thumb.width() - 2 * cap),
                   thumb.height()),
             kThumbMiddleH);
        At(p, QPoint(thumb.right() + 1 - cap, thumb.top()), kThumbEndH);
    } else {
        At(p, thumb.topLeft(), kThumbStartV);
        Tile(p,
             QRect(thumb.left(), thumb.top() + cap, thumb.width(),
                   std::max(0, thumb.height() - 2 * cap)),
             kThumbMiddleV);
        At(p, QPoint(thumb.left(), thumb.bottom() + 1 - cap), kThumbEndV);
    }
}

void CXScrollBar::OnMouse(const ui::MouseInput& e, QPoint) {
    switch (e.action) {
        case ui::MouseAction::kDown:
            if (e.button == ui::MouseButton::kLeft) Press(e.pos);
            return;
        case ui::MouseAction::kMove:
            Move(e.pos);
            return;
        case ui::MouseAction::kUp:
            if (e.button == ui::MouseButton::kLeft) Release(e.pos);
            return;
        case ui::MouseAction::kLeave:
            Leave();
            return;
        default:
            return;
    }
}

void CXScrollBar::Press(QPoint pt) {
    // Pressing the thumb just arms a drag; nothing moves or is sent until Move.
    if (model_.OnThumb(pt)) {
        thumbDown_ = true;
        return;
    }
    // A click on the track centres the thumb there.
    model_.CentreThumbOn(model_.Along(pt));
    update();
    Send(kSbThumbTrack);
}

void CXScrollBar::Move(QPoint pt) {
    const bool wasHot = thumbHot_;
    thumbHot_ = model_.OnThumb(pt);
    // A drag goes on with the pointer off the thumb, whose centre is put at the pointer wherever
    // it was gripped.
    if (thumbDown_) {
        dragging_ = true;
        model_.CentreThumbOn(model_.Along(pt));
        Send(kSbThumbTrack);
    } else {
        nearHot_ = farHot_ = rect().contains(pt);
    }
    setCursor(thumbHot_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
    // The timer catches a pointer that leaves the thumb without a further move event; it runs
    // until OnHoverTimer finds the pointer elsewhere.
    if (thumbHot_ != wasHot) hover_.start();
}

void CXScrollBar::Release(QPoint pt) {
    // Placed before the hit test, so that the test sees where the thumb ends up. No message is
    // sent here, as Press and Move send theirs.
    model_.PlaceThumb();
    if (model_.OnThumb(pt)) {
        thumbHot_ = true;
        setCursor(Qt::PointingHandCursor);
        update();
        hover_.start();
    }
    thumbDown_ = dragging_ = false;
}

void CXScrollBar::OnHoverTimer() {
    if (model_.OnThumb(mapFromGlobal(QCursor::pos()))) return;
    thumbHot_ = false;
    hover_.stop();
    setCursor(Qt::ArrowCursor);
    update();
}

// thumbDown_ is left as it is, so a drag survives the pointer leaving the bar.
void CXScrollBar::Leave() {
    thumbHot_ = nearHot_ = farHot_ = false;
    update();
}

}  // namespace crest::ink
