#pragma once
// ShowTipWindow: a short notice that closes itself ("图片保存成功！").
//
//   ShowTipWindow(owner, "图片保存成功！", 3, 1500);   // returns at once

#include <string>
#include <string_view>

#include "common/dialogs/dialog_log.h"
#include "common/dialogs/prompt_layout.h"
#include "platform/win/types.h"

namespace crest::dialogs {

inline constexpr int kTipHeight = 72;

struct TipOptions {
    PromptFlavour flavour = PromptFlavour::kLectern;  // where the icons lie
    LogFn log;                                        // empty: the main log
    std::string skin_folder;                          // empty: the program's "skin" folder
};

// The tip's width for a message of n characters (UTF-16 units), w of them
// above U+00FF: ((n - w) / 3 + w) * 17 + 110 pixels; three narrow
// characters take the room of one wide one.
int TipWidth(std::string_view message);
// Where it stands: centred on the screen by its size, never left of or
// above it.
PromptPlace PlaceTip(int width, int screen_width, int screen_height);

// Shows the tip owned by `parent` (0 for none), topmost, TipWidth x 72, and
// returns at once; it closes itself `display_ms` after it appeared. Asked
// for on another thread, it is made on the GUI thread. Without a GUI (no
// QApplication) there is no tip; the log says so.
void ShowTipWindow(win::Hwnd parent, const std::string& message, int icon_type, int display_ms,
                   const TipOptions& options = {});

}  // namespace crest::dialogs
