#pragma once
// Text conversions and encoders the class module's web and file routines
// share. Inside the library text is UTF-8; the ANSI code page (GBK on the
// target systems) is used where the platform's answers or files want it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace deskpanel {

// ANSI text (up to its first zero byte) as UTF-8.
std::string AnsiToCString(std::string_view ansi);
// UTF-8 (up to its first zero byte) to the ANSI code page, in a new
// terminated array.
std::unique_ptr<char[]> Utf8ToAnsiArray(std::string_view utf8);
// UTF-8 to ANSI and back, each reading its input up to the first zero byte.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Letters, digits and "-_.~" stay, a space becomes %20, every other byte '%'
// and two upper-case hexadecimal digits. The bytes are used as given.
std::string UrlEncodeComponent(std::string_view bytes);

// The form a query value takes in every address the library builds: its ANSI
// form passed through UrlEncode (so UTF-8 bytes, percent-encoded; blanks '+').
std::string QueryValue(std::string_view utf8);

// The ANSI form of `text` into `buffer` of `capacity` bytes, cut to fit and
// always terminated (nothing is written when capacity is 0).
void WideToAnsiBuffer(std::string_view text, char* buffer, std::size_t capacity);

// The folder of the running program's executable, with a trailing '/'.
std::string GetModuleDir();

}  // namespace deskpanel
