/*
 * Loads the touch-feedback library from the program's own folder at run time and calls its Set on
 * one window; false means the library or the symbol was not found.
 */
#include "quillpad/touch_feedback.h"

#include "platform/dl/library.h"
#include "platform/proc/folders.h"

namespace quillpad {

std::string GetModuleDir() { return crest::proc::ProgramFolder() + "/"; }

bool ApplyTouchFeedbackOff(crest::win::Hwnd window) {
    auto library = crest::dl::Library::Load(GetModuleDir() + kTapconfLibrary);
    if (!library) return false;
    using SetFn = int(std::uintptr_t);
    SetFn* set = library->FindAs<SetFn>("Set");
    if (set == nullptr) return false;
    set(window);
    return true;
}

}  // namespace quillpad
