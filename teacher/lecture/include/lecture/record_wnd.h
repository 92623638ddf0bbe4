#pragma once
// The class recording panel (skin lectern/RecordWnd.xml) on the tool-window
// frame, with the Space key swallowed; its logic is RecordLogic. Titled
// "RecordWnd", it gets the recording server's reply as message 2067.

#include <memory>

#include "console/lecture_screen.h"
#include "lecture/record_logic.h"
#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CRecordWnd : public CToolWnd, private RecordView {
  public:
    CRecordWnd(LectureContext& lecture, ShellSettings settings);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    RecordLogic& Logic() { return logic_; }

  private:
    void InitWindow() override { logic_.Start(); }
    void OnTimer(crest::win::TimerId id) override { logic_.OnTimer(id); }
    void OnReply(crest::win::Message& m);

    // RecordView
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void SelectPage(int page) override;
    void ShowControl(RecordControl control, bool show) override;
    void EnableControl(RecordControl control, bool enable) override;
    void SetControlText(RecordControl control, const std::string& text) override;
    void SetControlAttribute(RecordControl control, const std::string& attribute,
                             const std::string& value) override;
    void Place(const Rect& rect) override;
    Rect WindowRect() const override { return GetRect(); }
    void Hide() override { ShowWindow(false); }
    void SetCaption(bool draggable) override { draggable_ = draggable; }
    crest::ui::HitArea HitTest(QPoint pt) override;
    void StartTimer(crest::win::TimerId id, int ms) override;
    void StopTimer(crest::win::TimerId id) override;
    void ClosePanel() override { Close(); }

    RecordLogic logic_;
    crest::ui::TabLayout* tab_ = nullptr;
    bool draggable_ = true;
};

// Opens the panel as the lecture screen shows it: the dimmer
// "RecordShadowWnd" owned by `owner` first (waited for, but not for ever),
// then the panel of `lecture` as the dimmer's child at `rect` (the lecture
// window's when the dimmer could not be made), shown. The console keeps the
// result (its m_pRecordWnd); null when the panel could not be made.
std::unique_ptr<RecordPanel> OpenRecordPanelWindow(LectureContext& lecture, crest::win::Hwnd owner,
                                                   const crest::win::Rect& rect);

}  // namespace lectern
