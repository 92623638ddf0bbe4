/*
 * Turns a name from outside into a path directly inside a given folder, or refuses it.
 */
#include "deskpanel/safe_paths.h"

#include <filesystem>

namespace deskpanel {

std::string SafeBaseName(std::string_view name) {
    const std::size_t cut = name.find_last_of("/\\");
    std::string base(cut == std::string_view::npos ? name : name.substr(cut + 1));
    if (base == "." || base == ".." || base.find('\0') != std::string::npos) return {};
    return base;
}

bool ChildPath(const std::string& folder, std::string_view name, std::string* path) {
    const std::string base = SafeBaseName(name);
    if (base.empty() || folder.empty()) return false;
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(folder).lexically_normal();
    const fs::path child = (parent / base).lexically_normal();
    // For folder "/a/b/" the normalised parent keeps its slash while the child's parent is "/a/b";
    // appending "" adds the slash for the second comparison.
    if (child.parent_path() != parent && child.parent_path() / "" != parent) return false;
    *path = (folder.back() == '/' ? folder : folder + "/") + base;
    return true;
}

}  // namespace deskpanel
