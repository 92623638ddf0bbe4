/*
 * Reads numbers out of FTP reply lines and blanks secrets in text. The size readers first let
 * ReplyCode check the code, then hand the bare digits to Digits, which rejects signs, spaces and
 * overflow. MaskSecretsIn gathers the plain and percent-encoded forms of each secret and runs
 * MaskOne for each. The functions keep no state between calls.
 */
#include "ftp_replies.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace crest::net {
namespace {

constexpr std::string_view kMask = "***";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint64_t> Digits(std::string_view digits) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits; a 20-digit number above it is
    // caught by from_chars.
    if (digits.empty() || digits.size() > 20) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Changes ASCII letters only and keeps the length, so offsets found in MaskOne's lowered copy also
// fit the original text.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string PercentEncoded(std::string_view s) {
    char* escaped = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
    std::string out = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return out;
}

// Replaces every case-insensitive appearance of `secret` in `text`.
void MaskOne(std::string& text, std::string_view secret) {
    if (secret.empty()) return;
    std::string lower_text(text.size(), '\0');
    std::transform(text.begin(), text.end(), lower_text.begin(), Lower);
    std::string lower_secret(secret.size(), '\0');
    std::transform(secret.begin(), secret.end(), lower_secret.begin(), Lower);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = lower_text.find(lower_secret, from)) != std::string::npos;
         from = at + secret.size()) {
        out.append(text, from, at - from);
        out += kMask;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

int ReplyCode(std::string_view line) {
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return 0;
    // A hyphen here marks a multi-line reply that goes on, so "213-" gives 0 while a bare "213" is
    // accepted.
    if (line.size() > 3 && line[3] != ' ') return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

std::optional<std::uint64_t> SizeFromReply(std::string_view line) {
    line = TrimEnd(line);
    if (ReplyCode(line) != 213 || line.size() < 5) return std::nullopt;
    return Digits(line.substr(4));
}

std::optional<std::uint64_t> SizeFromTransferReply(std::string_view line) {
    const int code = ReplyCode(TrimEnd(line));
    if (code != 150 && code != 125) return std::nullopt;
    const std::size_t close = line.rfind(" bytes)");
    if (close == std::string_view::npos) return std::nullopt;
    // Searches backwards from the last " bytes)", so "150 Opening a (1).txt (512 bytes)" yields
    // "512" and not the "1" in the file name.
    const std::size_t open = line.rfind('(', close);
    if (open == std::string_view::npos) return std::nullopt;
    return Digits(line.substr(open + 1, close - open - 1));
}

std::string MaskSecretsIn(std::string text, std::initializer_list<std::string_view> secrets) {
    // Longer secrets first, so one that holds another is masked whole.
    std::vector<std::string> forms;
    for (std::string_view secret : secrets) {
        if (secret.empty()) continue;
        forms.emplace_back(secret);
        // A password "p@ss" is also masked as "p%40ss", the form it takes in a URL. A failed
        // encoding gives an empty form, which MaskOne skips.
        if (std::string encoded = PercentEncoded(secret); encoded != secret)
            forms.push_back(encoded);
    }
    // With "abc" masked before "abc123", the text would still show "***123".
    std::sort(forms.begin(), forms.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& form : forms) MaskOne(text, form);
    return text;
}

}  // namespace crest::net
