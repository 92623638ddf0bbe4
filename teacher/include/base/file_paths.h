#pragma once
// The program folder, path parts and file sizes. Path parts split at the
// last '\' or '/', so Windows-style paths from data and native paths both work.

#include <cstdint>
#include <string>
#include <string_view>

namespace lectern {

// The program folder with a trailing '/'.
std::string GetExeDir();

// The path exists (file or folder).
bool FileExists(const std::string& path);

// The part before the last separator; empty when there is none.
std::string GetFileFolder(std::string_view path);
// The part after the last separator; the whole text when there is none.
std::string GetFileNameFromPath(std::string_view path);
// The part before the last '.'; empty when there is none.
std::string GetFileTitleFromName(std::string_view name);
// The part after the last '.'; the whole text when there is none.
std::string GetFileExtension(std::string_view name);

// The size of a regular file in bytes (64-bit); -1 when it cannot be read
// (missing, or a folder).
std::int64_t GetFileSize64(const std::string& path);
// The size as decimal text, "-1" when it cannot be read.
std::string GetFileSizeText(const std::string& path);
// True when the file is more than 1,024 bytes, more than 1,024 KiB (integer
// division), and more than `limit_mb` MiB (floating point): a file of exactly
// 200 MiB is not larger than 200, one byte more is.
bool IsFileLargerThan(const std::string& path, double limit_mb);

}  // namespace lectern
