/*
 * Builds a folder that mirrors a build folder through symlinks, with the names in `copied` as real
 * files. It stops at the first error and leaves what was already placed.
 */
#include "harness/program_folder.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace crest::harness {

bool MakeProgramFolder(const std::string& build_folder, const std::string& folder,
                       const std::vector<std::string>& copied, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        *error = "cannot make " + folder + ": " + ec.message();
        return false;
    }
    std::vector<fs::directory_entry> entries;
    // The error_code overloads do not throw; a failed open or step sets `ec`, which ends the loop
    // and is reported below.
    for (auto it = fs::directory_iterator(build_folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        *error = "cannot list " + build_folder + ": " + ec.message();
        return false;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const fs::path target = fs::path(folder) / name;
        // Clears an entry from an earlier run, since creating a link over an existing name fails;
        // a symlink is removed itself, not what it points to.
        fs::remove_all(target, ec);
        if (std::find(copied.begin(), copied.end(), name) != copied.end()) {
            fs::copy_file(entry.path(), target, ec);
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), target, ec);
        } else {
            fs::create_symlink(entry.path(), target, ec);
        }
        if (ec) {
            *error = "cannot put " + name + " into " + folder + ": " + ec.message();
            return false;
        }
    }
    // The loop above visits only what the build folder holds, so a name it lacks raises no error
    // there; this looks for each one in the result.
    for (const std::string& name : copied) {
        if (!fs::exists(fs::path(folder) / name)) {
            *error = "no " + name + " in " + build_folder;
            return false;
        }
    }
    return true;
}

}  // namespace crest::harness
