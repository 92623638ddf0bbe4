/*
 * Removes a folder tree depth first and reports how far it got. RunSweep cleans the argument, lets
 * FolderRemover::Remove check the target and turns its result into an exit code. The recursion in
 * DeleteFolderTree carries on past single failures, logging them and passing "incomplete" upwards.
 */
#include "dirsweep/folder_remover.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace dirsweep {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Gives the owner write and search rights on a folder so its entries can be
// removed: the nearest thing to clearing a read-only attribute.
void MakeWritable(const std::string& folder) {
    struct stat st {};
    // lstat keeps a symbolic link from passing its target off as the folder. The mask drops the
    // file type bits, and the owner's rights are added to the rest: 0555 becomes 0755. A failed
    // chmod is not reported here but shows up when an entry cannot be deleted.
    if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        chmod(folder.c_str(), (st.st_mode & 07777) | S_IRWXU);
}

}  // namespace

// Resolving the path catches other spellings of the root, such as "/tmp/..". A path that cannot be
// resolved is not forbidden; Remove then finds out with lstat whether it exists.
bool IsForbiddenTarget(const std::string& folder) {
    if (folder.empty()) return true;
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) return false;
    return std::strcmp(resolved, "/") == 0;
}

std::string StripOneTrailingSeparator(std::string text) {
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
}

void FolderRemover::LogFailure(int error, const std::string& path, const char* what) {
    log_.Write(error, "RemoveFolder", std::string(what) + " " + path + ": " + std::strerror(error));
}

// Works in two passes: files and links go while the folder is being read, sub-folders are only
// collected. The listing is closed before the recursion, so open directory handles do not pile up
// with depth.
bool FolderRemover::DeleteFolderTree(const std::string& folder) {
    MakeWritable(folder);
    bool complete = true;
    std::vector<std::string> subfolders;
    {
        std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
        if (!dir) {
            LogFailure(errno, folder, "cannot list");
            return false;
        }
        const std::string prefix = folder + "/";
        while (dirent* entry = readdir(dir.get())) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string path = prefix + name;
            struct stat st {};
            // A skipped entry is not logged here; if it is still there, the rmdir below fails and
            // logs the folder.
            if (lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                // The 301st sub-folder and those after it stay, which also keeps this folder and
                // its parents from being removed.
                if (subfolders.size() < kMaxSubfoldersPerLevel) {
                    subfolders.push_back(std::move(path));
                } else {
                    LogFailure(EMLINK, path, "too many sub-folders, left");
                    complete = false;
                }
                continue;
            }
            // Files and symbolic links alike: unlink removes the link, never its target.
            if (unlink(path.c_str()) != 0) {
                LogFailure(errno, path, "cannot delete");
                complete = false;
            }
        }
    }
    // The call stands before "&& complete" so that an earlier failure does not short-circuit the
    // remaining sub-folders.
    for (const std::string& sub : subfolders) complete = DeleteFolderTree(sub) && complete;
    if (rmdir(folder.c_str()) != 0) {
        // When something below stayed, its cause is already logged and the failing rmdir is only
        // the consequence.
        if (complete) LogFailure(errno, folder, "cannot remove");
        return false;
    }
    return complete;
}

SweepResult FolderRemover::Remove(std::string folder) {
    // The separator has to go before the lstat below: with a trailing "/", a link to a folder
    // would be followed and look like a folder.
    folder = StripOneTrailingSeparator(std::move(folder));
    if (IsForbiddenTarget(folder)) {
        log_.Write(EINVAL, "RemoveFolder", "refused to delete '" + folder + "'");
        return SweepResult::kRefused;
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) return SweepResult::kMissing;
    if (!S_ISDIR(st.st_mode)) return SweepResult::kRefused;  // a file or a link: nothing to do
    return DeleteFolderTree(folder) ? SweepResult::kRemoved : SweepResult::kPartial;
}

int RunSweep(std::string argument, const ErrorLog& log) {
    argument = StripOneTrailingSeparator(std::move(argument));
    // A lone "/" ends here too, since stripping leaves it empty.
    if (argument.empty()) {
        log.Write(EINVAL, "SubMain", "refused: no folder given");
        return 2;
    }
    FolderRemover remover(log);
    switch (remover.Remove(std::move(argument))) {
        case SweepResult::kRemoved:
        case SweepResult::kMissing:
            return 0;
        case SweepResult::kPartial:
            return 1;
        case SweepResult::kRefused:
            return 2;
    }
    return 2;
}

}  // namespace dirsweep
