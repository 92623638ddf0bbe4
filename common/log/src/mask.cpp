/*
 * Copies a log text while replacing the values of secrets with a fixed mark. MaskSecrets scans
 * from left to right, trying URL credentials, then a bearer credential, then names; for a secret
 * name, ValueAfterName finds the value's span and Replace emits the text before it and the mark.
 * The copied index ties these together: it tells how much input is already dealt with, and no span
 * may begin before it. A last pass over the result masks the values registered by AddSecretValue.
 */
#include "common/log/mask.h"

#include <array>
#include <cctype>

namespace crest::log {
namespace {

bool IsNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '_' || c == '-';
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only s is lowered, so suffix must be given in lower case.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    const std::size_t off = s.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (Lower(s[off + i]) != suffix[i]) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
    if (at + word.size() > s.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(s[at + i]) != word[i]) return false;
    }
    return true;
}

// End of a plain value that starts at `from`: the first byte in `stops`.
std::size_t PlainValueEnd(std::string_view text, std::size_t from, std::string_view stops) {
    std::size_t i = from;
    while (i < text.size() && stops.find(text[i]) == std::string_view::npos && text[i] != '\r' &&
           text[i] != '\n') {
        ++i;
    }
    return i;
}

// '#' ends a query value, because a URL fragment follows it, but it may be part of a value in a
// text line.
constexpr std::string_view kQueryStops = "&; \t\"'<>#,";
constexpr std::string_view kTextStops = "&; \t\"'<>,";
constexpr std::string_view kJsonBareStops = ",} \t]";

// The value span [begin, end) that follows a secret name ending at `j`
// (the name starts at `s`), or begin == end when no value form matches.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

Span JsonValue(std::string_view text, std::size_t j, bool escaped) {
    // After the closing quote of the name: blanks, ':', blanks, value.
    std::size_t k = j;
    while (k < text.size() && IsSpace(text[k])) ++k;
    if (k >= text.size() || text[k] != ':') return {};
    ++k;
    while (k < text.size() && IsSpace(text[k])) ++k;
    if (escaped && k + 1 < text.size() && text[k] == '\\' && text[k + 1] == '"') {
        const std::size_t begin = k + 2;
        const std::size_t close = text.find("\\\"", begin);
        return {begin, close == std::string_view::npos ? text.size() : close};
    }
    if (!escaped && k < text.size() && text[k] == '"') {
        std::size_t i = k + 1;
        while (i < text.size() && text[i] != '"') {
            // A backslash takes the next byte with it, so the quote in a\"b does not end the
            // value.
            i += (text[i] == '\\' && i + 1 < text.size()) ? 2 : 1;
        }
        return {k + 1, std::min(i, text.size())};
    }
    // Numbers and words such as null or true have no quotes and run to the next comma, closing
    // bracket or blank.
    return {k, PlainValueEnd(text, k, kJsonBareStops)};
}

// The byte before the name matters as well as the one after: XML needs '<' in front and JSON a
// quote on both sides. The plain colon form is tried last, for names that fit neither.
Span ValueAfterName(std::string_view text, std::size_t s, std::size_t j) {
    if (j >= text.size()) return {};
    const char next = text[j];
    if (next == '=') return {j + 1, PlainValueEnd(text, j + 1, kQueryStops)};
    if (s > 0 && text[s - 1] == '<' && next == '>') {
        const std::size_t close = text.find('<', j + 1);
        return {j + 1, close == std::string_view::npos ? text.size() : close};
    }
    if (s > 0 && text[s - 1] == '"' && next == '"') {
        return JsonValue(text, j + 1, false);
    }
    // A JSON text inside a JSON string: \"name\":\"value\".
    if (next == '\\' && j + 1 < text.size() && text[j + 1] == '"' && s > 1 && text[s - 1] == '"' &&
        text[s - 2] == '\\') {
        return JsonValue(text, j + 2, true);
    }
    if (next == ':') {
        std::size_t k = j + 1;
        while (k < text.size() && IsSpace(text[k])) ++k;
        return {k, PlainValueEnd(text, k, kTextStops)};
    }
    return {};
}

void Replace(std::string& out, std::string_view text, std::size_t& copied, Span span) {
    // An empty span changes nothing, so "token=&a=1" stays as it is. Otherwise span.begin must not
    // lie before copied, or the unsigned subtraction below would wrap.
    if (span.end <= span.begin) return;
    out.append(text.substr(copied, span.begin - copied));
    out.append(kMasked);
    copied = span.end;
}

}  // namespace

// Only the end of the name counts, so "LoginPwd" matches and "token_id" does not.
bool IsSecretName(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kSuffixes = {"token", "password", "passwd",
                                                                  "pwd"};
    for (auto suffix : kSuffixes) {
        if (EndsWithNoCase(name, suffix)) return true;
    }
    return false;
}

std::string MaskSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // text[0, copied) is in `out` already
    std::size_t i = 0;
    while (i < text.size()) {
        // URL credentials: "://user:password@".
        if (text.compare(i, 3, "://") == 0) {
            std::size_t k = i + 3;
            std::size_t colon = std::string_view::npos;
            while (k < text.size() && text[k] != '/' && text[k] != '@' && text[k] != ' ' &&
                   text[k] != '\r' && text[k] != '\n') {
                if (text[k] == ':' && colon == std::string_view::npos) colon = k;
                ++k;
            }
            if (k < text.size() && text[k] == '@' && colon != std::string_view::npos &&
                i + 3 >= copied) {
                Replace(out, text, copied, {colon + 1, k});
            }
            // Only the separator is skipped, so what follows is scanned again for names; the
            // checks against copied keep the masked part from being handled twice.
            i += 3;
            continue;
        }
        // The word must not continue a longer name, so "forbearer x" is not taken for a
        // credential.
        if (StartsWithNoCase(text, i, "bearer ") && (i == 0 || !IsNameChar(text[i - 1])) &&
            i >= copied) {
            std::size_t k = i + 7;
            while (k < text.size() && IsSpace(text[k])) ++k;
            Replace(out, text, copied, {k, PlainValueEnd(text, k, kTextStops)});
            // With no value after the blank, copied stays put, and i + 7 keeps the scan moving.
            i = std::max(copied, i + 7);
            continue;
        }
        if (!IsNameChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t s = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        if (s < copied || !IsSecretName(text.substr(s, i - s))) continue;
        const Span span = ValueAfterName(text, s, i);
        Replace(out, text, copied, span);
        if (copied > i) i = copied;
    }
    out.append(text.substr(std::min(copied, text.size())));
    return MaskSecretValues(std::move(out));
}

std::string MaskRecordedCenterPath(std::string_view path) {
    const std::size_t first = path.find('$');
    if (first == std::string_view::npos) return std::string(path);
    const std::size_t second = path.find('$', first + 1);
    if (second == std::string_view::npos) return std::string(path);
    return std::string(path.substr(0, second + 1)) + std::string(kMasked);
}

}  // namespace crest::log
