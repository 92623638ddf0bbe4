#pragma once
// Text conversions at the boundaries of the program. Inside, text is UTF-8;
// "ANSI" is the configured ANSI code page (GBK unless set otherwise), used for
// classroom frames, platform queries sent as ANSI and files that peers read.

#include <optional>
#include <string>
#include <string_view>

namespace crest::text {

// Converts bytes from one iconv encoding to another; nullopt when the input is
// not valid in `from` or cannot be represented in `to`.
std::optional<std::string> Convert(std::string_view bytes, const char* from, const char* to);

// The ANSI code page's iconv name. Starts as $CRESTHALL_ANSI_CODEPAGE or "GBK".
std::string AnsiCodePage();
void SetAnsiCodePage(std::string name);

// UTF-8 <-> ANSI. The lossy forms replace what cannot be converted with '?',
// as the Windows conversions do with their default character.
std::optional<std::string> Utf8ToAnsiStrict(std::string_view utf8);
std::optional<std::string> AnsiToUtf8Strict(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 <-> UTF-16 (invalid input is replaced with U+FFFD).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16LE byte strings, as stored by peers and file formats.
std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(std::string_view bytes);

// Number of UTF-16 code units of a UTF-8 text: what a wide-character count means.
std::size_t Utf16Length(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace crest::text
