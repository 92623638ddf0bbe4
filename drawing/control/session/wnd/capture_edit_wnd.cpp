/*
 * Defines the control's own window, whose single bound view is filled by a painter with a framed
 * white box and the control's text. Table() ties the window class to its layout and lets
 * MakeControl build the custom control that the layout names; InitWindow then gives the bound view
 * its painter, so view_ has to be set by that time.
 */
#include "drawing/control/session/capture_edit_wnd.h"

#include <QFontMetrics>
#include <QPainter>

#include "drawing/control/capture_identity.h"
#include "drawing/control/tools/painted_surface.h"
#include "skin/inkboard/CaptureEdit.h"

namespace crest::ink {
namespace {

// Makes the one custom control this window knows. A null result tells the caller that the name is
// not handled here.
std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (className == PaintedSurface::kClassName) return std::make_unique<PaintedSurface>();
    return nullptr;
}

}  // namespace

const ui::BindingTable& CaptureEditWnd::Table() {
    // Built on the first call and shared by every window of this class after that.
    static const ui::BindingTable table =
        ui::Bindings<CaptureEditWnd>(kCaptureEditWindowClass, {"CaptureEdit.xml"})
            .Folder("inkboard")
            .Controls(MakeControl)
            .Bind(&CaptureEditWnd::view_, crest::skin::inkboard::CaptureEdit::view);
    return table;
}
CREST_UI_REGISTER_WINDOW(CaptureEditWnd);

void CaptureEditWnd::InitWindow() {
    // The lambda captures nothing, so the painter holds no pointer back to the window.
    view_->SetPainter([](QPainter& p, const QRect& where) { Draw(p, where); });
}

void CaptureEditWnd::Draw(QPainter& p, const QRect& bounds) {
    // Paired with restore() at the end, so the clip, pen and brush set here do not leak into later
    // painting.
    p.save();
    p.setClipRect(bounds);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height. For bounds of 100 by 50 the rectangle is 99 by 49, and the frame's right and bottom
    // edges stay inside the clip.
    p.drawRect(bounds.adjusted(0, 0, -1, -1));
    // Centred on the rectangle's centre with its baseline there.
    const QString text = QString::fromUtf8(kCaptureEditWindowText);
    const QFontMetrics metrics(p.font());
    const QPoint centre = bounds.center();
    // Half the text's width is taken off the centre: a text 60 wide around x = 100 starts at 70.
    p.drawText(QPoint(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y()), text);
    p.restore();
}

}  // namespace crest::ink
