#pragma once
// The tools that the palette and the exports open, by window name. Each tool
// registers itself from its own file (see KITBAG_REGISTER_TOOL), so tools
// join without editing the palette.

#include <functional>
#include <string>

#include "common/titles/window_titles.h"

namespace kitbag {

// What a tool gets: the text it reads and may change (the screenshot's
// folder in, its file out); the other tools leave it alone.
struct ToolRequest {
    std::string* text = nullptr;
};

// Builds the tool window, shows it topmost over the whole screen and runs its
// modal loop; returns the loop's result (negative when the window could not
// be made).
using ToolRunner = std::function<int(ToolRequest& request)>;

// Window names (each tool's class name and title).
inline constexpr const char* kMagnifierTool = "Magnifyer";
inline constexpr const char* kScreenshotTool = "ScreenshotsWnd";
inline constexpr const char* kTimerTool = crest::titles::kTimer;
inline constexpr const char* kRulerTool = crest::titles::kRuler;
inline constexpr const char* kProtractorTool = crest::titles::kProtractor;

bool RegisterTool(const std::string& window_name, ToolRunner runner);
// The runner of a tool; empty when no such tool is built in.
ToolRunner FindTool(const std::string& window_name);

}  // namespace kitbag

#define KITBAG_TOOL_CONCAT2(a, b) a##b
#define KITBAG_TOOL_CONCAT(a, b) KITBAG_TOOL_CONCAT2(a, b)
// In a tool's .cpp: KITBAG_REGISTER_TOOL(kitbag::kRulerTool, RunRuler);
#define KITBAG_REGISTER_TOOL(name, runner)                                              \
    namespace {                                                                         \
    const bool KITBAG_TOOL_CONCAT(kitbag_tool_registered_,                              \
                                  __LINE__) = ::kitbag::RegisterTool((name), (runner)); \
    }
