// The ruler, protractor, magnifier and region screenshot of the tools
// library, registered as the palette's and the exports' tools.

#include "kitbag/tool_registry.h"
#include "kitbag/tools/open_tools.h"

namespace kitbag {

namespace {

int RunRuler(ToolRequest&) { return tools::OpenRuler(0); }
int RunProtractor(ToolRequest&) { return tools::OpenProtractor(0); }
int RunMagnifier(ToolRequest&) { return tools::OpenMagnifier(0); }

// The request's text is the target folder going in and the saved file (or
// nothing) coming out.
int RunScreenshot(ToolRequest& request) {
    const std::string folder = request.text != nullptr ? *request.text : std::string();
    const auto output = tools::TakeRegionScreenshot(0, folder);
    if (!output) return 0;
    if (request.text != nullptr) *request.text = *output;
    return 1;
}

}  // namespace

KITBAG_REGISTER_TOOL(kRulerTool, RunRuler)
KITBAG_REGISTER_TOOL(kProtractorTool, RunProtractor)
KITBAG_REGISTER_TOOL(kMagnifierTool, RunMagnifier)
KITBAG_REGISTER_TOOL(kScreenshotTool, RunScreenshot)

}  // namespace kitbag
