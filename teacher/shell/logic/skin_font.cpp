#include "shell/skin_font.h"

#include <glog/logging.h>

namespace lectern {

bool InstallFontFile(const std::string& path, const std::string& fonts_folder) {
    const crest::gfx::FontInstallResult result = crest::gfx::InstallUserFont(path, fonts_folder);
    if (result.status == crest::gfx::FontInstall::kNoFile) return false;
    if (!result.ok()) {
        LOG(ERROR) << "Font " << path << ": " << result.error;
        return true;
    }
    LOG(INFO) << "Font installed for the user: " << result.target;
    return true;
}

void InstallSkinFont(const std::string& program_folder) {
    if (IsFontFamilyInstalled(kSkinFontFamily)) return;
    const std::string file = program_folder + "/skin/" + kSkinFontFamily + ".ttf";
    if (!InstallFontFile(file)) LOG(INFO) << "Skin font not installed, no file: " << file;
}

bool WarnWithoutChineseFont() {
    const std::vector<std::string> families = crest::gfx::ChineseFontFamilies();
    if (!families.empty()) return true;
    LOG(WARNING) << "No installed font covers Chinese text: the program's labels will show as "
                    "boxes. Install one (Debian: fonts-wqy-microhei; scripts/install-deps.sh "
                    "does)";
    return false;
}

}  // namespace lectern
