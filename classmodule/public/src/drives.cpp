/*
 * Lists the mounted drives by reading /proc/mounts and asking /sys whether each device is
 * removable. ParseMountTable does the work on plain text and a given sys root; ListDrives feeds it
 * the real ones unless a test table is set, which then replaces the system's answer whole.
 */
#include "deskpanel/drives.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

std::mutex g_fake_mutex;  // guards g_fake
std::optional<std::vector<Drive>> g_fake;

// "\040" and the other octal escapes of /proc/mounts.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash, and all must be octal digits; otherwise the
        // backslash is kept as text. "my\040disk" reads "040" as 32 and gives "my disk".
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool ReadFlag(const fs::path& file) {
    std::ifstream in(file);
    int value = 0;
    return (in >> value) && value == 1;
}

bool IsRemovable(const std::string& device, const std::string& sys_root) {
    const std::string name = fs::path(device).filename().string();
    std::error_code ec;
    fs::path node = fs::path(sys_root) / "class/block" / name;
    if (!fs::exists(node, ec)) return false;
    // The entries of class/block are links. Only the resolved path puts a partition below its
    // disk, as in ".../block/sda/sda1", which the look at the parent folder further down relies
    // on.
    const fs::path real = fs::canonical(node, ec);
    if (!ec) node = real;
    if (fs::exists(node / "removable", ec)) return ReadFlag(node / "removable");
    // A partition: its disk is the folder above.
    return fs::exists(node.parent_path() / "removable", ec) &&
           ReadFlag(node.parent_path() / "removable");
}

bool IsDriveDevice(const std::string& device) {
    // Mounts without a device node, such as proc or tmpfs, drop out here; the name test then drops
    // loop devices and RAM disks.
    if (device.rfind("/dev/", 0) != 0) return false;
    const std::string name = device.substr(5);
    return name.rfind("loop", 0) != 0 && name.rfind("ram", 0) != 0 && name.rfind("zram", 0) != 0;
}

}  // namespace

std::vector<Drive> ParseMountTable(const std::string& mounts, const std::string& sys_root) {
    std::vector<Drive> drives;
    std::istringstream lines(mounts);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string mount_point;
        if (!(fields >> device >> mount_point)) continue;
        device = Unescape(device);
        mount_point = Unescape(mount_point);
        if (!IsDriveDevice(device)) continue;
        bool seen = false;
        // The first line for a mount point wins; later mounts on the same point are ignored.
        for (const Drive& d : drives) seen = seen || d.mount_point == mount_point;
        if (seen) continue;
        drives.push_back({mount_point, IsRemovable(device, sys_root) ? DriveKind::kRemovable
                                                                     : DriveKind::kFixed});
    }
    return drives;
}

std::vector<Drive> ListDrives() {
    {
        // The lock covers only the copy of the test table and is released before the system files
        // are read.
        std::lock_guard<std::mutex> lock(g_fake_mutex);
        if (g_fake) return *g_fake;
    }
    std::ifstream in("/proc/mounts");
    std::stringstream text;
    text << in.rdbuf();
    return ParseMountTable(text.str(), "/sys");
}

void SetDriveTableForTesting(std::optional<std::vector<Drive>> drives) {
    std::lock_guard<std::mutex> lock(g_fake_mutex);
    g_fake = std::move(drives);
}

}  // namespace deskpanel
