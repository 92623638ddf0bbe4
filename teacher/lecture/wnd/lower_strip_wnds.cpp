#include "lecture/lower_strip_wnds.h"

#include "lecture/switch_res_wnd.h"
#include "platform/win/window.h"
#include "skin/lectern/ClassLowerLeftWnd.h"
#include "skin/lectern/ClassLowerRightWnd.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace left = crest::skin::lectern::ClassLowerLeftWnd;
namespace right = crest::skin::lectern::ClassLowerRightWnd;

// The right skin's name of each control the logic names (a value left out
// does not build).
const char* SkinName(LowerRightControl control) {
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
    switch (control) {
        case LowerRightControl::HLayout:
            return right::HLayout.name;
        case LowerRightControl::AddResBtn:
            return right::AddResBtn.name;
        case LowerRightControl::ResNumBtn:
            return right::ResNumBtn.name;
        case LowerRightControl::PageBtn:
            return right::PageBtn.name;
        case LowerRightControl::SwitchResBtn:
            return right::SwitchResBtn.name;
    }
#pragma GCC diagnostic pop
    return "";
}

}  // namespace

CClassLowerLeftWnd::CClassLowerLeftWnd(LectureContext& lecture)
    : CToolWnd({.swallow_space = true}), logic_(lecture) {}

const ui::BindingTable& CClassLowerLeftWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CClassLowerLeftWnd>("ClassLowerLeftWnd", "lectern")
            .OnClick(left::MainWndBtn, [](CClassLowerLeftWnd& w) { w.logic_.OnMainWnd(); })
            .OnClick(left::DesktopBtn, [](CClassLowerLeftWnd& w) { w.logic_.OnDesktop(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLowerLeftWnd);

CClassLowerRightWnd::CClassLowerRightWnd(LectureContext& lecture)
    : CToolWnd({.swallow_space = true}), lecture_(lecture), logic_(lecture, *this) {}

const ui::BindingTable& CClassLowerRightWnd::Table() {
    using W = CClassLowerRightWnd;
    static const ui::BindingTable table =
        ToolWindowBindings<W>("ClassLowerRightWnd", "lectern")
            .Bind(&W::layout_, right::HLayout)
            .Bind(&W::add_, right::AddResBtn)
            .Bind(&W::count_, right::ResNumBtn)
            .Bind(&W::page_, right::PageBtn)
            .OnClick(right::SwitchResBtn, [](W& w) { w.logic_.ToggleResourceSwitcher(); })
            .OnClick(right::ResNumBtn, [](W& w) { w.logic_.ToggleResourceSwitcher(); })
            .OnClick(right::AddResBtn, [](W& w) { w.logic_.AddResources(); })
            .OnClick(right::PageBtn, [](W& w) { w.logic_.ToggleSlideList(); })
            .OnClick(right::LastBtn, [](W& w) { w.logic_.OnPreviousSlide(); })
            .OnClick(right::NextBtn, [](W& w) { w.logic_.OnNextSlide(); })
            .OnTimer(kSwitcherWatchTimer, [](W& w, win::TimerId id) { w.logic_.OnTimer(id); })
            .OnTimer(kSlideListWatchTimer, [](W& w, win::TimerId id) { w.logic_.OnTimer(id); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLowerRightWnd);

void CClassLowerRightWnd::SetControlText(LowerRightControl control, const std::string& text) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetText(text);
}

void CClassLowerRightWnd::SetControlVisible(LowerRightControl control, bool visible) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetVisible(visible);
}

void CClassLowerRightWnd::SetControlAttribute(LowerRightControl control, const std::string& name,
                                              const std::string& value) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetAttribute(name, value);
}

// Opens the switcher at rect and returns whether there is a window to work with. OpenToolWindow
// gives back a handle, which is turned into the object first; if that fails, nothing is shown and
// no capture is taken.
bool CClassLowerRightWnd::OpenSwitcher(const Rect& rect) {
    const win::Hwnd switcher =
        OpenToolWindow<CSwitchResWnd>(GetHWND(), rect, true, lecture_, logic_);
    auto* window = ui::FromHandle<CSwitchResWnd>(switcher);
    if (window == nullptr) return false;
    window->ShowWindow(true);
    window->SetCapture();
    return true;
}

void CClassLowerRightWnd::ShowSlideList(win::Hwnd list, const Rect& rect) {
    // The list is moved and raised while still out of sight, so it does not appear at its former
    // place first.
    win::MoveWindow(list, rect);
    win::SetTopmost(list, true);
    win::ShowWindow(list, true);
    // The capture lets the list see presses outside itself, which is how CPPTListWnd knows when to
    // close. A handle without a skinned window behind it is shown but gets no capture.
    if (auto* window = ui::FromHandle<ui::SkinnedWindow>(list)) window->SetCapture();
}

}  // namespace lectern
