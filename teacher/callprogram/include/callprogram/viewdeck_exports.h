#pragma once
// The group-teaching view library's five exports, as the teacher program
// calls them. The library is an outside component; this is what passes.

#include <cstdint>

namespace lectern::viewdeck {

extern "C" {
// `parameters` the main window's text; `deskpanel` the class module's handle
// (opaque; null when it is not loaded).
using InitViewdeckFn = void(const char* parameters, void* deskpanel);
using UnInitViewdeckFn = void();
using ShowViewdeckFn = int();
using HideViewdeckFn = void();
// `message` 2070 (WM_TOOL_WND_MSG), `wparam` 0, `text` valid during the call.
using NotifyToViewdeckFn = void(std::uint32_t message, std::uintptr_t wparam, const char* text);
}

}  // namespace lectern::viewdeck
