#include "kitbag/timer_font.h"

#include <spdlog/spdlog.h>

namespace kitbag {

bool InstallFontFile(const std::string& path, const std::string& fonts_folder) {
    const crest::gfx::FontInstallResult result = crest::gfx::InstallUserFont(path, fonts_folder);
    if (!result.ok()) {
        if (result.status != crest::gfx::FontInstall::kNoFile)
            spdlog::error("font {}: {}", path, result.error);
        return false;
    }
    spdlog::info("font installed for the user: {}", result.target);
    return true;
}

}  // namespace kitbag
