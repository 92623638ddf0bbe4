/*
 * Puts a viewer under a real skinned window while the lecture's state stays in a ClassWndLogic.
 * ParentedLecture answers Window() with the given handle and forwards the other calls to the
 * logic. The parent therefore has to be created before the context is built, and the logic must
 * live as long as the context is in use.
 */
#pragma once
// Test support for the viewers' windows: a skinned window that stands for
// the lecture window (the viewers' parent), and the lecture screen's logic
// with that window as its own.

#include "lecture/class_wnd_logic.h"
#include "platform/ui/ui.h"

namespace lectern::testing {

class LectureParent : public crest::ui::SkinnedWindow {
  public:
    static const crest::ui::BindingTable& Table() {
        // Built on the first call and kept until the program ends, so the pointer GetBindings
        // returns stays valid for every window of this class.
        static const crest::ui::BindingTable table =
            crest::ui::Bindings<LectureParent>("LectureParent", {"ClassWnd.xml"}).Folder("lectern");
        return table;
    }
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

// ClassWndLogic whose window is `window`.
class ParentedLecture : public LectureContext {
  public:
    // The handle is copied once: a parent created or replaced later is not seen.
    ParentedLecture(ClassWndLogic& logic, crest::win::Hwnd window)
        : logic_(logic), window_(window) {}
    ConsoleOwner& Console() override { return logic_.Console(); }
    LectureServices& Services() override { return logic_.Services(); }
    // The logic's own window, which belongs to its view, is left aside here.
    crest::win::Hwnd Window() const override { return window_; }
    bool IsMinimised() const override { return logic_.IsMinimised(); }
    ContentController* Screen() override { return logic_.Screen(); }
    // Tool windows still come from the logic's view, so they are not children of the parent
    // window.
    crest::win::Hwnd ToolWindowHandle(ToolWindow which) const override {
        return logic_.ToolWindowHandle(which);
    }
    void ApplyTheme(const std::string& code) override { logic_.ApplyTheme(code); }
    void LowerToolStrips() override { logic_.LowerToolStrips(); }
    void RaiseToolStrips() override { logic_.RaiseToolStrips(); }
    void ActivatePresentation() override { logic_.ActivatePresentation(); }
    // Reaches the logic itself, so minimising through either object shows in IsMinimised of both.
    void MinimiseToDesktop(int mode) override { logic_.MinimiseToDesktop(mode); }
    void ExitClass(bool confirm) override { logic_.ExitClass(confirm); }
    void UpdateLowerRightLayout(const std::string& path, bool show) override {
        logic_.UpdateLowerRightLayout(path, show);
    }
    void SetResourceCount(int count) override { logic_.SetResourceCount(count); }
    void SetPageLabel(const std::string& text) override { logic_.SetPageLabel(text); }
    void ShowEmptyTips(bool show) override { logic_.ShowEmptyTips(show); }

  private:
    ClassWndLogic& logic_;
    crest::win::Hwnd window_;
};

}  // namespace lectern::testing
