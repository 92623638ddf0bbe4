#include "kitbag/window_exports.h"

#include <spdlog/spdlog.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "common/titles/window_titles.h"
#include "kitbag/add_book_wnd.h"
#include "kitbag/ask_main_wnd.h"
#include "kitbag/book_catalogue.h"
#include "kitbag/cursor.h"
#include "kitbag/help_wnd.h"
#include "kitbag/helpers.h"
#include "kitbag/kitbag_wnd.h"
#include "kitbag/library_state.h"
#include "kitbag/operation_log.h"
#include "kitbag/palette_logic.h"
#include "kitbag/prompt_box.h"
#include "kitbag/question_context.h"
#include "kitbag/skin_setup.h"
#include "kitbag/start_parameters.h"
#include "kitbag/timer_font.h"
#include "kitbag/tool_registry.h"
#include "platform/proc/crash_handler.h"
#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace kitbag {

namespace win = crest::win;

void CopyToCallerBuffer(const std::string& text, char* buffer) {
    if (buffer == nullptr) return;
    std::size_t n = std::min(text.size(), kTextBufferSize - 1);
    // Back off to the start of a UTF-8 character so no half character is left.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string FromCallerBuffer(const char* buffer) {
    if (buffer == nullptr) return std::string();
    return std::string(buffer, strnlen(buffer, kTextBufferSize));
}

bool WindowOfKindExists(const char* name) { return win::FindWindow(name, name) != 0; }

int OpenScreenshots(win::Hwnd, char* text) {
    if (WindowOfKindExists(kScreenshotTool)) return 1;
    SetupSkin();
    const ToolRunner run = FindTool(kScreenshotTool);
    if (!run) {
        WriteOperationLog("截图工具不可用");
        return 0;
    }
    std::string result = FromCallerBuffer(text);
    ToolRequest request;
    request.text = &result;
    run(request);
    CopyToCallerBuffer(result, text);
    return 1;
}

int OpenKitbag(win::Hwnd anchor, char* text) {
    // A click on the tools button that closed the palette opens nothing.
    if (ReopenGuard()) {
        SetReopenGuard(false);
        return 1;
    }
    if (WindowOfKindExists(crest::titles::kKitbag)) return 1;
    SetupSkin();
    const QPoint cursor = CursorPosition();
    Rect4 anchor_rect;
    if (const auto info = win::GetWindowInfo(anchor)) {
        const win::Rect& r = info->rect;
        anchor_rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    crest::ui::Owned<CKitbagWnd> palette(FromCallerBuffer(text), anchor, AnchorStrip(anchor_rect));
    const Rect4 place = PalettePlacement(cursor, anchor_rect);
    crest::ui::WindowOptions options;
    options.rect = {place.left, place.top, place.Width(), place.Height()};
    options.topmost = true;
    if (palette.Create(0, crest::titles::kKitbag, options) == 0) return 0;
    palette.ShowModal();
    CopyToCallerBuffer(palette.ResultText(), text);
    return 1;
}

int OpenAddBook(win::Hwnd owner, const char*, const char* study_level,
                std::vector<BookRecord*>* books) {
    if (WindowOfKindExists(crest::titles::kAddBook)) return 1;
    SetupSkin();
    crest::ui::Owned<CAddBookWnd> chooser(study_level ? study_level : "", books,
                                          CatalogueFile(SkinFolder()));
    crest::ui::WindowOptions options;
    options.rect = {0, 0, 850, 650};
    if (chooser.Create(owner, crest::titles::kAddBook, options) == 0) return 0;
    chooser.CenterWindow();
    chooser.ShowModal();
    return 1;
}

namespace {

// The real platform calls and channel, with the prompt box for an expired login.
StartServices QuestionStartServices() {
    StartServices services = StartServices::Default();
    services.prompt = [](const std::string& message) {
        ShowPromptBox(0, 1, message, "知道了", "知道了", 3);
    };
    return services;
}

}  // namespace

int OpenQuestionWnd(win::Hwnd, const char* start_text, const char* students_json) {
    if (WindowOfKindExists(crest::titles::kAskQuestion)) return 1;
    SetupSkin();
    const win::Size screen = win::ScreenSize();
    if (LoadStartParameters(TheQuestionContext(), start_text ? start_text : "",
                            students_json ? students_json : "", QuestionStartServices()) < 0)
        return 0;
    InstallQuestionCrashFilter();
    CAskMainWnd& window = CAskMainWnd::Instance();
    crest::ui::WindowOptions options;
    options.rect = {(screen.width - 1036) / 2, (screen.height - 732) / 2, 1036, 732};
    options.topmost = true;
    if (window.Create(0, crest::titles::kAskQuestion, options) == 0) return 0;
    window.ShowModal();
    return 1;
}

bool SetBrowserEmulation() {
    crest::registry::Key key;
    const auto created = crest::registry::CreateKey(
        crest::registry::Root::kCurrentUser,
        "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION",
        crest::registry::Access::kWrite, &key, nullptr, "");
    if (created != crest::registry::Status::kSuccess) return false;
    return key.SetDword(GetExeFileName(), 11000) == crest::registry::Status::kSuccess;
}

int OpenHelpWnd(win::Hwnd owner, const char* page) {
    if (WindowOfKindExists(crest::titles::kHelp)) return 1;
    SetupSkin();
    if (!SetBrowserEmulation())
        spdlog::warn("Kitbag::InitPath():设置默认浏览器版本[IE11]失败：写入注册表失败...");
    const win::Size screen = win::ScreenSize();
    crest::ui::Owned<CHelpWnd> help(page == nullptr ? std::string() : std::string(page));
    crest::ui::WindowOptions options;
    options.rect = {0, 0, screen.width, screen.height};
    if (help.Create(owner, crest::titles::kHelp, options) == 0) return 0;
    help.SetTopmost(false);
    help.ShowModal();
    return 1;
}

int InstallTimerFont() {
    if (IsFontFamilyInstalled(kTimerFontFamily)) SetTimerFontFound(true);
    if (TimerFontFound()) return 1;
    const std::string file =
        crest::proc::ProgramFolder() + "/skin/" + std::string(kTimerFontFamily) + ".ttf";
    if (!InstallFontFile(file)) {
        spdlog::error("Digiface.ttf 字体安装失败...");
        return 0;
    }
    return 1;
}

bool InstallQuestionCrashFilter() {
    crest::proc::CrashDumpOptions options;
    options.folder = LogFolder() + "/DumpLog";
    options.prefix = "Kitbag-";
    options.extension = "-" + std::to_string(getpid()) + "-" +
                        std::to_string(static_cast<long>(syscall(SYS_gettid))) + ".dmp";
    return crest::proc::InstallCrashHandler(options);
}

}  // namespace kitbag
