#pragma once
// The digital-clock font "Digiface" that the skins use: installed from the
// program's "skin" folder for the user (the user's fonts folder and
// fontconfig's cache), never system-wide, when no font family of that name
// is known.

#include <string>

namespace lectern {

inline constexpr const char* kSkinFontFamily = "Digiface";

// True when a font family of that name (ignoring case) is known to Qt. False
// without a running Qt GUI application.
bool IsFontFamilyInstalled(const std::string& family);

// $XDG_DATA_HOME/fonts, or ~/.local/share/fonts.
std::string UserFontsFolder();

// Copies the font file into `fonts_folder` (made when missing; a file of the
// same name is replaced), makes it known to this process and refreshes
// fontconfig's cache of that folder (fc-cache). False when the path is empty
// or the file does not exist; later failures are logged, not reported.
bool InstallFontFile(const std::string& path, const std::string& fonts_folder = UserFontsFolder());

// Installs `program_folder`/skin/Digiface.ttf when the family is not known.
void InstallSkinFont(const std::string& program_folder);

}  // namespace lectern
