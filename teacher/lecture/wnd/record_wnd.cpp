#include "lecture/record_wnd.h"

#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

CRecordWnd::CRecordWnd(LectureContext& lecture, ShellSettings settings)
    : CToolWnd({.swallow_space = true}), logic_(lecture, *this, settings) {}

const ui::BindingTable& CRecordWnd::Table() {
    using W = CRecordWnd;
    static const ui::BindingTable table =
        ToolWindowBindings<W>(kRecordWindowTitle, "lectern")
            .Bind(&W::tab_, "RecordTab")
            .OnClick("CloseBtn", [](W& w) { w.logic_.OnClose(); })
            .OnClick("MinBtn", [](W& w) { w.logic_.ToggleForm(); })
            .OnClick("MaxBtn", [](W& w) { w.logic_.ToggleForm(); })
            .OnClick("TimeBtn", [](W& w) { w.logic_.ToggleForm(); })
            .OnClick("StartBtn", [](W& w) { w.logic_.StartRecording(); })
            .OnClick("StopBtn", [](W& w) { w.logic_.StopRecording(1); })
            .OnMessage(kRecordReplyMessage, &W::OnReply);
    return table;
}
CREST_UI_REGISTER_WINDOW(CRecordWnd);

void CRecordWnd::OnReply(win::Message& m) {
    const std::string* text = m.Data<std::string>();
    logic_.OnRecordReply(text != nullptr ? *text : std::string());
}

void CRecordWnd::SelectPage(int page) { tab_->SelectItem(page); }

void CRecordWnd::ShowControl(const std::string& name, bool show) {
    if (ui::Control* c = FindControl(name)) c->SetVisible(show);
}

void CRecordWnd::EnableControl(const std::string& name, bool enable) {
    if (ui::Control* c = FindControl(name)) c->SetEnabled(enable);
}

void CRecordWnd::SetControlText(const std::string& name, const std::string& text) {
    if (ui::Control* c = FindControl(name)) c->SetText(text);
}

void CRecordWnd::SetControlAttribute(const std::string& name, const std::string& attribute,
                                     const std::string& value) {
    if (ui::Control* c = FindControl(name)) c->SetAttribute(attribute, value);
}

void CRecordWnd::Place(const Rect& rect) { CToolWnd::Place(rect, true, true); }

ui::HitArea CRecordWnd::HitTest(QPoint pt) {
    // The box is dragged by its top (the skin's caption); the badge stays.
    return draggable_ ? CToolWnd::HitTest(pt) : ui::HitArea::kClient;
}

void CRecordWnd::StartTimer(win::TimerId id, int ms) {
    win::SetTimer(GetHWND(), id, std::chrono::milliseconds(ms));
}

void CRecordWnd::StopTimer(win::TimerId id) { win::KillTimer(GetHWND(), id); }

}  // namespace lectern
