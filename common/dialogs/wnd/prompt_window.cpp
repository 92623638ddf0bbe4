/*
 * Runs one prompt from creation to answer on the GUI thread: create, fill, place, show, wait.
 */
#include "common/dialogs/prompt_window.h"

#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::dialogs {

bool ShowPromptWindow(win::Hwnd parent, const std::string& message, int icon_type,
                      const std::string& confirm_text, const std::string& cancel_text,
                      int button_style, const PromptOptions& options) {
    // Written before the checks below, so the message is in the log even when no prompt appears.
    WriteLog(options.log, "提示：" + message);
    // Widgets live on the GUI thread only; a prompt asked for elsewhere is refused.
    if (!ui::IsGuiThread()) {
        WriteLog(options.log, "提示框未显示：不在界面线程");
        return false;
    }
    auto prompt = std::make_unique<ui::Owned<CGenericPromptWnd>>(options);
    const win::Hwnd hwnd = prompt->Create(parent, options.title);
    if (hwnd == 0) return false;
    // Filling needs the created controls, and the placing below needs the size this works out.
    prompt->SetPromptContent(message, icon_type, confirm_text, cancel_text, button_style);

    prompt->CenterWindow();
    const PromptLayout& layout = prompt->Layout();
    const win::Size screen = win::ScreenSize();
    const PromptPlace place =
        PlacePrompt(layout.width, layout.height, screen.width, screen.height, options.flavour);
    prompt->SetTopmost(true);
    // This sets the final place and size, replacing the centring above; a 416 x 216 kLectern
    // prompt on a 1920 x 1080 screen goes to (747, 407).
    win::MoveWindow(hwnd, {place.x, place.y, layout.width, layout.height});
    prompt->ShowWindow(true);
    return prompt->ShowModal() == kPromptConfirm;
}

}  // namespace crest::dialogs
