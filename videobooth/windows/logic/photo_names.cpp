/*
 * Turns a moment into a photo name, finds a free path for it, splits paths, and packs a path into
 * a control's image text and back. NewPhotoPath builds on PhotoFileName and only looks at the
 * disk, so the caller has to write the file before it asks again for the same moment.
 */
#include "dorided/photo_names.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace crest::booth {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as taken.
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string PhotoFileName(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()) % 1000;
    char text[64];
    // Fixed widths with leading zeros let names sort by local time. The remainder is negative for
    // moments before 1970, so -1 becomes 999.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms.count() < 0 ? ms.count() + 1000 : ms.count()));
    return std::string("Corvel展台") + text + ".jpg";
}

std::string NewPhotoPath(const std::string& folder, std::chrono::system_clock::time_point when) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string name = PhotoFileName(when);
    std::string path = base + name;
    const std::string stem = path.substr(0, path.size() - 4);  // without ".jpg"
    // The first clash gets "_2", the next "_3"; the stem stays the same, so suffixes do not pile
    // up.
    for (int n = 2; Exists(path); ++n) path = stem + "_" + std::to_string(n) + ".jpg";
    return path;
}

std::string FileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    // The separator stays on the folder, so a file name can be appended directly.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace crest::booth

namespace crest::booth {

std::string PictureImageText(const std::string& path) {
    if (path.empty()) return {};
    // A path with an apostrophe goes into double quotes, as the reader stops at the first matching
    // quote.
    const char quote = path.find('\'') == std::string::npos ? '\'' : '"';
    return std::string("file=") + quote + path + quote;
}

std::string PathOfPictureImage(const std::string& image) {
    // Seven characters is the shortest packed form, file= with two quotes; other text comes back
    // unchanged.
    if (image.size() >= 7 && image.compare(0, 5, "file=") == 0) {
        const char quote = image[5];
        const auto end = image.find(quote, 6);
        if (end != std::string::npos) return image.substr(6, end - 6);
    }
    return image;
}

}  // namespace crest::booth
