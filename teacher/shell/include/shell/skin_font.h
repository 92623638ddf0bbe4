#pragma once
// The digital-clock font "Digiface" that the skins use: installed from the
// program's "skin" folder for the user (the user's fonts folder and
// fontconfig's cache), never system-wide, when no font family of that name
// is known.

#include <string>

#include "platform/gfx/user_font.h"

namespace lectern {

inline constexpr const char* kSkinFontFamily = "Digiface";

using crest::gfx::IsFontFamilyInstalled;
using crest::gfx::UserFontsFolder;

// Copies the font file into `fonts_folder` (made when missing; a file of the
// same name is replaced), makes it known to this process and refreshes
// fontconfig's cache of that folder (fc-cache). False when the path is empty
// or the file does not exist; later failures are logged, not reported.
bool InstallFontFile(const std::string& path, const std::string& fonts_folder = UserFontsFolder());

// Installs `program_folder`/skin/Digiface.ttf when the family is not known.
void InstallSkinFont(const std::string& program_folder);

// Logs a warning when no installed font covers Chinese: every label of the
// program would show as boxes. False then.
bool WarnWithoutChineseFont();

}  // namespace lectern
