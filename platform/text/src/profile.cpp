/*
 * Reads profile text into an ordered list of sections and entries and answers lookups from it.
 * Load hands the raw bytes to Parse, which decodes them to UTF-8 before splitting lines, and Get
 * then searches the result. ReadProfileString runs that whole path on each call and keeps nothing
 * between calls. The functions in detail are shared with the writer, so changing a rule there
 * changes what is written as well as what is read.
 */
#include "platform/text/profile.h"

#include <fstream>
#include <iterator>

#include "platform/text/codepage.h"
#include "profile_rules.h"

namespace crest::text {
namespace detail {

// '\r' counts as a blank, which is how the "\r" of a "\r\n" ending disappears when a line is
// trimmed.
bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result points into the caller's bytes and lasts only as long as they do.
std::string_view TrimProfileBlanks(std::string_view s) {
    while (!s.empty() && IsProfileBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsProfileBlank(s.back())) s.remove_suffix(1);
    return s;
}

namespace {
// Independent of the locale; bytes outside A-Z pass unchanged, so non-ASCII letters in names must
// match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// Marks are tested first, since FF FE is not valid UTF-8 and would otherwise fall through to ANSI.
// Empty and pure ASCII files count as UTF-8.
ProfileEncoding DetectProfileEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ProfileEncoding::kUtf8Mark;
    if (bytes.substr(0, 2) == "\xFF\xFE") return ProfileEncoding::kUtf16Le;
    return IsValidUtf8(bytes) ? ProfileEncoding::kUtf8 : ProfileEncoding::kAnsi;
}

std::string DecodeProfileBytes(std::string_view bytes) {
    switch (DetectProfileEncoding(bytes)) {
        case ProfileEncoding::kUtf8Mark:
            // The mark has to go, or it would stand before the '[' of a first-line header and hide
            // that section.
            return std::string(bytes.substr(3));
        case ProfileEncoding::kUtf16Le:
            return Utf16LeToUtf8(bytes.substr(2));
        case ProfileEncoding::kUtf8:
            return std::string(bytes);
        case ProfileEncoding::kAnsi:
            break;
    }
    return AnsiToUtf8(bytes);
}

std::string UnquoteProfileValue(std::string_view value) {
    // Two characters at least, so that a lone quote is not taken for both ends. Callers trim
    // first, so blanks inside the quotes survive.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace detail

namespace {
using detail::SameProfileName;
using detail::TrimProfileBlanks;
}  // namespace

ProfileFile ProfileFile::Parse(std::string_view bytes) {
    const std::string text = detail::DecodeProfileBytes(bytes);
    ProfileFile file;
    // Points into sections_, which push_back may move, so it is set again after each new section.
    Section* current = nullptr;
    std::size_t start = 0;
    // "<=" lets the last line through when no '\n' follows it; start then becomes text.size() + 1
    // and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line =
            TrimProfileBlanks(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Without a ']' the rest of the line is the name, so "[Net" opens "Net". Anything
            // after the ']' is ignored.
            const std::size_t close = line.find(']');
            const std::string_view name = TrimProfileBlanks(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            file.sections_.push_back(Section{std::string(name), {}});
            current = &file.sections_.back();
            continue;
        }
        if (current == nullptr) continue;
        // Split at the first '=', so "a=b=c" gives key "a" and value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        current->entries.push_back(
            Entry{std::string(TrimProfileBlanks(line.substr(0, equals))),
                  detail::UnquoteProfileValue(TrimProfileBlanks(line.substr(equals + 1)))});
    }
    return file;
}

std::optional<ProfileFile> ProfileFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return Parse(bytes);
}

// The pointer refers into this object and must not outlive it.
const ProfileFile::Section* ProfileFile::FindSection(std::string_view section) const {
    for (const Section& s : sections_) {
        if (SameProfileName(s.name, TrimProfileBlanks(section))) return &s;
    }
    return nullptr;
}

// Looks in the first matching section only: a key that stands just in a later section of the same
// name is reported missing.
std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return std::nullopt;
    for (const Entry& e : s->entries) {
        if (SameProfileName(e.key, TrimProfileBlanks(key))) return e.value;
    }
    return std::nullopt;
}

std::string CutToUtf16Units(std::string_view utf8, std::size_t limit) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length is taken from the lead byte alone. With limit 3, "ab" uses two units and a
        // following four-byte character needs two more, so the result is "ab".
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        const std::size_t need = length == 4 ? 2 : 1;
        if (units + need > limit) break;
        units += need;
        i += length;
    }
    // A sequence cut off at the end of the text can carry i past its size.
    return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback, std::size_t limit) {
    std::string value(fallback);
    if (auto file = ProfileFile::Load(path)) {
        // A key present with nothing after '=' yields an empty string, not the fallback.
        if (auto found = file->Get(section, key)) value = std::move(*found);
    }
    // The limit applies to the fallback too.
    return limit == 0 ? value : CutToUtf16Units(value, limit);
}

}  // namespace crest::text
