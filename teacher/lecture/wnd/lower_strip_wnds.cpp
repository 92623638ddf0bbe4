/*
 * Drives the two tool windows of the lower strip: the left one leads to the main window or the
 * desktop, the right one handles resources and slides. Clicks and timer ticks are passed straight
 * to a logic object. The right window's logic also gets the window itself, through which it
 * changes controls by name, opens the resource switcher and shows the slide list.
 */
#include "lecture/lower_strip_wnds.h"

#include "lecture/switch_res_wnd.h"
#include "platform/win/window.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;

}  // namespace

CClassLowerLeftWnd::CClassLowerLeftWnd(LectureContext& lecture)
    : CToolWnd({.swallow_space = true}), logic_(lecture) {}

const ui::BindingTable& CClassLowerLeftWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CClassLowerLeftWnd>("ClassLowerLeftWnd", "lectern")
            .OnClick("MainWndBtn", [](CClassLowerLeftWnd& w) { w.logic_.OnMainWnd(); })
            .OnClick("DesktopBtn", [](CClassLowerLeftWnd& w) { w.logic_.OnDesktop(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLowerLeftWnd);

CClassLowerRightWnd::CClassLowerRightWnd(LectureContext& lecture)
    : CToolWnd({.swallow_space = true}), lecture_(lecture), logic_(lecture, *this) {}

const ui::BindingTable& CClassLowerRightWnd::Table() {
    using W = CClassLowerRightWnd;
    // SwitchResBtn and ResNumBtn share one action, so either opens or closes the switcher. Both
    // watch timers end in the same OnTimer, which has to tell them apart by the id passed on.
    static const ui::BindingTable table =
        ToolWindowBindings<W>("ClassLowerRightWnd", "lectern")
            .Bind(&W::layout_, "HLayout")
            .Bind(&W::add_, "AddResBtn")
            .Bind(&W::count_, "ResNumBtn")
            .Bind(&W::page_, "PageBtn")
            .OnClick("SwitchResBtn", [](W& w) { w.logic_.ToggleResourceSwitcher(); })
            .OnClick("ResNumBtn", [](W& w) { w.logic_.ToggleResourceSwitcher(); })
            .OnClick("AddResBtn", [](W& w) { w.logic_.AddResources(); })
            .OnClick("PageBtn", [](W& w) { w.logic_.ToggleSlideList(); })
            .OnClick("LastBtn", [](W& w) { w.logic_.OnPreviousSlide(); })
            .OnClick("NextBtn", [](W& w) { w.logic_.OnNextSlide(); })
            .OnTimer(kSwitcherWatchTimer, [](W& w, win::TimerId id) { w.logic_.OnTimer(id); })
            .OnTimer(kSlideListWatchTimer, [](W& w, win::TimerId id) { w.logic_.OnTimer(id); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLowerRightWnd);

void CClassLowerRightWnd::SetControlText(const std::string& control, const std::string& text) {
    // A name the skin does not have is passed over without a message, here and in the two setters
    // below, so a misspelt name shows up only as a control that does not change.
    if (ui::Control* c = FindControl(control)) c->SetText(text);
}

void CClassLowerRightWnd::SetControlVisible(const std::string& control, bool visible) {
    if (ui::Control* c = FindControl(control)) c->SetVisible(visible);
}

void CClassLowerRightWnd::SetControlAttribute(const std::string& control, const std::string& name,
                                              const std::string& value) {
    if (ui::Control* c = FindControl(control)) c->SetAttribute(name, value);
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
