/*
 * Rewrites a local path as one that starts with the share's name, by cutting off the share folder
 * in its native or its Windows spelling.
 */
#include "deskpanel/board/ftp_share_path.h"

#include <algorithm>

#include "platform/proc/folders.h"
#include "platform/text/winpath.h"

namespace deskpanel {
namespace {

constexpr std::string_view kShareName = "CRFTP";
constexpr std::string_view kWindowsShare = "C:/CRFTP";

// `path` starts with `root` followed by '/' (or is `root`).
bool Below(std::string_view path, std::string_view root) {
    // Without a data folder the root is empty, and an empty root would be a prefix of every path.
    if (root.empty() || !path.starts_with(root)) return false;
    // Keeps "C:/CRFTP2/a.doc" from counting as below "C:/CRFTP".
    return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

std::string FtpShareRoot() {
    const std::string data = crest::proc::DataFolder();
    if (data.empty()) return {};
    std::string root = crest::text::ToNativePath("C:\\CRFTP", data);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string ShareRelativePath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    for (const std::string& root : {FtpShareRoot(), std::string(kWindowsShare)}) {
        // "C:\CRFTP\a.doc" becomes "CRFTP/a.doc"; a path below neither root returns whole, with
        // forward slashes.
        if (Below(slashed, root)) return std::string(kShareName) + slashed.substr(root.size());
    }
    return slashed;
}

}  // namespace deskpanel
