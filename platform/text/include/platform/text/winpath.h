#pragma once
// Windows-style paths in data ("C:\CRFTP", "\Teacher", "Develop\temp"): joined
// and split here, and mapped onto the Linux file system where they are opened.

#include <string>
#include <string_view>
#include <vector>

namespace crest::text {

// Joins two path pieces with one backslash between them.
std::string WinJoin(std::string_view left, std::string_view right);

// The pieces between backslashes or slashes, empty pieces dropped.
std::vector<std::string> WinSplit(std::string_view path);

// Part before / after the last separator ('\' or '/'); the whole text when none.
std::string WinDirName(std::string_view path);
std::string WinBaseName(std::string_view path);

// True for "C:", "C:\..." and "\\server\..." forms.
bool HasDriveLetter(std::string_view path);

// Maps a Windows path onto a Linux one: a drive letter "X:" becomes the folder
// `drive_root`/X, backslashes become slashes. A path with no drive is made
// relative to nothing (its separators are changed only).
std::string ToNativePath(std::string_view win_path, std::string_view drive_root);

// The reverse of the separator change: slashes become backslashes.
std::string ToWinSeparators(std::string_view path);

}  // namespace crest::text
