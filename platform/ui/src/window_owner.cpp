/*
 * Owns windows handed over to the layer until their final hook runs, and offers a create-and-run
 * call for modal ones.
 */
#include "platform/ui/window_owner.h"

#include <QCoreApplication>
#include <QTimer>
#include <map>

#include "platform/ui/gui_thread.h"

namespace crest::ui {
namespace detail {
namespace {

// The layer's windows by object; GUI thread only.
std::map<SkinnedWindow*, std::unique_ptr<SkinnedWindow>>& Adopted() {
    // Never freed, so no window is destroyed during static teardown, after the application object
    // has gone.
    static auto* adopted = new std::map<SkinnedWindow*, std::unique_ptr<SkinnedWindow>>;
    return *adopted;
}

}  // namespace

void Adopt(std::unique_ptr<SkinnedWindow> window) {
    CheckGuiThread("ui::Open");
    SkinnedWindow* key = window.get();
    Adopted()[key] = std::move(window);
    key->AddFinalHook([key] {
        // Erasing deletes the window, which is still running this hook, so it waits for the event
        // loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [key] { Adopted().erase(key); });
    });
}

int AdoptedCount() { return static_cast<int>(Adopted().size()); }

}  // namespace detail

int ShowModal(SkinnedWindow& window, const CreateSpec& spec) {
    if (window.Create(spec.owner, spec.title, spec.options) == 0) return -1;
    return window.ShowModal();
}

}  // namespace crest::ui
