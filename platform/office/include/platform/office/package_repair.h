#pragma once
// The repair of a damaged document package (.pptx, .docx, .odp, ...: a ZIP
// file), as an office program's "open and repair" does it for its container:
// the entries are found by their local headers, front to back, so a lost or
// broken directory at the end does not matter; each entry whose data is
// whole (it inflates to its end and its CRC agrees) is kept as it was
// stored, in its place, and a damaged one is left out. The result is a new
// ZIP file with a directory of its own. Whether the document inside makes
// sense is left to the program that opens it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace crest::office {

// One whole entry of a package, as its local header and data give it.
struct PackageEntry {
    std::string name;
    std::uint16_t method = 0;    // 0 stored, 8 deflated
    std::uint32_t dos_time = 0;  // date << 16 | time
    std::size_t data = 0;        // where its stored bytes begin in the package
    std::size_t size = 0;        // their count
    std::uint32_t crc = 0;       // of the plain bytes, checked
    std::uint32_t plain_size = 0;
};

// The whole entries of the package bytes, front to back; *dropped (when
// given) counts the headers whose entry was damaged. Stored entries behind a
// data descriptor, encrypted ones and methods other than 0 and 8 count as
// damaged: they cannot be checked.
std::vector<PackageEntry> FindWholeEntries(std::string_view bytes, int* dropped);

struct RepairedPackage {
    int kept = 0;     // entries written
    int dropped = 0;  // damaged entries left out
};

// The largest package that is read for a repair.
inline constexpr std::uintmax_t kMaxRepairBytes = 512u << 20;

// Writes the whole entries of `from` to `to`. False, with the reason in *why
// (in Chinese, for the logs): a file that cannot be read or is too large, one
// that is no ZIP package, a package without one whole entry, or a result that
// cannot be written.
bool RepairPackage(const std::filesystem::path& from, const std::filesystem::path& to,
                   RepairedPackage* result, std::string* why);

}  // namespace crest::office
