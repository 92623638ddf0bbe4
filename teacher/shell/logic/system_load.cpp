#include "shell/system_load.h"

#include <fstream>
#include <sstream>

namespace lectern {

SystemLoad::SystemLoad(std::string root) : root_(std::move(root)) {
    if (root_.empty() || root_.back() != '/') root_ += '/';
}

bool SystemLoad::ReadCpuSums(CpuSums& out) const {
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice",
    // in clock ticks, summed over every processor.
    std::ifstream in(root_ + "proc/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream fields(line);
    std::string label;
    std::uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
    fields >> label >> user >> nice >> system >> idle;
    if (!fields || label != "cpu") return false;
    // Older kernels end the line after idle.
    fields >> iowait >> irq >> softirq;
    out.idle = idle + iowait;
    out.kernel = system + irq + softirq;
    out.user = user + nice;
    return true;
}

double SystemLoad::SampleCpuTimes() {
    std::lock_guard lock(mutex_);
    CpuSums now = last_;
    ReadCpuSums(now);
    // A table that went backwards (another root, a reset) is a new start.
    const bool backwards =
        now.idle < last_.idle || now.kernel < last_.kernel || now.user < last_.user;
    const CpuSums before = last_;
    last_ = now;
    if (backwards) return 0.0;
    const std::uint64_t idle = now.idle - before.idle;
    const std::uint64_t kernel = now.kernel - before.kernel;
    const std::uint64_t user = now.user - before.user;
    const std::uint64_t total = idle + kernel + user;
    if (total == 0) return 0.0;
    return static_cast<double>(kernel + user) * 100.0 / static_cast<double>(total);
}

double SystemLoad::GetMemoryUsage() const {
    std::ifstream in(root_ + "proc/meminfo");
    std::uint64_t total_kib = 0, available_kib = 0;
    std::string name;
    std::uint64_t value = 0;
    std::string unit;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (!(fields >> name >> value)) continue;
        if (name == "MemTotal:") total_kib = value;
        if (name == "MemAvailable:") available_kib = value;
    }
    const std::uint64_t total = total_kib / 1024;
    const std::uint64_t available = available_kib / 1024;
    if (total == 0 || available > total) return 0.0;
    return static_cast<double>(total - available) * 100.0 / static_cast<double>(total);
}

namespace {

SystemLoad& ProgramLoad() {
    static SystemLoad load;
    return load;
}

}  // namespace

double SampleCpuTimes() { return ProgramLoad().SampleCpuTimes(); }
double GetMemoryUsage() { return ProgramLoad().GetMemoryUsage(); }

}  // namespace lectern
