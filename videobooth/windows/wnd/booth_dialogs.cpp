/*
 * Wraps the suite's shared dialogs with the booth's look and log, and adds small helpers for
 * windows, controls and folders. The prompt, tip and waiting box each fill an options object and
 * hand the rest of the arguments on unchanged.
 */
#include "dorided/booth_dialogs.h"

#include "common/dialogs/prompt_window.h"
#include "common/dialogs/tip_window.h"
#include "common/dialogs/waiting_window.h"
#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "platform/proc/folders.h"
#include "platform/ui/control.h"
#include "platform/ui/file_dialog.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

// The lambda captures nothing and asks for BoothLog() at each line, so a dialog may keep it after
// the call that made it has returned.
dialogs::LogFn Log() {
    return [](const std::string& line) { BoothLog().Write(line); };
}

}  // namespace

bool ShowPromptWindow(win::Hwnd parent, const std::string& message, int icon_type,
                      const std::string& confirm_text, const std::string& cancel_text,
                      int button_style) {
    dialogs::PromptOptions options;
    options.flavour = dialogs::PromptFlavour::kDorided;
    options.log = Log();
    return dialogs::ShowPromptWindow(parent, message, icon_type, confirm_text, cancel_text,
                                     button_style, options);
}

void ShowTipWindow(win::Hwnd parent, const std::string& message, int icon_type, int display_ms) {
    dialogs::TipOptions options;
    options.flavour = dialogs::PromptFlavour::kDorided;
    options.log = Log();
    dialogs::ShowTipWindow(parent, message, icon_type, display_ms, options);
}

// The ticket goes straight to the caller, who must hold it for as long as the box is needed.
dialogs::WaitingTicket ShowWaitingWindow(win::Hwnd parent, const std::string& message) {
    dialogs::WaitingOptions options;
    options.log = Log();
    return dialogs::ShowWaitingWindow(parent, message, options);
}

void CloseWindowByName(std::string_view title) {
    const win::Hwnd hwnd = FindBoothWindow(title);
    if (hwnd == 0) return;
    // Hidden first because the close is only posted: this function returns before the window has
    // handled it, and the window should not stay visible meanwhile.
    win::ShowWindow(hwnd, false);
    win::PostMessage(hwnd, win::kWmClose);
}

// A name the window lacks is skipped silently here and in the two setters below, so a misspelt
// name shows up only as a control that doesn't change.
void SetControlVisible(ui::SkinnedWindow& window, const std::string& name, bool visible) {
    if (ui::Control* c = window.FindControl(name)) c->SetVisible(visible);
}

void SetControlEnabled(ui::SkinnedWindow& window, const std::string& name, bool enabled) {
    if (ui::Control* c = window.FindControl(name)) c->SetEnabled(enabled);
}

void SetControlText(ui::SkinnedWindow& window, const std::string& name, const std::string& text) {
    if (ui::Control* c = window.FindControl(name)) c->SetText(text);
}

// The slash lets callers append a file name directly.
std::string GetExeDir() { return proc::ProgramFolder() + "/"; }

std::string ChooseFolder(win::Hwnd owner) {
    ui::FolderRequest request;
    request.owner = owner;
    request.title = "选择保存路径";
    return ui::ChooseFolder(request).value_or("");
}

}  // namespace crest::booth
