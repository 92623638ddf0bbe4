#include "quillpad/windows/normal_wnd.h"

#include <glog/logging.h>

#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "quillpad/screenshot.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/touch_feedback.h"
#include "quillpad/windows/eraser_wnd.h"
#include "quillpad/windows/normal_epen_wnd.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace {

QSize ScreenQSize() {
    const win::Size s = win::ScreenSize();
    return QSize(s.width, s.height);
}

// The pen bar's size as placed, and its distance above the screen's bottom.
constexpr int kPenBarWidth = 370, kPenBarHeight = 64, kPenBarLift = 120;
constexpr int kEraserSide = 2 * kEraserReach;

}  // namespace

NormalWnd::NormalWnd(bool penBarMode)
    : penBarMode_(penBarMode), canvas_(ScreenQSize()), pad_(canvas_, *this), paint_(canvas_) {}

const ui::BindingTable& NormalWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalWnd>(kDrawingWindowTitle, {"sketch.xml"})
            .Folder(kSkinFolder)
            .OnMessage(WM_SKETCH_SELECT_MSG, &NormalWnd::OnSelectMsg)
            .OnMessage(WM_SKETCH_DRAW_MSG, &NormalWnd::OnDrawMsg)
            .OnMessage(WM_SKETCH_SET_PEN_MSG, &NormalWnd::OnSetPenMsg)
            .OnMessage(WM_SKETCH_ERASER_MSG, &NormalWnd::OnEraserMsg)
            .OnMessage(WM_SKETCH_CLEAR_MSG, &NormalWnd::OnClearMsg)
            .OnMessage(WM_SKETCH_RECALL_MSG, &NormalWnd::OnRecallMsg)
            .OnMessage(WM_SKETCH_RECOVER_MSG, &NormalWnd::OnRecoverMsg)
            .OnMessage(WM_SKETCH_SCREENSHOT_MSG, &NormalWnd::OnScreenShotMsg)
            .OnMessage(WM_SKETCH_FLUORESCENT_MSG, &NormalWnd::OnFluorescentMsg)
            .OnMessage(WM_SKETCH_SHAPE_MSG, &NormalWnd::OnShapeMsg)
            .OnMessage(win::kWmClose, &NormalWnd::OnCloseMsg);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalWnd);

ui::CreateSpec NormalWnd::Placement(win::Hwnd owner) {
    const win::Size screen = win::ScreenSize();
    ui::CreateSpec spec{owner, kDrawingWindowTitle, {}};
    spec.options.rect = {0, 0, screen.width, screen.height};
    spec.options.visible = true;
    spec.options.tool = true;
    return spec;
}

win::Hwnd NormalWnd::CreateOver(win::Hwnd owner) {
    const ui::CreateSpec spec = Placement(owner);
    return Create(spec.owner, spec.title, spec.options);
}

void NormalWnd::InitWindow() {
    paint_.CreateOver(GetHWND());
    if (penBarMode_) {
        const win::Size s = win::ScreenSize();
        penBar_ = ui::Open<NormalEpenWnd>(
            {GetHWND(), kPenBarTitle,
             PopupOptions({(s.width - kPenBarWidth) / 2, s.height - kPenBarLift, kPenBarWidth,
                           kPenBarHeight},
                          true)});
    }
    ApplyTouchFeedbackOff(GetHWND());
    // The window layer delivers touch contacts to every window.
    pad_.Start(penBarMode_, true);
}

bool NormalWnd::OnLButtonDown(QPoint pt) {
    pad_.OnMouseDown(pt);
    return true;
}

bool NormalWnd::OnLButtonUp(QPoint pt) {
    pad_.OnMouseUp(pt);
    return true;
}

bool NormalWnd::OnMouseMove(QPoint pt) {
    pad_.OnMouseMove(pt);
    return true;
}

void NormalWnd::OnTouch(const ui::TouchEventInfo& e) {
    std::vector<TouchContact> contacts;
    for (const ui::TouchPoint& p : e.points) {
        if (p.state == ui::TouchPoint::kStationary) continue;
        const TouchContact::Action a = p.state == ui::TouchPoint::kPressed    ? TouchContact::kDown
                                       : p.state == ui::TouchPoint::kReleased ? TouchContact::kUp
                                                                              : TouchContact::kMove;
        contacts.push_back({p.id, p.pos, a});
    }
    pad_.OnTouch(contacts);
}

win::Lresult NormalWnd::OnSelectMsg() {
    pad_.Select();
    return 1;
}

win::Lresult NormalWnd::OnDrawMsg() {
    pad_.Draw();
    return 1;
}

win::Lresult NormalWnd::OnSetPenMsg(win::Message& m) {
    const PenPayload* pen = m.Data<PenPayload>();
    if (pen == nullptr) return 0;
    pad_.SetPen((*pen)[0], (*pen)[1], (*pen)[2], (*pen)[3]);
    return 1;  // the layer frees the payload
}

win::Lresult NormalWnd::OnEraserMsg() {
    pad_.Eraser();
    return 1;
}

win::Lresult NormalWnd::OnClearMsg() {
    pad_.Clear();
    return 1;
}

win::Lresult NormalWnd::OnRecallMsg() { return pad_.Recall() ? 1 : 0; }

win::Lresult NormalWnd::OnRecoverMsg() { return pad_.Recover() ? 1 : 0; }

win::Lresult NormalWnd::OnScreenShotMsg() {
    std::string why;
    if (!pad_.ScreenShot(kScreenShotFile, &why))
        LOG(WARNING) << "sketchpad screenshot not written: " << why;
    return 1;
}

win::Lresult NormalWnd::OnFluorescentMsg(win::Message& m) {
    pad_.Fluorescent(m.lparam != 0);
    return 1;
}

win::Lresult NormalWnd::OnShapeMsg(win::Message& m) {
    const std::string* shape = m.Data<std::string>();
    if (shape == nullptr) return 0;
    pad_.SetShape(*shape);
    return 1;
}

win::Lresult NormalWnd::OnCloseMsg(win::Message& m) {
    if (penBar_ != 0) win::PostMessage(penBar_, win::kWmClose);
    if (paint_.GetHWND() != 0) win::SendMessage(paint_.GetHWND(), win::kWmClose);
    return win::DefWindowProc(m);
}

void NormalWnd::SetInputPassThrough(bool through) { SetLayeredAlpha(through ? 0 : 1); }

void NormalWnd::CaptureMouse(bool capture) {
    if (capture)
        SetCapture();
    else
        ReleaseCapture();
}

void NormalWnd::DismissPopups() {
    // Only the pen bar opens them.
    if (auto* bar = ui::FromHandle<NormalEpenWnd>(penBar_)) bar->DismissPopups();
}

void NormalWnd::CreateEraserCursor() {
    eraser_ = ui::Open<EraserWnd>(
        {GetHWND(), kEraserCursorTitle,
         PopupOptions({kEraserReach, kEraserReach, kEraserSide, kEraserSide}, false)});
}

void NormalWnd::PlaceEraserCursor(QPoint centre, bool shown) {
    if (eraser_ == 0 || !win::IsWindow(eraser_)) return;
    win::MoveWindow(
        eraser_, {centre.x() - kEraserReach, centre.y() - kEraserReach, kEraserSide, kEraserSide});
    win::ShowWindow(eraser_, shown);
}

void NormalWnd::PresentCanvas() { paint_.Present(); }

}  // namespace quillpad
