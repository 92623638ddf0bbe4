#pragma once
// The region screenshot: a full-screen, topmost window over a frozen
// picture of the screen, in which the teacher drags out a region, adjusts it
// with eight grips or moves it, and then finishes (the region is saved in
// the caller's folder, put on the clipboard, and its path handed back) or
// saves it under a name chosen in a Save As dialog.

#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "kitbag/tools/screenshot_model.h"
#include "kitbag/tools/tool_window.h"

namespace kitbag::tools {

inline constexpr const char* kScreenshotWindowName = "ScreenshotsWnd";
inline constexpr crest::win::TimerId kSaveAsTimer = 1003;
inline constexpr crest::win::TimerId kFinishTimer = 1004;

class CScreenshotsWnd : public ToolWindow {
  public:
    CScreenshotsWnd();

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // The caller's folder; set before the window is created.
    void SetInputText(const std::string& folder) { input_ = folder; }
    // The saved file's path after a finish; empty otherwise.
    const std::string& OutputText() const { return output_; }
    void InitWindow() override;
    bool OnMouse(const crest::ui::MouseInput& e) override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    bool OnLButtonDblClk(QPoint pt) override;

    const ScreenshotModel& Model() const { return model_; }
    // The full-screen file written when the window was built.
    const std::string& FrozenFile() const { return frozenFile_; }

  private:
    void OnShown();
    void OnFinishTick();
    void OnSaveAsTick();
    void LayOut();
    void HideTools();
    void Finish();
    void SaveAs();
    QImage CaptureSelection() const;
    std::string NewPath() const;

    ScreenshotModel model_;
    std::string output_;
    std::string input_;
    std::string frozenFile_;
    QImage frozen_;
    crest::ui::Control* frame_ = nullptr;
    crest::ui::Control* toolBar_ = nullptr;
    bool ready_ = false;
};

}  // namespace kitbag::tools
