#pragma once
// The lecture screen's logic: its start (InitWindow), the video booth's
// hand-off, the display change, going to the desktop and coming back, the
// exit, raising and lowering the tool strips and the colour theme. It is
// the LectureContext its parts reach; the window (CClassWnd) forwards
// messages and the console's calls to it and applies what it asks through
// ClassWndView.
//
// W and H are the program's screen size (g_nScreenWidth, g_nScreenHeight).
// The lesson's materials are the console's (ClassroomState::m_vecMaterials).
// UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "comm/file_item.h"
#include "lecture/class_wnd_view.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_services.h"

namespace lectern {

class ClassWndLogic : public LectureContext {
  public:
    ClassWndLogic(ConsoleOwner& console, LectureServices& services, ClassWndView& view);
    ~ClassWndLogic() override;

    // Builds the lecture screen: the class module's pen layer, the tool
    // windows, the theme, the empty hint, the content controller with the
    // first material, then shows the tool windows and the pen layer.
    void InitWindow();
    // The booth saved pictures (3081): adds them as materials.
    void ShowBoothImages();
    // The booth closed (3082).
    void OnBoothClosed();
    // The screen size changed: every window to its place for the new size.
    void OnDoridedChange();
    // Shows the lecture screen again; a non-empty `path` names a picture
    // that is added to the lesson and opened.
    void ReturnToClass(const std::string& path);
    // The page keys (2035, 2036): the presentation's previous or next slide.
    void OnPageUp();
    void OnPageDown();
    // Closes the tool windows that are still open (the window goes).
    void CloseToolWindows();
    // The lesson's material count now.
    int MaterialCount() const;

    // LectureContext
    ConsoleOwner& Console() override { return console_; }
    LectureServices& Services() override { return services_; }
    crest::win::Hwnd Window() const override { return view_.Window(); }
    bool IsMinimised() const override { return minimised_; }
    ContentController* Screen() override { return screen_.get(); }
    crest::win::Hwnd ToolWindowHandle(ToolWindow which) const override;
    void ApplyTheme(const std::string& code) override;
    void LowerToolStrips() override;
    void RaiseToolStrips() override;
    void ActivatePresentation() override;
    void MinimiseToDesktop(int mode) override;
    void ExitClass(bool confirm) override;
    void UpdateLowerRightLayout(const std::string& path, bool show) override;
    void SetResourceCount(int count) override;
    void SetPageLabel(const std::string& text) override;
    void ShowEmptyTips(bool show) override;

  private:
    // The four tool windows at their places for the current material.
    void PlaceToolWindows(bool topmost, const Rect& logo);
    void ShowToolWindows(bool show);
    void PauseVideoIfPlaying();
    std::string PcFolder() const;

    ConsoleOwner& console_;
    LectureServices& services_;
    ClassWndView& view_;
    std::unique_ptr<ContentController> screen_;
    bool minimised_ = false;
    bool class_layout_found_ = false;
    bool empty_tips_found_ = false;
    bool exited_ = false;
};

}  // namespace lectern
