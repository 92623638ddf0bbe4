#pragma once
// A notification from a control to its window.

#include <cstdint>
#include <string>

namespace crest::ui {

class Control;

// Types the controls send.
inline constexpr const char* kNotifyClick = "click";
inline constexpr const char* kNotifySelectChanged = "selectchanged";
inline constexpr const char* kNotifyItemClick = "itemclick";
inline constexpr const char* kNotifyItemSelect = "itemselect";
inline constexpr const char* kNotifyValueChanged = "valuechanged";
inline constexpr const char* kNotifyValueChanging = "movevaluechanged";
inline constexpr const char* kNotifyTextChanged = "textchanged";
inline constexpr const char* kNotifyWindowInit = "windowinit";
inline constexpr const char* kNotifyButtonDown = "buttondown";
inline constexpr const char* kNotifyReturn = "return";
inline constexpr const char* kNotifySetFocus = "setfocus";
inline constexpr const char* kNotifyKillFocus = "killfocus";

struct NotifyMsg {
    std::string type;        // "click", "selectchanged", ...
    std::string senderName;  // the control's name
    std::string senderType;  // the control's class: "Button", "Option", ...
    Control* sender = nullptr;
    std::uintptr_t wparam = 0;  // itemclick/itemselect: the row index
    std::intptr_t lparam = 0;
};

}  // namespace crest::ui
