#include "rigwizard/install_log.h"

#include <cstdio>
#include <filesystem>

namespace rigwizard {

InstallLog::InstallLog(std::string data_folder, std::function<std::tm()> now)
    : folder_(std::move(data_folder) + "/Log"), now_(std::move(now)) {}

std::string InstallLog::FilePath(const std::tm& when) const {
    char name[64];
    std::snprintf(name, sizeof(name), "/WebService_LOG_%d%02d%02d.txt", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday);
    return folder_ + name;
}

void InstallLog::WriteInstallLog(const std::string& label, const std::string& value) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::tm when = now_();
    char time_text[16];
    std::snprintf(time_text, sizeof(time_text), "%02d:%02d:%02d", when.tm_hour, when.tm_min,
                  when.tm_sec);
    const std::string line = std::string(time_text) + " " + label + value + "\n";
    if (line.size() > kMaxLogLine) return;
    std::FILE* file = std::fopen(FilePath(when).c_str(), "a");
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace rigwizard
