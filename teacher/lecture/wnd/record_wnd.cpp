#include "lecture/record_wnd.h"

#include <glog/logging.h>

#include "lecture/lecture_context.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/shadow_wnd.h"
#include "skin/lectern/RecordWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::lectern::RecordWnd;

namespace {

constexpr const char* kRecordShadowTitle = "RecordShadowWnd";

// The recording panel the console holds: its window, which closes itself
// when the recording ends.
class RecordPanelWindow : public RecordPanel {
  public:
    explicit RecordPanelWindow(win::Hwnd hwnd) : hwnd_(hwnd) {}
    // Becomes 0 once the panel has closed, so the console can tell from it whether there is still
    // a window.
    win::Hwnd Window() const override { return Panel() != nullptr ? hwnd_ : 0; }
    bool IsRecording() const override {
        return Panel() != nullptr && Panel()->Logic().IsRecording();
    }
    bool IsCompact() const override { return Panel() != nullptr && Panel()->Logic().IsSmallForm(); }
    // The logic can only flip the form, so the present form is compared first: asking for the
    // compact form twice flips it once.
    void SetCompact(bool compact) override {
        if (CRecordWnd* panel = Panel();
            panel != nullptr && panel->Logic().IsSmallForm() != compact)
            panel->Logic().ToggleForm();
    }
    void StartRecording() override {
        if (CRecordWnd* panel = Panel()) panel->Logic().StartRecording();
    }
    void StopRecording(int reason) override {
        // A stop is passed on only while a recording runs, so a late or repeated call has no
        // effect.
        if (CRecordWnd* panel = Panel(); panel != nullptr && panel->Logic().IsRecording())
            panel->Logic().StopRecording(reason);
    }

  private:
    // Looked up by handle on each call and not kept as a pointer, since the window can close while
    // the console still holds this object. With the panel gone, queries answer 0 or false and
    // commands do nothing.
    CRecordWnd* Panel() const { return ui::FromHandle<CRecordWnd>(hwnd_); }
    win::Hwnd hwnd_;
};

// The skin's name of each control the logic names (a value left out does
// not build).
const char* SkinName(RecordControl control) {
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
    switch (control) {
        case RecordControl::RecordVLayout:
            return skin::RecordVLayout.name;
        case RecordControl::ImageLab:
            return skin::ImageLab.name;
        case RecordControl::ImageLab2:
            return skin::ImageLab2.name;
        case RecordControl::TitleLab:
            return skin::TitleLab.name;
        case RecordControl::MinBtn:
            return skin::MinBtn.name;
        case RecordControl::CloseBtn:
            return skin::CloseBtn.name;
        case RecordControl::TimeLab:
            return skin::TimeLab.name;
        case RecordControl::StartBtn:
            return skin::StartBtn.name;
        case RecordControl::StopBtn:
            return skin::StopBtn.name;
        case RecordControl::TimeBtn:
            return skin::TimeBtn.name;
        case RecordControl::MaxBtn:
            return skin::MaxBtn.name;
    }
#pragma GCC diagnostic pop
    return "";
}

}  // namespace

std::unique_ptr<RecordPanel> OpenRecordPanelWindow(LectureContext& lecture, win::Hwnd owner,
                                                   const win::Rect& rect) {
    // The shadow comes first because the panel is opened with it as parent. If it does not turn
    // up, the lecture window is used instead.
    ShowShadowWindow(owner, kRecordShadowTitle);
    win::Hwnd parent = WaitForShadowWindow(kRecordShadowTitle);
    if (parent == 0) parent = lecture.Window();
    const win::Hwnd hwnd =
        OpenToolWindow<CRecordWnd>(parent, rect, true, lecture, LoadShellSettings());
    auto* panel = ui::FromHandle<CRecordWnd>(hwnd);
    if (panel == nullptr) {
        LOG(ERROR) << "录播面板创建失败！";
        // Without a panel the shadow opened above would be left on screen alone, so it is closed
        // before null is returned.
        CloseWindowByName(kRecordShadowTitle);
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
            .Bind(&W::tab_, skin::RecordTab)
            .OnClick(skin::CloseBtn, [](W& w) { w.logic_.OnClose(); })
            .OnClick(skin::MinBtn, [](W& w) { w.logic_.ToggleForm(); })
            .OnClick(skin::MaxBtn, [](W& w) { w.logic_.ToggleForm(); })
            .OnClick(skin::TimeBtn, [](W& w) { w.logic_.ToggleForm(); })
            .OnClick(skin::StartBtn, [](W& w) { w.logic_.StartRecording(); })
            .OnClick(skin::StopBtn, [](W& w) { w.logic_.StopRecording(1); })
            .OnMessage(kRecordReplyMessage, &W::OnReply);
    return table;
}
CREST_UI_REGISTER_WINDOW(CRecordWnd);

void CRecordWnd::OnReply(win::Message& m) {
    const std::string* text = m.Data<std::string>();
    // A reply without text still reaches the logic, as an empty string, so it learns of the reply
    // and needs no null test.
    logic_.OnRecordReply(text != nullptr ? *text : std::string());
}

void CRecordWnd::SelectPage(int page) { tab_->SelectItem(page); }

void CRecordWnd::ShowControl(RecordControl control, bool show) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetVisible(show);
}

void CRecordWnd::EnableControl(RecordControl control, bool enable) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetEnabled(enable);
}

void CRecordWnd::SetControlText(RecordControl control, const std::string& text) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetText(text);
}

void CRecordWnd::SetControlAttribute(RecordControl control, const std::string& attribute,
                                     const std::string& value) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetAttribute(attribute, value);
}

void CRecordWnd::Place(const Rect& rect) { CToolWnd::Place(rect, true, true); }

// When dragging is off, every point counts as client area, so Windows finds no caption to move the
// window by.
ui::HitArea CRecordWnd::HitTest(QPoint pt) {
    // The box is dragged by its top (the skin's caption); the badge stays.
    return draggable_ ? CToolWnd::HitTest(pt) : ui::HitArea::kClient;
}

void CRecordWnd::StartTimer(win::TimerId id, int ms) {
    win::SetTimer(GetHWND(), id, std::chrono::milliseconds(ms));
}

void CRecordWnd::StopTimer(win::TimerId id) { win::KillTimer(GetHWND(), id); }

}  // namespace lectern
