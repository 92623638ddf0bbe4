/*
 * Shows a frozen copy of the screen and lets the user cut a region out of it. Mouse and key input
 * goes to sel_, and Apply turns the answer into a cursor plus a repaint, a capture or a close.
 * Painting has sel_ lay out its rectangles and then draws from them, so the selection state lives
 * in one place. The picture is taken in the constructor, before the window exists, which keeps the
 * dialog out of its own capture.
 */
#include "drawing/control/tools/screen_spy_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "drawing/board/qt_geometry.h"
#include "drawing/control/tools/painted_surface.h"
#include "platform/gfx/screen_source.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "skin/inkboard/ScreenSpyDlg.h"

namespace crest::ink {
namespace {

std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (className == PaintedSurface::kClassName) return std::make_unique<PaintedSurface>();
    return nullptr;
}

ui::CursorShape ShapeOf(SpyCursor c) {
    switch (c) {
        case SpyCursor::kSizeNwse:
            return ui::CursorShape::kSizeNwse;
        case SpyCursor::kSizeNs:
            return ui::CursorShape::kSizeNs;
        case SpyCursor::kSizeNesw:
            return ui::CursorShape::kSizeNesw;
        case SpyCursor::kSizeWe:
            return ui::CursorShape::kSizeWe;
        default:
            return ui::CursorShape::kSizeAll;
    }
}

QFont LabelFont() {
    QFont f;
    // The first installed family is used. The size is in pixels, so the text keeps its height
    // whatever the screen's DPI.
    f.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei"});
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    return f;
}

}  // namespace

const ui::BindingTable& CScreenSpyDlg::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CScreenSpyDlg>(kScreenSpyTitle, {"ScreenSpyDlg.xml"})
            .Folder("inkboard")
            .Controls(MakeControl)
            .Bind(&CScreenSpyDlg::surface_, crest::skin::inkboard::ScreenSpyDlg::screen);
    return table;
}
CREST_UI_REGISTER_WINDOW(CScreenSpyDlg);

CScreenSpyDlg::CScreenSpyDlg() : sel_(win::ScreenSize().width, win::ScreenSize().height) {
    m_imgShade.LoadFromResource(kShadePng);
    m_imgHandle.LoadFromResource(kHandlePng);
    m_imgButtons.LoadFromResource(kButtonsPng);
    const QImage screen = gfx::GrabScreen();
    // The frozen picture is exactly the screen's size; what the capture
    // lacks stays black.
    frozen_ = QImage(sel_.m_nScreenCx, sel_.m_nScreenCy, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without this fill a null or smaller grab would leave
    // garbage in the picture.
    frozen_.fill(Qt::black);
    QPainter p(&frozen_);
    if (!screen.isNull()) p.drawImage(QPoint(0, 0), screen);
}

CScreenSpyDlg::~CScreenSpyDlg() = default;

ui::CreateSpec CScreenSpyDlg::Spec(win::Hwnd owner) {
    const win::Size screen = win::ScreenSize();
    ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = kScreenSpyTitle;
    spec.options.rect = {0, 0, screen.width, screen.height};
    spec.options.topmost = true;
    return spec;
}

int CScreenSpyDlg::Run(win::Hwnd owner) {
    ui::Owned<CScreenSpyDlg> dlg;
    const int result = ui::ShowModal(dlg, Spec(owner));
    // Callers see just two values: a result such as 0 counts as a cancel.
    return result == kSpyOk ? kSpyOk : kSpyCancel;
}

void CScreenSpyDlg::InitWindow() {
    // surface_ must be bound by now, as it is used unchecked. The rectangle is ignored because
    // PaintScreen draws in screen coordinates from (0, 0).
    surface_->SetPainter([this](QPainter& p, const QRect&) { PaintScreen(p); });
    SetCursor(ui::CursorShape::kCross);
}

QImage CScreenSpyDlg::CaptureRect(const Rect& rect, bool fromFrozen) {
    // A backwards drag is accepted: left 300, top 200, right 100, bottom 50 becomes 200 x 150 at
    // (100, 50). The clamp then cuts what lies off the screen; on 1920 x 1080, 100 x 200 at (1900,
    // 1000) shrinks to 20 x 80.
    const Rect n = rect.Normalized();
    const QRect r = QRect(n.left, n.top, n.Width(), n.Height()) &
                    QRect(0, 0, sel_.m_nScreenCx, sel_.m_nScreenCy);
    if (r.isEmpty()) return QImage();
    // The live branch returns before the clipboard is touched.
    if (!fromFrozen) return gfx::GrabScreen().copy(r);
    QImage part = frozen_.copy(r);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(part);
    return part;
}

void CScreenSpyDlg::Apply(const SpyResult& r) {
    // Set on every answer, so the cross comes back as soon as an answer carries no cursor of its
    // own.
    SetCursor(r.setCursor ? ShapeOf(r.cursor) : ui::CursorShape::kCross);
    switch (r.action) {
        case SpyAction::kRepaint:
            Invalidate();
            break;
        case SpyAction::kCaptureOk:
            // The capture fills the clipboard before the dialog closes. An empty selection gives a
            // null image, and the dialog stays open.
            if (!CaptureRect(sel_.m_rcSel, true).isNull()) Close(kSpyOk);
            break;
        case SpyAction::kCancel:
            Close(kSpyCancel);
            break;
        case SpyAction::kNone:
            break;
    }
}

bool CScreenSpyDlg::OnMouse(const ui::MouseInput& e) {
    // The window starts at (0, 0) and covers the screen, so its positions serve as the screen
    // pixels sel_ works in.
    const QPoint pt = e.pos;
    switch (e.action) {
        case ui::MouseAction::kDown:
            if (e.button == ui::MouseButton::kLeft) Apply(sel_.OnLButtonDown(pt));
            if (e.button == ui::MouseButton::kRight) Apply(sel_.OnRButtonDown(pt));
            break;
        case ui::MouseAction::kMove:
            Apply(sel_.OnMouseMove(pt));
            break;
        case ui::MouseAction::kUp:
            if (e.button == ui::MouseButton::kLeft) Apply(sel_.OnLButtonUp(pt));
            break;
        case ui::MouseAction::kDoubleClick:
            if (e.button == ui::MouseButton::kLeft) Apply(sel_.OnLButtonDblClk(pt));
            break;
        default:
            break;
    }
    return true;
}

bool CScreenSpyDlg::OnKey(const ui::KeyInput& e) {
    if (!e.down) return false;
    // Enter does nothing; Escape discards the selection, or cancels without one.
    if (e.key == Qt::Key_Escape) Apply(sel_.OnCancel());
    return e.key == Qt::Key_Escape || e.key == Qt::Key_Return || e.key == Qt::Key_Enter;
}

void CScreenSpyDlg::Shade(QPainter& p, const QRect& area) const {
    if (area.isEmpty()) return;
    // The tile's top-left 8 x 8, stretched over the area.
    if (!m_imgShade.Draw(p, area.x(), area.y(), area.width(), area.height(), 0, 0, 8, 8))
        p.fillRect(area, QColor(0, 0, 0, 128));
}

void CScreenSpyDlg::PaintScreen(QPainter& p) {
    const int cx = sel_.m_nScreenCx, cy = sel_.m_nScreenCy;
    p.drawImage(QPoint(0, 0), frozen_);
    if (!sel_.HasVisibleSelection()) {
        Shade(p, QRect(0, 0, cx, cy));
        return;
    }
    // Must precede the reads of the label, button and handle rectangles below, which would
    // otherwise lag behind the selection.
    sel_.Layout();
    const QRect s = sel_.Shown();
    const int x = s.x(), y = s.y(), w = s.width(), h = s.height();
    // Four strips surround the selection without overlapping, since a translucent shade laid twice
    // would be darker. On 1920 x 1080 with 200 x 100 at (300, 150): above 1920 x 150, below 1920 x
    // 830 from y 250, left 300 x 100, right 1420 x 100 from x 500.
    Shade(p, QRect(0, 0, cx, y));
    Shade(p, QRect(0, y + h, cx, cy - y - h));
    Shade(p, QRect(0, y, x, h));
    Shade(p, QRect(x + w, y, cx - x - w, h));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one column and row more than the size given, so w - 1 keeps it
    // inside: x 300 with w 200 ends at column 499.
    p.drawRect(QRect(x, y, w - 1, h - 1));

    const QRect label = ToQRect(sel_.m_rcLabel);
    // The label may lie inside the selection, where the picture is not darkened, so it gets its
    // own shade behind the white text.
    Shade(p, label);
    p.setFont(LabelFont());
    p.setPen(Qt::white);
    const QString text = QString::fromStdString(sel_.LabelText());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(text, Qt::ElideRight, label.width()));

    // The strip holds the hovered look 26 pixels, one button height, below the normal one. OK
    // starts at column 130 and Cancel 51 further, at 181.
    const int okRow = sel_.m_nHover == ScreenSpySelection::kHoverOk ? 26 : 0;
    const int cancelRow = sel_.m_nHover == ScreenSpySelection::kHoverCancel ? 26 : 0;
    const auto& ok = sel_.m_rcOk;
    const auto& cancel = sel_.m_rcCancel;
    m_imgButtons.Draw(p, ok.left, ok.top, ScreenSpySelection::kButtonWidth,
                      ScreenSpySelection::kButtonHeight, 130, okRow);
    m_imgButtons.Draw(p, cancel.left, cancel.top, ScreenSpySelection::kButtonWidth,
                      ScreenSpySelection::kButtonHeight, 181, cancelRow);
    // Drawn last, so the marks lie on top of the outline.
    for (const Rect& handle : sel_.m_rcHandle) m_imgHandle.Draw(p, handle.left, handle.top);
}

}  // namespace crest::ink
