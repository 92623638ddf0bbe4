/*
 * Finds the LibreOffice program that runs the document conversions. A path configured in the
 * registry decides the matter when present; otherwise the folders in PATH are tried in order, and
 * an empty string means none was found.
 */
#include "deskpanel/office_settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"

namespace deskpanel {
namespace {

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindSoffice() {
    namespace reg = crest::registry;
    reg::Key key;
    std::string configured;
    if (reg::Ok(
            reg::OpenKey(reg::Root::kLocalMachine, kOfficeSettingsKey, reg::Access::kRead, &key))) {
        key.GetString(kSofficePathValue, &configured);
    }
    // A configured path that is not an executable file gives an empty result and no search of
    // PATH, so a different installation is not picked silently.
    if (!configured.empty()) return IsExecutableFile(configured) ? configured : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    // For "/a:/b" start goes 0, 3, 6 and the loop ends, as 6 exceeds the size 5. Empty entries are
    // skipped.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/soffice";
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace deskpanel
