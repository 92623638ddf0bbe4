#include "siteprobe/machine_facts.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/adapters.h"

namespace siteprobe {
namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// False only when the system knows the interface and reports it down; the
// adapters of a test table are taken as up.
bool InterfaceUp(const std::string& name) {
    if (name.empty() || name.size() >= IFNAMSIZ) return true;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    ifreq request{};
    std::memcpy(request.ifr_name, name.c_str(), name.size());
    const bool known = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    ::close(fd);
    return !known || (request.ifr_flags & IFF_UP) != 0;
}

bool HasLan() {
    for (const crest::net::Adapter& adapter : crest::net::ListAdapters(false)) {
        if (adapter.loopback || !InterfaceUp(adapter.name)) continue;
        for (const auto& address : adapter.addresses)
            if (!address.ip.empty() && address.ip != "0.0.0.0") return true;
    }
    return false;
}

std::optional<double> Number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || !(value > 0) || value > 1e9) return std::nullopt;
    return value;
}

}  // namespace

int InternetConnectedState(const ResultsFile& results) {
    std::string block = "网络连接状态：\n";
    const bool lan = HasLan();
    block += lan ? "网络已连接：LAN\n\n" : "网络未连接\n\n";
    results.Append(block);
    return lan ? 1 : 0;
}

const char* CpuTypeName(std::string_view machine) {
    if (machine == "i386") return "Intel 386";
    if (machine == "i486") return "Intel 486";
    if (machine == "x86_64" || machine == "i586" || machine == "i686") return "Intel Pentium";
    return "Unknown";
}

const char* GetCpuType(const ResultsFile& results) {
    utsname name{};
    const char* type = ::uname(&name) == 0 ? CpuTypeName(name.machine) : "Unknown";
    results.Append(std::string("CPU类型：") + type + "\n");
    return type;
}

std::optional<std::uint32_t> CpuMhzFromTexts(std::string_view sysfs_khz, std::string_view cpuinfo) {
    if (auto khz = Number(sysfs_khz)) return static_cast<std::uint32_t>(std::lround(*khz / 1000));
    std::size_t start = 0;
    while (start < cpuinfo.size()) {
        std::size_t end = cpuinfo.find('\n', start);
        if (end == std::string_view::npos) end = cpuinfo.size();
        const std::string_view line = cpuinfo.substr(start, end - start);
        start = end + 1;
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (auto mhz = Number(line.substr(colon + 1)))
            return static_cast<std::uint32_t>(std::lround(*mhz));
        return std::nullopt;
    }
    return std::nullopt;
}

unsigned long GetCpuSpeed(const ResultsFile& results) {
    const auto mhz =
        CpuMhzFromTexts(ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"),
                        ReadText("/proc/cpuinfo"));
    if (!mhz) {
        results.Append("CPU速度：\n\n");
        return 0;
    }
    results.Append("CPU速度：" + std::to_string(*mhz) + "MHz\n");
    return *mhz;
}

unsigned long GetMemory(const ResultsFile& results) {
    struct sysinfo info {};
    std::uint64_t bytes = 0;
    if (::sysinfo(&info) == 0) bytes = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    const std::uint64_t mb = bytes >> 20;
    results.Append("内存：" + std::to_string(mb) + "MB \n\n");
    return static_cast<unsigned long>(mb);
}

std::string GetSystemDiskInfo(const std::string& system_folder, const ResultsFile& results) {
    std::error_code ec;
    if (system_folder.empty() || !std::filesystem::is_directory(system_folder, ec)) return "";
    std::string total;
    std::string free;
    struct statvfs disk {};
    if (::statvfs(system_folder.c_str(), &disk) == 0) {
        const std::uint64_t unit = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
        total = std::to_string((static_cast<std::uint64_t>(disk.f_blocks) * unit) >> 30);
        free = std::to_string((static_cast<std::uint64_t>(disk.f_bavail) * unit) >> 30);
    }
    results.Append("系统盘总空间：" + total + "GB \n系统盘可用空间：" + free + "GB \n\n");
    return free;
}

}  // namespace siteprobe
