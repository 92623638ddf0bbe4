#pragma once
// Reading the FTP server's replies strictly, and keeping the account out of
// the reply text that failure messages quote.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crest::net {

// The reply code of a final reply line ("213 42" gives 213); 0 for anything else.
int ReplyCode(std::string_view line);

// The byte count of a "213 <digits>" answer to SIZE: digits only, within 64
// bits; nullopt for any other answer ("213 -1", garbage, 25 digits, a 550).
std::optional<std::uint64_t> SizeFromReply(std::string_view line);

// The byte count a 150 (or 125) reply to RETR announces as "(<digits> bytes)";
// nullopt when it names none or none that reads soundly.
std::optional<std::uint64_t> SizeFromTransferReply(std::string_view line);

// `text` with every appearance of each non-empty secret, in any letter case and
// also percent-encoded, replaced by "***".
std::string MaskSecretsIn(std::string text, std::initializer_list<std::string_view> secrets);

}  // namespace crest::net
