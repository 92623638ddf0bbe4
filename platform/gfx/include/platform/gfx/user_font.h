#pragma once
// Fonts installed for the user (the stand-in for adding a font to the
// system): copied into the user's fonts folder, loaded into this process when
// it has a GUI application, and fontconfig's cache refreshed for the folder.

#include <string>
#include <vector>

namespace crest::gfx {

// The installed font families that cover simplified Chinese (Qt's writing
// system); empty without a QGuiApplication, or when no font does: then every
// Chinese text shows as boxes.
std::vector<std::string> ChineseFontFamilies();

// True when a font family of that name (any case) is known to this process;
// false without a GUI application.
bool IsFontFamilyInstalled(const std::string& family);

// $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
std::string UserFontsFolder();

enum class FontInstall { kInstalled, kNoFile, kNotCopied, kNotAFont, kCacheNotRefreshed };

struct FontInstallResult {
    FontInstall status = FontInstall::kInstalled;
    std::string target;  // the installed file's path
    std::string error;   // what failed, for the caller's log
    bool ok() const { return status == FontInstall::kInstalled; }
};

// Installs the font file at `path` into `fonts_folder`. A copy that is not a
// font is removed again.
FontInstallResult InstallUserFont(const std::string& path, const std::string& fonts_folder);

}  // namespace crest::gfx
