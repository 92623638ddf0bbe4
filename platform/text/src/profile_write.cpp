/*
 * Sets one key in a profile file and leaves the rest of its text as it was. WriteProfileString
 * reads the bytes, decodes them, lets UpdateProfileText edit the UTF-8 text, encodes the result as
 * the file was and hands it to ReplaceFile. Nothing on disk changes until that last step, so a
 * refused edit or a failed read leaves the file alone. Trimming, name matching and quoting come
 * from the reader's own functions, which is what makes a written value read back the same.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/profile.h"
#include "profile_rules.h"

namespace crest::text {
namespace {

using detail::ProfileEncoding;
using detail::SameProfileName;
using detail::TrimProfileBlanks;

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The value as written: quoted where the reader would otherwise change it.
std::string StoredValue(std::string_view value) {
    const bool blanks = !value.empty() && (detail::IsProfileBlank(value.front()) ||
                                           detail::IsProfileBlank(value.back()));
    // Asking the reader's own function finds exactly the values it would strip. The value "x" with
    // its quotes is stored as ""x"", and dropping the outer pair gives it back; a single quote
    // character is stored bare.
    if (blanks || detail::UnquoteProfileValue(value) != value)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

// Both views point into the text given to SplitLines, which must outlive them. Joining text and
// end over all lines gives the input back byte for byte, which is what lets untouched lines be
// copied through.
struct Line {
    std::string_view text;  // without its line break
    std::string_view end;   // "\r\n", "\n" or "" (the last line)
};

// Text that ends in a line break gets no extra empty line after it. "a\r\nb" becomes "a" with end
// "\r\n", then "b" with an empty end.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back({text.substr(start), {}});
            break;
        }
        std::size_t cut = end;
        // The start check keeps the look-back inside this line; for a '\n' at the very beginning
        // of the text there is no byte before it.
        if (cut > start && text[cut - 1] == '\r') --cut;
        lines.push_back({text.substr(start, cut - start), text.substr(cut, end + 1 - cut)});
        start = end + 1;
    }
    return lines;
}

// The section a trimmed line opens, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view trimmed) {
    // Must accept the same headers as ProfileFile::Parse, including one with no ']', or a key
    // would be written into a section where the reader does not look.
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const std::size_t close = trimmed.find(']');
    return TrimProfileBlanks(
        trimmed.substr(1, close == std::string_view::npos ? trimmed.size() - 1 : close - 1));
}

// The key of a trimmed entry line, or nullopt for a comment or other line.
std::optional<std::string_view> KeyName(std::string_view trimmed) {
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return TrimProfileBlanks(trimmed.substr(0, equals));
}

std::optional<std::string> ReadBytes(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file counts as empty, so the write creates it. Other open errors must fail
        // here: treating an unreadable file as empty would replace it with one holding just the
        // new key.
        if (errno == ENOENT) return std::string();
        *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = path + ": read failed";
        return std::nullopt;
    }
    return bytes;
}

// Decoding drops the mark, so it is put back here for the two encodings that carry one.
std::string Encode(const std::string& text, ProfileEncoding encoding) {
    switch (encoding) {
        case ProfileEncoding::kUtf8Mark:
            return "\xEF\xBB\xBF" + text;
        case ProfileEncoding::kUtf16Le:
            return "\xFF\xFE" + Utf8ToUtf16Le(text);
        case ProfileEncoding::kAnsi:
            // The strict conversion is used so that no character turns into '?'. One character the
            // code page lacks moves the whole file to UTF-8.
            if (auto ansi = Utf8ToAnsiStrict(text)) return *ansi;
            return text;  // the reader takes UTF-8 as well
        case ProfileEncoding::kUtf8:
            break;
    }
    return text;
}

// Writes `bytes` beside `path` and renames it over `path`.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
    // mkstemp writes the chosen name into its argument, so it needs a writable buffer; sizeof
    // suffix counts the terminating zero too. The new file sits in the same folder because rename
    // cannot cross file systems.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".part-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = path + ": cannot make the new file: " + std::strerror(errno);
        return false;
    }
    const std::string temporary = name.data();
    // For errors while fd is still open. The message is built first, as close and unlink may
    // change errno.
    auto fail = [&](const char* what) {
        *error = path + ": " + what + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    // mkstemp creates the file readable by its owner alone, so the old file's permission bits are
    // copied over, or 0644 is used when there is no old file.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // write may take only part of the data, so the loop goes on with the rest; an interrupted
        // call is simply repeated.
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("write failed");
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // Flushed before the rename, so that the final name does not come to stand for data that has
    // not reached the disk.
    if (::fsync(fd) != 0) return fail("sync failed");
    // Handled apart from fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        *error = path + ": close failed: " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = path + ": rename failed: " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> UpdateProfileText(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value) {
    section = TrimProfileBlanks(section);
    key = TrimProfileBlanks(key);
    // Each refused form would read back as something else: a key starting with ';' as a comment,
    // one starting with '[' as a header, one with '=' as a shorter key. An empty value is allowed.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        return std::nullopt;

    const std::vector<Line> lines = SplitLines(text);
    // New lines end as the file's first line does.
    std::string_view newline = "\n";
    if (!lines.empty() && !lines.front().end.empty()) newline = lines.front().end;

    // In all three, lines.size() means "not found".
    std::size_t header = lines.size();      // the section's header line
    std::size_t last_entry = lines.size();  // its last entry line
    std::size_t found = lines.size();       // the key's line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = TrimProfileBlanks(lines[i].text);
        if (auto name = SectionName(trimmed)) {
            // Any header ends the search, even one of the same name, since the reader only looks
            // in the first such section.
            if (header != lines.size()) break;  // the end of the first such section
            // last_entry starts at the header, so a section without entries gets its new key right
            // below it. For "[A]", "x=1", an empty line and "[B]", it ends at "x=1", and a new key
            // goes before the empty line.
            if (SameProfileName(*name, section)) header = last_entry = i;
            continue;
        }
        if (header == lines.size()) continue;
        if (auto name = KeyName(trimmed)) {
            last_entry = i;
            if (SameProfileName(*name, key)) {
                found = i;
                break;
            }
        }
    }

    std::string out;
    out.reserve(text.size() + key.size() + value.size() + section.size() + 8);
    auto entry = [&](std::string_view name) {
        return std::string(name) + "=" + StoredValue(value);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (i == found) {
            // The key keeps its spelling and its indentation.
            const std::size_t indent = line.text.find_first_not_of(" \t");
            out += line.text.substr(0, indent);
            // KeyName has a value here because found is only set on a line where it gave one. The
            // old value and anything after it on the line are dropped.
            out += entry(*KeyName(TrimProfileBlanks(line.text)));
            out += line.end;
            continue;
        }
        out += line.text;
        if (found == lines.size() && i == last_entry) {
            // If the last entry is the unbroken end of the file, the break goes before the new key
            // and none after it: "[A]\nx=1" becomes "[A]\nx=1\ny=2".
            out += line.end.empty() ? newline : line.end;
            out += entry(key);
            if (!line.end.empty()) out += newline;
            continue;
        }
        out += line.end;
    }
    if (header == lines.size()) {
        // Closes an unfinished last line so the header starts on its own. Empty text skips this
        // and becomes just the header and the entry.
        if (!out.empty() && out.back() != '\n') out += newline;
        out += "[" + std::string(section) + "]";
        out += newline;
        out += entry(key);
        out += newline;
    }
    return out;
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error) {
    std::string ignored;
    // Gives the helpers a string to write to, so they need no null check.
    if (error == nullptr) error = &ignored;
    const std::optional<std::string> bytes = ReadBytes(path, error);
    if (!bytes) return false;
    const std::optional<std::string> text =
        UpdateProfileText(detail::DecodeProfileBytes(*bytes), section, key, value);
    if (!text) {
        *error = path + ": refused: a name or value with a line break, or a malformed name";
        return false;
    }
    // Taken from the old bytes, because the decoded text no longer shows which encoding it came
    // from.
    const ProfileEncoding encoding =
        bytes->empty() ? ProfileEncoding::kUtf8 : detail::DetectProfileEncoding(*bytes);
    std::string encoded = Encode(*text, encoding);
    // Readers tell the encoding from the bytes: ANSI text whose bytes happen
    // to be well-formed UTF-8 (the edit took out its last other sequence)
    // would read as another text, so it is written in UTF-8 instead.
    if (detail::DecodeProfileBytes(encoded) != *text) encoded = *text;
    return ReplaceFile(path, encoded, error);
}

}  // namespace crest::text
