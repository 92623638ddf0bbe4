// The generic prompt export.
#include "common/dialogs/prompt_window.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/lectern/exported_functions.h"
#include "export_support.h"

using namespace deskpanel;

DESKPANEL_EXPORT bool GenericPromptWnd(crest::win::Hwnd parent, const char* message, int iconType,
                                       const char* confirmText, const char* cancelText,
                                       int buttonStyle) {
    return Guarded("GenericPromptWnd", false, [&] {
        crest::dialogs::PromptOptions options;
        options.flavour = crest::dialogs::PromptFlavour::kDeskpanel;
        options.log = ModuleDialogLog("GenericPromptWnd");
        // Centred, then topmost at ((screen - 426) / 2, (screen - 266) / 2),
        // 416 x 216 (wider only for a message that would not fit).
        return crest::dialogs::ShowPromptWindow(parent, Text(message), iconType, Text(confirmText),
                                                Text(cancelText), buttonStyle, options);
    });
}
