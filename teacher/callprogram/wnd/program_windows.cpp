/*
 * Builds the shell's bindings from the caller's browser shutdown callback and a refusal prompt
 * that opens a prompt window.
 */
#include "callprogram/program_windows.h"

#include "callprogram/program_bindings.h"
#include "common/dialogs/prompt_window.h"
#include "shell/startup_prompts.h"

namespace lectern {

RefusalPrompt WindowRefusalPrompt() {
    // Captures nothing, so the returned prompt can safely outlive this call.
    return [](crest::win::Hwnd owner, const std::string& text) {
        crest::dialogs::ShowPromptWindow(owner, text, 1, kPromptOkText, kPromptOkText, 3);
    };
}

std::shared_ptr<ShellBindings> MakeProgramBindings(std::function<void()> browser_shutdown) {
    ProgramBindingsOptions options;
    options.browser_shutdown = std::move(browser_shutdown);
    options.refusal_prompt = WindowRefusalPrompt();
    return std::make_shared<ProgramBindings>(std::move(options));
}

}  // namespace lectern
