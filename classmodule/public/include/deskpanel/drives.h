#pragma once
// Drives as the file browsers show them: the mounted block devices, each a
// fixed disk or a removable drive, by its mount point. The table comes from
// /proc/mounts and sysfs; tests put a fake table in its place.

#include <optional>
#include <string>
#include <vector>

namespace deskpanel {

enum class DriveKind { kFixed, kRemovable };

struct Drive {
    std::string mount_point;
    DriveKind kind = DriveKind::kFixed;
    bool operator==(const Drive&) const = default;
};

// The drives in a mounts text ("device mount-point type options ..." lines,
// octal escapes as /proc/mounts writes them): devices under /dev/ except loop,
// RAM and device-mapper snapshots, removable when sysfs under `sys_root` says
// so for the device or its disk. Each mount point once, in the text's order.
std::vector<Drive> ParseMountTable(const std::string& mounts, const std::string& sys_root);

// The machine's drives, or the test table when one is set.
std::vector<Drive> ListDrives();
void SetDriveTableForTesting(std::optional<std::vector<Drive>> drives);

}  // namespace deskpanel
