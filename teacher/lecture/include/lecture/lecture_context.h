#pragma once
// The lecture screen as its parts reach it: its tool windows, the content
// controller and its viewers. It gives the console, the services, the
// lecture window and the screen's shared operations. CClassWnd implements
// it through its logic (ClassWndLogic); the console reaches the same screen
// as a LectureScreen.
//
// UI thread only.

#include <string>

#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;
class ContentController;
struct LectureServices;

// The four tool windows that float over the lecture screen.
enum class ToolWindow { kLogo, kLowerLeft, kLowerRight, kRightBar };

class LectureContext {
  public:
    virtual ~LectureContext() = default;

    virtual ConsoleOwner& Console() = 0;
    virtual LectureServices& Services() = 0;
    // The lecture window (the viewers' parent); 0 before it is made.
    virtual crest::win::Hwnd Window() const = 0;
    // True while the lecture screen is minimised to the desktop.
    virtual bool IsMinimised() const = 0;
    // The content controller; null before the screen made it and after the
    // lecture ended.
    virtual ContentController* Screen() = 0;
    // A tool window's handle; 0 when it is not made (or gone).
    virtual crest::win::Hwnd ToolWindowHandle(ToolWindow which) const = 0;

    // The content area's background for a colour theme ("1" to "4"; any
    // other code changes nothing).
    virtual void ApplyTheme(const std::string& code) = 0;
    // The tool windows not topmost (so the board, the booth or a cast can
    // come in front), or topmost again.
    virtual void LowerToolStrips() = 0;
    virtual void RaiseToolStrips() = 0;
    // Brings a presentation's show window forward, when one exists.
    virtual void ActivatePresentation() = 0;
    // Mode 1 to the desktop with the desktop pen, mode 2 for the blackboard.
    virtual void MinimiseToDesktop(int mode) = 0;
    // Leaves the lecture, asking first when `confirm`.
    virtual void ExitClass(bool confirm) = 0;

    // The lower-right strip: its width and place for the material at
    // `path`, shown when `show`; the material count; a presentation's page
    // label.
    virtual void UpdateLowerRightLayout(const std::string& path, bool show) = 0;
    virtual void SetResourceCount(int count) = 0;
    virtual void SetPageLabel(const std::string& text) = 0;
    // The hint the lecture window shows while the lesson has no material.
    virtual void ShowEmptyTips(bool show) = 0;
};

}  // namespace lectern
