/*
 * Creates the windows used for screen casting and the tablet window, behind a factory interface.
 * The two cast windows are opened and returned as handles, so the caller goes on while they are
 * shown. The tablet window is instead run modally and is gone when the call returns.
 */
#include "console/cast_window_factory.h"

#include "console/console_owner.h"
#include "console/mirrorcast_wnd.h"
#include "console/tablet_wnd.h"
#include "platform/ui/ui.h"

namespace lectern {
namespace {

namespace ui = crest::ui;

ui::CreateSpec CastSpec(crest::win::Hwnd owner, const char* title, const crest::win::Rect& rect) {
    ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = title;
    spec.options.rect = rect;
    spec.options.topmost = true;
    spec.options.tool = true;
    return spec;
}

class ConsoleCastWindows final : public CastWindowFactory {
  public:
    crest::win::Hwnd CreateMirrorcastWnd(ConsoleOwner& console,
                                         const crest::win::Rect& rect) override {
        return ui::Open<CMirrorcastWnd>(CastSpec(0, kMirrorcastWndTitle, rect), console);
    }
    crest::win::Hwnd CreateMirrorcastCtrlWnd(crest::win::Hwnd cast, ConsoleOwner& console,
                                             const crest::win::Rect& rect) override {
        // The cast handle goes in twice: as the owner in the spec and as a constructor argument.
        return ui::Open<CMirrorcastCtrlWnd>(CastSpec(cast, kMirrorcastCtrlWndTitle, rect), cast,
                                            console);
    }
    void BringToFront(crest::win::Hwnd window) override {
        // A handle that yields no SkinnedWindow is ignored.
        if (auto* w = ui::FromHandle<ui::SkinnedWindow>(window)) w->Activate();
    }
    void RunTabletWnd(ConsoleOwner& console) override {
        ui::Owned<CTabletWnd> window(console);
        ui::CreateSpec spec;
        spec.owner = console.ConsoleWindow();
        spec.title = kTabletWndTitle;
        // A zero handle means creation failed, so there is no window to centre or to run modally.
        if (window.Create(spec.owner, spec.title, spec.options) == 0) return;
        window.CenterWindow();
        window.ShowModal();
    }
};

}  // namespace

std::shared_ptr<CastWindowFactory> MakeCastWindowFactory() {
    return std::make_shared<ConsoleCastWindows>();
}

}  // namespace lectern
