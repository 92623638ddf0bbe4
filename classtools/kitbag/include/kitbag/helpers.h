#pragma once
// Path, text and program helpers of the subject tools.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kitbag {

// The folder of the running program, without and with its trailing '/'.
std::string GetExeFolder();
std::string GetExeDir();
// The running program's file name.
std::string GetExeFileName();

// The parts between separators, empty parts included: n separators give
// n + 1 parts; an empty text gives none.
std::vector<std::string> SplitString(const std::string& text, char separator);

// Makes every folder of `path` ('\' or '/' separators). 0 when all exist
// afterwards, -1 at the first that cannot be made. The path is left with '/'
// separators and a trailing '/'.
int MakeDirs(std::string& path);

// Starts a program with its parameter text (split at blanks into arguments,
// never through a shell) and does not wait. Greater than 32 when started, as
// the shell's answer is; 2 when the program could not be started.
int RunProgram(const std::string& program, const std::string& parameters);

// The text cut to at most `max_units` UTF-16 units (what a wide-character
// count means), never inside a character.
std::string CutToUtf16Units(const std::string& utf8, std::size_t max_units);

// Text converters at the ANSI code page boundary; internal text is UTF-8.
std::string AnsiToUtf8(const char* ansi);  // nullptr gives ""
std::string Utf8ToAnsi(const std::string& utf8);

}  // namespace kitbag
