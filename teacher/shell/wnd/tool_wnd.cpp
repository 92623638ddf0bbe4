/*
 * Gives tool windows an optional filter that swallows the space key, and one call that sets
 * position, topmost state and visibility.
 */
#include "shell/tool_wnd.h"

#include "platform/win/input.h"
#include "platform/win/window.h"

namespace lectern {
namespace {

constexpr crest::win::Wparam kVkSpace = 0x20;

}  // namespace

CToolWnd::CToolWnd(ToolWndOptions options) {
    if (options.swallow_space) {
        AddMessageFilter([](crest::win::Message& m, crest::win::Lresult& result) {
            if (!IsSpaceKeyDown(m)) return false;
            // Returning true with result 0 marks the key as handled; other messages pass through.
            result = 0;
            return true;
        });
    }
}

void CToolWnd::Place(const crest::win::Rect& rect, bool topmost, bool show) {
    const crest::win::Hwnd hwnd = GetHWND();
    // Without a window the arguments are dropped, not kept for later.
    if (hwnd == 0) return;
    crest::win::MoveWindow(hwnd, rect);
    SetTopmost(topmost);
    ShowWindow(show);
}

bool CToolWnd::IsSpaceKeyDown(const crest::win::Message& m) {
    return m.id == crest::win::kWmKeyDown && m.wparam == kVkSpace;
}

}  // namespace lectern
