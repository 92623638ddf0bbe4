#include "kitbag/timer_font.h"

#include <spdlog/spdlog.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/proc/process.h"

namespace kitbag {

namespace fs = std::filesystem;

bool IsFontFamilyInstalled(const std::string& family) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString wanted = QString::fromStdString(family);
    for (const QString& known : QFontDatabase::families())
        if (known.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::string UserFontsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') return std::string(data) + "/fonts";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/fonts";
}

bool InstallFontFile(const std::string& path, const std::string& fonts_folder) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    const fs::path target = fs::path(fonts_folder) / fs::path(path).filename();
    fs::create_directories(fonts_folder, ec);
    if (ec || !fs::is_directory(fonts_folder)) {
        spdlog::error("font {}: folder {} cannot be made: {}", path, fonts_folder, ec.message());
        return false;
    }
    fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        spdlog::error("font {}: not copied to {}: {}", path, target.string(), ec.message());
        return false;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
        QFontDatabase::addApplicationFont(QString::fromStdString(target.string())) < 0) {
        spdlog::error("font {}: not a font file", target.string());
        fs::remove(target, ec);
        return false;
    }
    crest::proc::StartOptions options;
    options.discard_output = true;
    std::string error;
    auto cache = crest::proc::StartHidden("fc-cache", {fonts_folder}, options, &error);
    if (cache == nullptr) {
        spdlog::error("font {}: fc-cache not started: {}", target.string(), error);
        return false;
    }
    if (!cache->Wait(std::chrono::seconds(30)) || cache->exit_code() != 0) {
        spdlog::error("font {}: fc-cache did not refresh {}", target.string(), fonts_folder);
        return false;
    }
    spdlog::info("font installed for the user: {}", target.string());
    return true;
}

}  // namespace kitbag
