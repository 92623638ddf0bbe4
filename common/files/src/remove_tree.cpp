/*
 * Deletes a folder tree depth first, emptying each subfolder by recursion before its rmdir, and
 * passes over entries that fail so that the rest are still tried.
 */
#include "common/files/remove_tree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crest::files {
namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
    return folder + "/" + name;
}

// Gives the owner write access so a read-only entry can go.
void ResetAttributes(const std::string& path, const struct stat& st) {
    chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
}

// lstat follows a link when its path ends in '/', so the slashes must go before the link test.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

int RemoveListed(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The '.' test also drops "." and "..", which would otherwise send the recursion into this
        // folder again and up into its parent.
        if (name.empty() || name[0] == '.') continue;
        const std::string path = Join(folder, name);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            RemoveListed(path);
            ResetAttributes(path, st);
            rmdir(path.c_str());
        } else {
            // chmod follows links, so calling it on one would change the target's mode.
            if (!S_ISLNK(st.st_mode)) ResetAttributes(path, st);
            unlink(path.c_str());
        }
    }
    closedir(dir);
    rmdir(folder.c_str());
    return 1;
}

}  // namespace

int RemoveDirectoryTree(const std::string& folder) {
    // A link in the folder's place goes itself; what it points to stays.
    const std::string self = WithoutTrailingSlashes(folder);
    struct stat st {};
    if (!self.empty() && lstat(self.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return unlink(self.c_str()) == 0 ? 1 : 0;
    return RemoveListed(folder);
}

}  // namespace crest::files
