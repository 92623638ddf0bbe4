#include "lecture/record_wnd.h"

#include <glog/logging.h>

#include "common/titles/window_titles.h"
#include "lecture/lecture_context.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/shadow_wnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

namespace {

// The recording panel the console holds: its window, which closes itself
// when the recording ends.
class RecordPanelWindow : public RecordPanel {
  public:
    explicit RecordPanelWindow(win::Hwnd hwnd) : hwnd_(hwnd) {}
    win::Hwnd Window() const override { return Panel() != nullptr ? hwnd_ : 0; }
    bool IsRecording() const override {
        return Panel() != nullptr && Panel()->Logic().IsRecording();
    }
    bool IsCompact() const override { return Panel() != nullptr && Panel()->Logic().IsSmallForm(); }
    void SetCompact(bool compact) override {
        if (CRecordWnd* panel = Panel();
            panel != nullptr && panel->Logic().IsSmallForm() != compact)
            panel->Logic().ToggleForm();
    }
    void StartRecording() override {
        if (CRecordWnd* panel = Panel()) panel->Logic().StartRecording();
    }
    void StopRecording(int reason) override {
        if (CRecordWnd* panel = Panel(); panel != nullptr && panel->Logic().IsRecording())
            panel->Logic().StopRecording(reason);
    }

  private:
    CRecordWnd* Panel() const { return ui::FromHandle<CRecordWnd>(hwnd_); }
    win::Hwnd hwnd_;
};

}  // namespace

std::unique_ptr<RecordPanel> OpenRecordPanelWindow(LectureContext& lecture, win::Hwnd owner,
                                                   const win::Rect& rect) {
    ShowShadowWindow(owner, crest::titles::kRecordShadow);
    win::Hwnd parent = WaitForShadowWindow(crest::titles::kRecordShadow);
    if (parent == 0) parent = lecture.Window();
    const win::Hwnd hwnd =
        OpenToolWindow<CRecordWnd>(parent, rect, true, lecture, LoadShellSettings());
    auto* panel = ui::FromHandle<CRecordWnd>(hwnd);
    if (panel == nullptr) {
        LOG(ERROR) << "录播面板创建失败！";
        CloseWindowByName(crest::titles::kRecordShadow);
        return nullptr;
    }
    panel->ShowWindow(true);
    return std::make_unique<RecordPanelWindow>(hwnd);
}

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
