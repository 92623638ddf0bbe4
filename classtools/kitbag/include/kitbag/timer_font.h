#pragma once
// The digital-clock font "Digiface" of the timer: looked for among the
// installed families and installed for the user when missing.

#include <string>

#include "platform/gfx/user_font.h"

namespace kitbag {

inline constexpr const char* kTimerFontFamily = "Digiface";

// True when a family of that name (any letter case) is known to Qt; false
// without a Qt GUI application.
using crest::gfx::IsFontFamilyInstalled;

// $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
using crest::gfx::UserFontsFolder;

// Copies the font file into `fonts_folder` (made when missing, an older copy
// replaced), makes it known to this process and refreshes fontconfig's cache
// of the folder. False when the path is empty or no file, the copy fails,
// the file is no font, or fc-cache fails.
bool InstallFontFile(const std::string& path, const std::string& fonts_folder = UserFontsFolder());

}  // namespace kitbag
