/*
 * Finds the booth's windows by title within this process and passes messages to them. The title is
 * looked up on each call, so no handle is kept that could go stale.
 */
#include "dorided/booth_messages.h"

#include "platform/win/window.h"

namespace crest::booth {

win::Hwnd FindBoothWindow(std::string_view title) { return win::FindProcessWindowByTitle(title); }

bool PostToBooth(std::string_view title, win::MessageId id, win::Wparam wparam, win::Lparam lparam,
                 std::unique_ptr<win::Payload> payload) {
    const win::Hwnd hwnd = FindBoothWindow(title);
    if (hwnd == 0) return false;
    return win::PostMessage(hwnd, id, wparam, lparam, std::move(payload)).ok;
}

// An empty result means no window was found, which keeps it apart from a window that answered 0.
std::optional<win::Lresult> SendToBooth(std::string_view title, win::MessageId id,
                                        win::Wparam wparam, win::Lparam lparam,
                                        win::Payload* borrowed) {
    const win::Hwnd hwnd = FindBoothWindow(title);
    if (hwnd == 0) return std::nullopt;
    return win::SendMessage(hwnd, id, wparam, lparam, borrowed);
}

}  // namespace crest::booth
