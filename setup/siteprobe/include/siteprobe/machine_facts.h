#pragma once
// Facts about the machine, read from the system, each with its block in the
// results file: the network, processor family and speed, memory and the
// system disk.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "siteprobe/results_file.h"

namespace siteprobe {

// 1 when an adapter other than loopback is up with an address (a LAN).
int InternetConnectedState(const ResultsFile& results);

// The processor family's name for a machine text as uname gives it: the x86
// family gives "Intel Pentium" (what a 586 reports), "i386" and "i486" their
// own names, anything else "Unknown".
const char* CpuTypeName(std::string_view machine);
const char* GetCpuType(const ResultsFile& results);

// MHz from the kHz of sysfs's cpuinfo_max_freq, else from the first "cpu MHz"
// line of /proc/cpuinfo; nullopt when neither gives a number.
std::optional<std::uint32_t> CpuMhzFromTexts(std::string_view sysfs_khz, std::string_view cpuinfo);
// 0 when the speed cannot be read.
unsigned long GetCpuSpeed(const ResultsFile& results);

// Total physical memory in MiB, counted in 64 bits.
unsigned long GetMemory(const ResultsFile& results);

// Free space of the disk that holds `system_folder`, in GiB as decimal text;
// "" when the folder cannot be found.
std::string GetSystemDiskInfo(const std::string& system_folder, const ResultsFile& results);

}  // namespace siteprobe
