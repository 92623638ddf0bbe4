#include "kitbag/tools/open_tools.h"

#include "kitbag/tools/magnifier_wnd.h"
#include "kitbag/tools/protractor_main_wnd.h"
#include "kitbag/tools/ruler_main_wnd.h"
#include "kitbag/tools/screenshots_wnd.h"
#include "platform/win/window.h"

namespace kitbag::tools {
namespace {

template <class Wnd>
int RunModal(crest::win::Hwnd owner, const char* name) {
    Wnd window;
    return RunFullScreenModal(window, owner, name);
}

template <class Wnd>
int RunTool(crest::win::Hwnd owner, const char* name) {
    if (ToolWindowExists(name)) return 0;
    return RunModal<Wnd>(owner, name) < 0 ? 0 : 1;
}

}  // namespace

bool ToolWindowExists(const std::string& name) { return crest::win::FindWindow(name, name) != 0; }

int OpenRuler(crest::win::Hwnd owner) { return RunTool<CRulerMainWnd>(owner, kRulerWindowName); }

int OpenProtractor(crest::win::Hwnd owner) {
    return RunTool<CProtratorMain>(owner, kProtractorWindowName);
}

int OpenMagnifier(crest::win::Hwnd owner) {
    return RunTool<CMagnifyer>(owner, kMagnifierWindowName);
}

std::optional<std::string> TakeRegionScreenshot(crest::win::Hwnd owner, const std::string& folder) {
    if (ToolWindowExists(kScreenshotWindowName)) return std::nullopt;
    std::string text = folder;
    if (RunRegionScreenshot(owner, &text) < 0) return std::nullopt;
    return text;
}

int RunRuler(crest::win::Hwnd owner) { return RunModal<CRulerMainWnd>(owner, kRulerWindowName); }

int RunProtractor(crest::win::Hwnd owner) {
    return RunModal<CProtratorMain>(owner, kProtractorWindowName);
}

int RunMagnifier(crest::win::Hwnd owner) {
    return RunModal<CMagnifyer>(owner, kMagnifierWindowName);
}

int RunRegionScreenshot(crest::win::Hwnd owner, std::string* text) {
    CScreenshotsWnd window;
    window.SetInputText(text ? *text : std::string());
    const int result = RunFullScreenModal(window, owner, kScreenshotWindowName);
    if (result >= 0 && text) *text = window.OutputText();
    return result;
}

}  // namespace kitbag::tools
