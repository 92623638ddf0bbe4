#pragma once
// The rules the profile reader and writer share.

#include <string>
#include <string_view>

namespace crest::text::detail {

enum class ProfileEncoding { kUtf8, kUtf8Mark, kUtf16Le, kAnsi };

bool IsProfileBlank(char c);
std::string_view TrimProfileBlanks(std::string_view s);
// Section and key names match in any letter case (ASCII letters).
bool SameProfileName(std::string_view a, std::string_view b);
// The file's encoding, from its mark or its bytes.
ProfileEncoding DetectProfileEncoding(std::string_view bytes);
// The file's text as UTF-8.
std::string DecodeProfileBytes(std::string_view bytes);
// A value as the reader gives it: one pair of matching quotes dropped.
std::string UnquoteProfileValue(std::string_view value);

}  // namespace crest::text::detail
