#include "shell/skin_font.h"

#include <glog/logging.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/proc/process.h"

namespace lectern {

namespace fs = std::filesystem;

bool IsFontFamilyInstalled(const std::string& family) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString wanted = QString::fromStdString(family);
    for (const QString& known : QFontDatabase::families()) {
        if (known.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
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
    fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        LOG(ERROR) << "Font " << path << " could not be copied to " << target.string() << ": "
                   << ec.message();
        return true;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
        QFontDatabase::addApplicationFont(QString::fromStdString(target.string())) < 0) {
        LOG(ERROR) << "Font " << target.string() << " could not be loaded";
    }
    crest::proc::StartOptions options;
    options.discard_output = true;
    std::string error;
    auto cache = crest::proc::StartHidden("fc-cache", {fonts_folder}, options, &error);
    if (cache == nullptr) {
        LOG(ERROR) << "fc-cache could not be started: " << error;
    } else if (!cache->Wait(std::chrono::seconds(20)) || cache->exit_code() != 0) {
        LOG(ERROR) << "fc-cache did not refresh " << fonts_folder;
    }
    LOG(INFO) << "Font installed for the user: " << target.string();
    return true;
}

void InstallSkinFont(const std::string& program_folder) {
    // The family name doubles as the file name under skin, so the two must stay the same.
    if (IsFontFamilyInstalled(kSkinFontFamily)) return;
    const std::string file = program_folder + "/skin/" + kSkinFontFamily + ".ttf";
    if (!InstallFontFile(file)) LOG(INFO) << "Skin font not installed, no file: " << file;
}

}  // namespace lectern
