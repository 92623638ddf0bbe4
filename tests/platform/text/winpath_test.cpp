/*
 * Checks joining, splitting and naming of Windows paths, and how they map to native ones.
 */
#include "platform/text/winpath.h"

#include <gtest/gtest.h>

using namespace crest::text;

TEST(WinPath, JoinAndSplit) {
    EXPECT_EQ(WinJoin("C:\\CRFTP\\", "\\Teacher"), "C:\\CRFTP\\Teacher");
    EXPECT_EQ(WinJoin("", "a"), "a");
    EXPECT_EQ(WinSplit("C:\\a\\\\b/c"), (std::vector<std::string>{"C:", "a", "b", "c"}));
    EXPECT_EQ(WinDirName("C:\\a\\b.txt"), "C:\\a");
    EXPECT_EQ(WinBaseName("C:\\a\\b.txt"), "b.txt");
    EXPECT_EQ(WinBaseName("b.txt"), "b.txt");
}

TEST(WinPath, DriveLettersMapUnderTheDriveRoot) {
    EXPECT_TRUE(HasDriveLetter("C:\\CRFTP"));
    EXPECT_FALSE(HasDriveLetter("\\Teacher"));
    EXPECT_EQ(ToNativePath("C:\\CRFTP\\x", "/data/drives/"), "/data/drives/C/CRFTP/x");
    // The drive letter becomes an upper-case folder under the root, with or without a slash after
    // the root; a path without a drive stays relative.
    EXPECT_EQ(ToNativePath("c:", "/d"), "/d/C");
    EXPECT_EQ(ToNativePath("Develop\\temp", "/d"), "Develop/temp");
    EXPECT_EQ(ToWinSeparators("a/b/c"), "a\\b\\c");
}
