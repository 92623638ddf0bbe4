#include "kitbag/prompt_box.h"

#include "common/dialogs/prompt_window.h"
#include "common/dialogs/waiting_window.h"
#include "common/titles/window_titles.h"
#include "kitbag/skin_setup.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace kitbag {

namespace {

crest::dialogs::WaitingOptions KitbagWaiting() {
    crest::dialogs::WaitingOptions options;
    options.class_name = crest::titles::kGenericWaiting;
    options.title = crest::titles::kGenericWaiting;
    // Kitbag's build reads the skin beside the library, which lies in the
    // program folder.
    options.skin_folder = SkinFolder();
    options.log = [](const std::string&) {};
    return options;
}

}  // namespace

bool ShowPromptBox(crest::win::Hwnd owner, int icon_type, const std::string& message,
                   const std::string& confirm_text, const std::string& cancel_text,
                   int button_style) {
    crest::dialogs::PromptOptions options;
    options.flavour = crest::dialogs::PromptFlavour::kKitbag;
    options.log = [](const std::string&) {};
    options.skin_folder = SkinFolder();
    return crest::dialogs::ShowPromptWindow(owner, message, icon_type, confirm_text, cancel_text,
                                            button_style, options);
}

crest::dialogs::WaitingTicket ShowWaitingBox(const std::string& message, crest::win::Hwnd owner) {
    return crest::dialogs::ShowWaitingWindow(owner, message, KitbagWaiting());
}

bool CloseWaitingBox() {
    const crest::win::Hwnd box = crest::win::FindWindowByTitle(crest::titles::kGenericWaiting);
    if (box == 0) return false;
    crest::win::ShowWindow(box, false);
    return crest::win::PostMessage(box, crest::win::kWmClose).ok;
}

void RunWithWaitingBox(const std::string& message, crest::win::Hwnd owner,
                       const std::function<void()>& work) {
    crest::dialogs::RunWithWaitingWindow(owner, message, work, KitbagWaiting());
}

}  // namespace kitbag
