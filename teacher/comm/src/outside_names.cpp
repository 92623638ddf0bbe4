/*
 * Checks and takes apart names and addresses that come from elsewhere, so that a file name cannot
 * lead out of the folder it is joined to.
 */
#include "comm/outside_names.h"

#include <cctype>

namespace crest::comm {
namespace {

// `prefix` must be lower case, since `text` alone is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed: without it the set would end at the zero byte and not contain it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string FileInFolder(std::string_view folder, std::string_view name) {
    if (folder.empty() || !IsPlainFileName(name)) return {};
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::string LastUrlPart(std::string_view url) {
    const auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace crest::comm
