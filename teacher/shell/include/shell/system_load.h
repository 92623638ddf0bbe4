#pragma once
// Processor and memory load in percent, which the main window writes to its
// log. Read from the kernel's tables under a root folder ("/" by default;
// tests hand a folder with their own "proc/stat" and "proc/meminfo").

#include <cstdint>
#include <mutex>
#include <string>

namespace lectern {

class SystemLoad {
  public:
    explicit SystemLoad(std::string root = "/");

    // The processors' busy share since the previous call (since the system
    // started, for the first): kernel and user time over idle, kernel and
    // user time. 0 when no time passed. A table that cannot be read counts
    // as no time passed.
    double SampleCpuTimes();
    // The share of physical memory in use, from whole MiB of the total and
    // of what is available; 0 when the total cannot be read.
    double GetMemoryUsage() const;

  private:
    struct CpuSums {
        std::uint64_t idle = 0;
        std::uint64_t kernel = 0;
        std::uint64_t user = 0;
    };
    bool ReadCpuSums(CpuSums& out) const;

    std::string root_;
    std::mutex mutex_;  // guards last_
    CpuSums last_;
};

// The program's own readers of the system's tables; the sums of the
// processor load are kept between calls, which the main window's timer makes.
double SampleCpuTimes();
double GetMemoryUsage();

}  // namespace lectern
