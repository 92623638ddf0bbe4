#pragma once
// The full-screen lecture screen "课堂讲解" (skin lectern/ClassWnd.xml): the
// window the console runs modally while the teacher lectures. It hosts the
// content viewers and owns the four tool windows that float above it; its
// logic is ClassWndLogic, which this window feeds with its messages (the
// page keys, the booth's two messages, the display change) and the
// console's calls (LectureScreen).

#include <array>
#include <string>

#include "console/lecture_screen.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/class_wnd_view.h"
#include "lecture/lecture_services.h"
#include "platform/ui/ui.h"

namespace lectern {

class CClassRightMiddleWnd;

class CClassWnd : public crest::ui::SkinnedWindow, public LectureScreen, private ClassWndView {
  public:
    CClassWnd(ConsoleOwner& console, LectureServices services);
    ~CClassWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // The lecture screen as its parts reach it.
    LectureContext& Context() { return logic_; }
    ClassWndLogic& Logic() { return logic_; }

    // LectureScreen
    void Run() override;
    crest::win::Hwnd Window() const override { return GetHWND(); }
    bool IsMinimised() const override { return logic_.IsMinimised(); }
    void ReturnToClass(const std::string& path) override { logic_.ReturnToClass(path); }
    void RaiseToolStrips() override { logic_.RaiseToolStrips(); }
    void LowerToolStrips() override { logic_.LowerToolStrips(); }
    void ExitClass(bool confirm) override { logic_.ExitClass(confirm); }
    void ActivatePresentation() override { logic_.ActivatePresentation(); }
    void UpdateResourceCount() override;
    void OpenBlackboard() override;
    void OpenBooth() override;
    void OpenTabletQRCode() override;
    void ResetQuestionButton() override;
    void OpenContentFile(const std::string& path, const std::string& name) override;
    void PauseVideo() override;
    bool HasPresentation() const override;
    void PreviousSlide() override { logic_.OnPageUp(); }
    void NextSlide() override { logic_.OnPageDown(); }
    bool HasVideo() const override;
    bool IsVideoPlaying() const override;
    bool VideoPlayingFlag() const override;
    void PlayOrPause() override;
    crest::win::Hwnd ContentViewerWindow() const override;

  private:
    void InitWindow() override { logic_.InitWindow(); }
    void OnDestroy() override { logic_.CloseToolWindows(); }
    ContentController* Screen() const;
    CClassRightMiddleWnd* RightBar() const;

    // ClassWndView
    void ShowLecture(bool show) override { ShowWindow(show); }
    void PlaceLecture(const Rect& rect) override;
    void CloseLecture() override { Close(1); }
    bool CreateToolWindow(ToolWindow which, crest::win::Hwnd owner, const Rect& rect) override;
    crest::win::Hwnd ToolWindowHandle(ToolWindow which) const override;
    void PlaceToolWindow(ToolWindow which, const Rect& rect, bool topmost, bool show) override;
    void ShowToolWindow(ToolWindow which, bool show) override;
    void CloseToolWindow(ToolWindow which) override;
    LowerRightStrip* LowerRight() override;
    bool FindClassLayout() override;
    bool FindEmptyTips() override;
    void SetClassLayoutColour(const std::string& colour) override;
    void SetEmptyTipsPos(Point pos) override;
    void ShowEmptyTips(bool show) override;

    LectureServices services_;
    ClassWndLogic logic_;
    crest::ui::Control* class_layout_ = nullptr;
    crest::ui::Control* empty_tips_ = nullptr;
    std::array<crest::win::Hwnd, 4> tools_{};
};

}  // namespace lectern
