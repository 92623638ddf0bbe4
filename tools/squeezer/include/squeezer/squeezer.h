#pragma once
// The component's two operations on texts (UTF-8 here; the component works
// on their bytes in the ANSI code page). Both give an empty text on failure.

#include <cstddef>
#include <string>
#include <string_view>

namespace squeezer {

// The longest Base64 text the component writes.
inline constexpr std::size_t kMaxBase64Length = 6553600;
// Default for the largest decompressed text (a setting, "MaxOutputBytes").
inline constexpr std::size_t kDefaultMaxOutputBytes = 64u * 1024 * 1024;

// HKLM "SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Squeezer".
inline constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Squeezer";

// The configured limit for decompressed output.
std::size_t MaxOutputBytes();

std::string ZipAndBase64(std::string_view text);
std::string UnzipAndBase64(std::string_view text, std::size_t max_output_bytes);

// The text up to its first NUL (the whole text when it has none).
std::string CutAtNul(std::string text);

}  // namespace squeezer
