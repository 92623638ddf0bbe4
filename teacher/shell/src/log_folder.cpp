#include "shell/log_folder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/proc/folders.h"
#include "platform/text/codepage.h"
#include "platform/text/winpath.h"

namespace lectern {
namespace {

constexpr std::size_t kMaxSettingLength = 259;

std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])) != 0) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])) != 0) --e;
    return s.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// One value of an INI file, as the Windows profile functions read it: section
// and key names in any case, blanks around the value and one pair of quotes
// around it removed.
std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string line;
    bool in_section = false;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        first = false;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            in_section = close != std::string::npos &&
                         EqualsNoCase(Trim(trimmed.substr(1, close - 1)), section);
            continue;
        }
        if (!in_section) continue;
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos || !EqualsNoCase(Trim(trimmed.substr(0, eq)), key)) continue;
        std::string value = Trim(trimmed.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

// Creates no parents, so callers go from the outer folder inwards. The closing check decides the
// result, so a folder that something else made in the meantime counts as success.
bool MakeFolderOneLevel(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directory(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string ReadConfigLogFile(const std::string& config_folder) {
    std::string value = ReadIniValue(config_folder + "/Lectern.config", "CONFIG", "LOGFILE");
    // The file may be in the ANSI code page, as the Windows tools write it.
    if (!crest::text::IsValidUtf8(value)) value = crest::text::AnsiToUtf8(value);
    if (value.size() > kMaxSettingLength) {
        std::size_t end = kMaxSettingLength;
        while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
        value.resize(end);
    }
    return value;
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
    // Trailing slashes go before the name is added: /data// gives /data/Log.
    std::string folder = data_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string log = folder + "/Log";
    MakeFolderOneLevel(log);
    // Returned even if the folder could not be made, so the path may not exist.
    return log;
}

std::string GetLogDir() {
    return GetLogDir(crest::proc::ProgramFolder(), crest::proc::DataFolder());
}

}  // namespace lectern
