#pragma once
// Masking of the secrets that classroom texts carry before they are logged.

#include <string>
#include <string_view>
#include <vector>

namespace crest::comm {

// Masks the FTP password field of the tablet connect data
// ("MT|MT_GeneralConnect|" + fields, the password being the seventh), every
// occurrence of a known secret value, and the name=value forms that the
// suite's log masking knows (tokens, passwords).
std::string MaskCommText(std::string_view text, const std::vector<std::string>& secrets);

}  // namespace crest::comm
