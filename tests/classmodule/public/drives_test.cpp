// Drives from a mounts table and sysfs, and the drive records of both kinds.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/drives.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

// A sysfs tree with a fixed disk sda and a removable stick sdb.
void FakeDisk(const std::string& sys, const std::string& disk, const std::string& partition,
              bool removable) {
    // The partition folder lies inside the disk's folder, next to the disk's removable file. The
    // class/block entry is only a link to it, so a reader must follow the link and go up one level
    // to learn the kind. The link target counts from class/block, where ../../ leads back to sys.
    const std::string node = sys + "/devices/pci0/" + disk;
    fs::create_directories(node + "/" + partition);
    crest::harness::WriteFile(node + "/removable", removable ? "1\n" : "0\n");
    fs::create_directories(sys + "/class/block");
    fs::create_directory_symlink("../../devices/pci0/" + disk + "/" + partition,
                                 sys + "/class/block/" + partition);
}

TEST(DrivesTest, MountTableGivesFixedAndRemovableMountPoints) {
    crest::harness::TempDir sys("dpsys");
    FakeDisk(sys.path(), "sda", "sda1", false);
    FakeDisk(sys.path(), "sdb", "sdb1", true);
    const std::string mounts =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "/dev/loop0 /snap/core squashfs ro 0 0\n"
        "/dev/sdb1 /media/user/U\\040DISK vfat rw 0 0\n"
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/nvme0n1p2 /home ext4 rw 0 0\n";
    // Drives keep the order of the table. The proc, tmpfs and loop lines give none, and the second
    // line for / adds no duplicate. The octal escape \040 is read as a space. nvme0n1p2 has no
    // entry in the fake sysfs and still counts as fixed.
    EXPECT_EQ(ParseMountTable(mounts, sys.path()),
              (std::vector<Drive>{{"/", DriveKind::kFixed},
                                  {"/media/user/U DISK", DriveKind::kRemovable},
                                  {"/home", DriveKind::kFixed}}));
}

TEST(DrivesTest, DiskInfoAppendsDrivesOfTheAskedKind) {
    // This table stands in for the machine's until nullopt is set below.
    SetDriveTableForTesting(
        std::vector<Drive>{{"/", DriveKind::kFixed}, {"/data", DriveKind::kFixed}});
    std::vector<FileItem> entries;
    Public::GetDiskInfo("U盘", &entries);
    EXPECT_TRUE(entries.empty());
    Public::GetDiskInfo("光驱", &entries);
    EXPECT_TRUE(entries.empty());
    Public::GetDiskInfo("硬盘", &entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], (FileItem{"", "", "/data", "/data", ""}));

    SetDriveTableForTesting(std::vector<Drive>{{"/media/u", DriveKind::kRemovable}});
    Public::GetDiskInfo("U盘", &entries);
    // The call appends without clearing, so the two fixed drives stay and the removable one is
    // third.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].Path, "/media/u");
    SetDriveTableForTesting(std::nullopt);
    ListDrives();  // the machine's own table (a container may have no block devices)
}

}  // namespace
}  // namespace deskpanel
