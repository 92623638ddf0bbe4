/*
 * Finds a window by its title among those of the running process, answering 0 when none matches.
 */
#include "quillpad/own_windows.h"

#include <unistd.h>

#include "platform/win/window.h"

namespace quillpad {

crest::win::Hwnd FindOwnWindow(std::string_view title) {
    const int self = static_cast<int>(::getpid());
    for (crest::win::Hwnd h : crest::win::FindWindowsByTitle(title))
        if (crest::win::ProcessOfWindow(h) == self) return h;
    return 0;
}

}  // namespace quillpad
