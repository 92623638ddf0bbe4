/*
 * Creates the console's tool windows behind the ToolWindowFactory interface. OpenMoreSetWnd opens
 * its window and returns the handle at once, three dialogs run modally through RunModal, and the
 * waiting boxes and the shadow window are handed on to their helpers. The only state kept is the
 * ticket of the latest waiting box.
 */
#include "console/tool_window_factory.h"

#include "common/dialogs/waiting_window.h"
#include "console/main_wnd_logic.h"
#include "console/settings_wnds.h"
#include "shell/shadow_wnd.h"

namespace lectern {
namespace {

namespace ui = crest::ui;

// args are the constructor arguments of W, passed by reference so that the window works on the
// caller's console object and not on a copy.
template <class W, class... Args>
void RunModal(MainWndLogic& console, const char* title, Args&... args) {
    ui::Owned<W> window(args...);
    // A zero handle means that no window was created, so there is nothing to centre or show; the
    // caller gets no result in either case.
    if (window.Create(console.ConsoleWindow(), title, {}) == 0) return;
    window.CenterWindow();
    window.ShowModal();
}

class ConsoleToolWindows final : public ToolWindowFactory {
  public:
    crest::win::Hwnd OpenMoreSetWnd(MainWndLogic& console, const crest::win::Rect& rect) override {
        ui::CreateSpec spec;
        spec.owner = console.ConsoleWindow();
        spec.title = kMoreSetWndTitle;
        spec.options.rect = rect;
        spec.options.tool = true;
        spec.options.visible = true;
        const crest::win::Hwnd hwnd = ui::Open<CMoreSetWnd>(spec, console);
        if (auto* window = ui::FromHandle<CMoreSetWnd>(hwnd)) window->SetCapture();
        return hwnd;
    }
    void RunSystemSetWnd(MainWndLogic& console) override {
        RunModal<CSystemSetWnd>(console, kSystemSetWndTitle);
    }
    void RunTeachSetWnd(MainWndLogic& console) override {
        RunModal<CTeachSetWnd>(console, kTeachSetWndTitle, console);
    }
    void RunSignalSourceWnd(MainWndLogic& console) override {
        RunModal<CSignalSourceWnd>(console, kSignalSourceWndTitle, console);
    }
    void ShowWaitingBox(const std::string& text) override {
        waiting_ = crest::dialogs::ShowWaitingWindow(0, text);
    }
    void ShowOwnedWaitingBox(crest::win::Hwnd owner, const std::string& text) override {
        // Both waiting-box methods store into the same ticket, so a new box replaces the ticket of
        // the one before.
        waiting_ = crest::dialogs::ShowWaitingWindow(owner, text);
    }
    crest::win::Hwnd ShowShadowWindow(crest::win::Hwnd owner, const std::string& title) override {
        lectern::ShowShadowWindow(owner, title);
        // The handle comes from a wait on the title, so both calls must be given the same one.
        return WaitForShadowWindow(title);
    }

  private:
    crest::dialogs::WaitingTicket waiting_;
};

}  // namespace

std::shared_ptr<ToolWindowFactory> MakeToolWindowFactory() {
    return std::make_shared<ConsoleToolWindows>();
}

}  // namespace lectern
