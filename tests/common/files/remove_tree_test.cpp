/*
 * Runs RemoveDirectoryTree on real folders inside a temporary directory and checks what goes, what
 * stays and which number comes back. In these cases the result is 1 when a folder or link was
 * there to work on and 0 when the path was missing. Links are removed as entries of their own,
 * without following them into their target.
 */
#include "common/files/remove_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "harness/files.h"
#include "harness/temp_dir.h"

namespace crest::files {
namespace {

namespace fs = std::filesystem;
using harness::WriteFile;

TEST(RemoveDirectoryTree, RemovesFilesReadOnlyFilesAndSubFolders) {
    harness::TempDir tmp;
    const std::string root = tmp.path() + "/AskTemp";
    fs::create_directories(root + "/photos/inner");
    WriteFile(root + "/a.jpg", "a");
    WriteFile(root + "/locked.png", "b");
    chmod((root + "/locked.png").c_str(), 0444);
    WriteFile(root + "/photos/1.png", "c");
    WriteFile(root + "/photos/inner/2.png", "d");
    // Set after 2.png is written, since an ordinary user cannot add entries to a folder without
    // write permission. Such a user cannot remove entries from it either, so its mode has to
    // change before 2.png can go.
    chmod((root + "/photos/inner").c_str(), 0555);
    // A link to a folder outside is removed, what it points to is kept.
    fs::create_directories(tmp.path() + "/keep");
    WriteFile(tmp.path() + "/keep/k.txt", "k");
    fs::create_directory_symlink(tmp.path() + "/keep", root + "/link");

    EXPECT_EQ(RemoveDirectoryTree(root + "/"), 1);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(tmp.path() + "/keep/k.txt"));
}

TEST(RemoveDirectoryTree, MissingFolderAndDotNames) {
    harness::TempDir tmp;
    EXPECT_EQ(RemoveDirectoryTree(tmp.path() + "/none"), 0);

    const std::string root = tmp.path() + "/AskTemp";
    fs::create_directories(root);
    WriteFile(root + "/.hidden", "h");
    WriteFile(root + "/shown", "s");
    // The result is 1 although the folder remains: the dot file is kept, and so is its parent.
    EXPECT_EQ(RemoveDirectoryTree(root), 1);
    EXPECT_TRUE(fs::exists(root + "/.hidden"));
    EXPECT_FALSE(fs::exists(root + "/shown"));
}

TEST(RemoveDirectoryTree, AFolderThatIsALinkGoesAloneNotWhatItPointsTo) {
    harness::TempDir tmp;
    fs::create_directories(tmp.path() + "/elsewhere");
    WriteFile(tmp.path() + "/elsewhere/photo.jpg", "p");
    fs::create_directory_symlink(tmp.path() + "/elsewhere", tmp.path() + "/Temp");

    EXPECT_EQ(RemoveDirectoryTree(tmp.path() + "/Temp/"), 1);
    // symlink_status looks at the link itself, where a plain exists would follow it to the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.path() + "/Temp")));
    EXPECT_TRUE(fs::exists(tmp.path() + "/elsewhere/photo.jpg"));
}

}  // namespace
}  // namespace crest::files
