/*
 * Answers which font families Qt knows and installs a font file for the current user. The Qt
 * questions need a running QGuiApplication, so each is guarded by a cast that fails in a console
 * program. An install goes in a fixed order: check the source, copy it, let Qt try the copy, then
 * have fc-cache rescan the folder. The first three steps end the install when they fail.
 */
#include "platform/gfx/user_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/proc/process.h"

namespace crest::gfx {
namespace fs = std::filesystem;

bool IsFontFamilyInstalled(const std::string& family) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString wanted = QString::fromStdString(family);
    for (const QString& known : QFontDatabase::families())
        if (known.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::vector<std::string> ChineseFontFamilies() {
    std::vector<std::string> families;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return families;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        families.push_back(family.toStdString());
    return families;
}

std::string UserFontsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the folder
    // under HOME is used instead.
    if (data != nullptr && *data == '/') return std::string(data) + "/fonts";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/fonts";
}

FontInstallResult InstallUserFont(const std::string& path, const std::string& fonts_folder) {
    FontInstallResult result;
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it simply counts as no file.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        result.status = FontInstall::kNoFile;
        result.error = "no font file " + path;
        return result;
    }
    const fs::path target = fs::path(fonts_folder) / fs::path(path).filename();
    result.target = target.string();
    fs::create_directories(fonts_folder, ec);
    if (!ec) fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        result.status = FontInstall::kNotCopied;
        result.error = "not copied to " + result.target + ": " + ec.message();
        return result;
    }
    // Qt gives a negative id for a file it cannot load as a font. Without a QGuiApplication this
    // test is skipped and the copy stays unchecked.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
        QFontDatabase::addApplicationFont(QString::fromStdString(result.target)) < 0) {
        fs::remove(target, ec);
        result.status = FontInstall::kNotAFont;
        result.error = result.target + " is not a font file";
        return result;
    }
    crest::proc::StartOptions options;
    options.discard_output = true;
    std::string error;
    auto cache = crest::proc::StartHidden("fc-cache", {fonts_folder}, options, &error);
    // From here on the font stays in place: a failed refresh changes only the status and the error
    // text.
    if (cache == nullptr) {
        result.status = FontInstall::kCacheNotRefreshed;
        result.error = "fc-cache not started: " + error;
    } else if (!cache->Wait(std::chrono::seconds(30)) || cache->exit_code() != 0) {
        result.status = FontInstall::kCacheNotRefreshed;
        result.error = "fc-cache did not refresh " + fonts_folder;
    }
    return result;
}

}  // namespace crest::gfx
