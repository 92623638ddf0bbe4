#pragma once
// Deletes a folder with everything in it. Read-only entries are made writable
// on the way; symbolic links are removed themselves, never followed, so
// nothing outside the tree is touched.

#include <cstddef>
#include <string>

#include "dirsweep/error_log.h"

namespace dirsweep {

enum class SweepResult {
    kRemoved,  // the folder is gone
    kMissing,  // nothing of that name: quietly nothing to do
    kPartial,  // some entries stayed (each one logged)
    kRefused,  // empty path, a file-system root, or not a folder
};

// At most this many sub-folders are entered per folder level; the rest stay.
inline constexpr std::size_t kMaxSubfoldersPerLevel = 300;

// True for the texts the cleaner never deletes: empty, or a file-system root.
bool IsForbiddenTarget(const std::string& folder);

// Strips one trailing separator ('\' or '/') from a folder text.
std::string StripOneTrailingSeparator(std::string text);

class FolderRemover {
  public:
    explicit FolderRemover(const ErrorLog& log) : log_(log) {}

    // Removes `folder` (one trailing separator is dropped first).
    SweepResult Remove(std::string folder);

  private:
    // Deletes the tree under `folder` and the folder itself; returns false when
    // anything stayed.
    bool DeleteFolderTree(const std::string& folder);
    void LogFailure(int error, const std::string& path, const char* what);

    const ErrorLog& log_;
};

// The cleaner's whole run: `argument` is the folder text as given.
// Returns the exit code: 0 removed or nothing to do, 1 partial, 2 refused.
int RunSweep(std::string argument, const ErrorLog& log);

}  // namespace dirsweep
