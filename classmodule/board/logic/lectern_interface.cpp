/*
 * Keeps the module's one state object, filled with the screen size at load and handed out by
 * reference, so callers of Module share its fields.
 */
#include "deskpanel/board/lectern_interface.h"

#include "deskpanel/module_state.h"
#include "platform/win/screen.h"

namespace deskpanel {
namespace {

LecternInterface LoadTimeState() {
    LecternInterface state;
    const crest::win::Size screen = crest::win::ScreenSize();
    state.ScreenWidth = screen.width;
    state.ScreenHeight = screen.height;
    return state;
}

// Made when the library is loaded, as its static state is.
LecternInterface g_module = LoadTimeState();

}  // namespace

LecternInterface& Module() { return g_module; }

// Assigns into the same object, so references taken from Module stay valid and see the fresh
// values.
void ResetModuleForTesting() { g_module = LoadTimeState(); }

// Lower case with the leading dot: ".MP4" equals no entry.
const std::vector<std::string>& MediaExtensions() {
    static const std::vector<std::string> list = {".avi",  ".mp4", ".rm",  ".rmvb", ".mpg",
                                                  ".mpeg", ".wmv", ".vob", ".flv",  ".mkv",
                                                  ".mp3",  ".wav", ".wma"};
    return list;
}

std::vector<std::string> ListedExtensions() { return SupportedExtensionList(); }

}  // namespace deskpanel
