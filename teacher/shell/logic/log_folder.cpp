#include "shell/log_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/proc/folders.h"
#include "platform/text/profile.h"
#include "platform/text/winpath.h"

namespace lectern {
namespace {

constexpr std::size_t kMaxSettingLength = 259;

bool MakeFolderOneLevel(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directory(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string ReadConfigLogFile(const std::string& config_folder) {
    return crest::text::ReadProfileString(config_folder + "/Lectern.config", "CONFIG", "LOGFILE",
                                          "", kMaxSettingLength);
}

std::string GetLogDir(const std::string& config_folder, const std::string& data_folder) {
    const std::string setting = ReadConfigLogFile(config_folder);
    std::error_code ec;
    if (!setting.empty()) {
        const std::string base = crest::text::ToNativePath(setting, data_folder);
        if (std::filesystem::exists(base, ec)) {
            const std::string lectern = base + "Lectern";
            const std::string log = lectern + "/Log";
            if (MakeFolderOneLevel(lectern) && MakeFolderOneLevel(log)) return log;
        }
    }
    std::string folder = data_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string log = folder + "/Log";
    MakeFolderOneLevel(log);
    return log;
}

std::string GetLogDir() {
    return GetLogDir(crest::proc::ProgramFolder(), crest::proc::DataFolder());
}

}  // namespace lectern
