#include "deskpanel/board/module_windows.h"

#include <unistd.h>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/module_logger.h"
#include "platform/ui/skin_resources.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel {
namespace {

// The live window of `handle` as T; the handle is forgotten when it is gone.
template <class T>
T* Resolve(crest::win::Hwnd& handle) {
    if (handle == 0) return nullptr;
    T* found = dynamic_cast<T*>(crest::ui::WindowFromHandle(handle));
    if (found == nullptr) handle = 0;
    return found;
}

}  // namespace

std::string DeskpanelSkinFolder() {
    return crest::ui::SkinResources::DefaultFolder() + "/" + kSkinSubfolder;
}

crest::win::Hwnd FindModuleWindow(std::string_view title) {
    const int self = static_cast<int>(::getpid());
    for (const crest::win::Hwnd hwnd : crest::win::FindWindowsByTitle(title)) {
        if (crest::win::ProcessOfWindow(hwnd) == self) return hwnd;
    }
    return 0;
}

bool PostToModuleWindow(std::string_view title, crest::win::MessageId id, crest::win::Wparam wparam,
                        crest::win::Lparam lparam) {
    const crest::win::Hwnd hwnd = FindModuleWindow(title);
    return hwnd != 0 && crest::win::PostMessage(hwnd, id, wparam, lparam).ok;
}

PenCanvas* CurrentPenCanvas(LecternInterface& module) {
    return Resolve<PenCanvas>(module.CurrentPenCanvas);
}

RollCallView* CurrentRollCall(LecternInterface& module) {
    return Resolve<RollCallView>(module.RollCallWindow);
}

crest::dialogs::LogFn ModuleDialogLog(std::string routine) {
    return [routine = std::move(routine)](const std::string& line) {
        WriteLogLine("LecternInterface.cpp", 0, routine.c_str(), line);
    };
}

}  // namespace deskpanel
