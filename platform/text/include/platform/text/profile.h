#pragma once
// Profile files (".ini"): sections in brackets and "key=value" lines, read
// with the rules of the system's profile-string calls:
//   - section and key names match in any letter case;
//   - blanks around names and values are trimmed, and one pair of matching
//     quotes (' or ") around a whole value is dropped;
//   - the first section of a name and the first key of a name in it count;
//   - lines starting with ';' and lines outside any section are ignored;
//   - a missing file, section or key reads as the caller's default.
// The file may be UTF-8 (with or without its mark), UTF-16LE with its mark,
// or text in the ANSI code page; values come back as UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crest::text {

class ProfileFile {
  public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Reads a whole file; nullopt when it cannot be read.
    static std::optional<ProfileFile> Load(const std::string& path);
    // Parses file bytes (any of the encodings above).
    static ProfileFile Parse(std::string_view bytes);

    // The value of `key` in `section`; nullopt when either is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The first section of that name, or null.
    const Section* FindSection(std::string_view section) const;
    const std::vector<Section>& sections() const { return sections_; }

  private:
    std::vector<Section> sections_;
};

// The value, or `fallback` when the file, the section or the key is missing,
// cut to at most `limit` characters (UTF-16 units, as a character buffer of
// limit + 1 holds them; never inside a character). A limit of 0 reads the
// whole value.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback = {},
                              std::size_t limit = 0);

// Cuts a UTF-8 text to at most `limit` UTF-16 units at a character boundary.
std::string CutToUtf16Units(std::string_view utf8, std::size_t limit);

// Writing, with the same rules: the first key of that name (any case) in the
// first section of that name gets the value; a missing key is added at the
// end of its section, a missing section at the end of the file. Every other
// section, line and comment stays as it was. A value that the reader would
// change (blanks at either end, or a whole value in matching quotes) is
// written in double quotes, so it reads back as written. Names and values
// holding a line break are refused (they would make lines of their own), as
// are an empty name, a key with '=' or a section with ']'.
//
// The edit of the text alone (UTF-8 in and out); nullopt when refused.
std::optional<std::string> UpdateProfileText(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value);
// The edit of a file (created when missing): kept in its encoding (UTF-8
// with or without its mark, UTF-16LE, or the ANSI code page while the text
// fits it and does not read as UTF-8, else UTF-8) and replaced in one step (a new file renamed over
// it), so a reader sees the old file or the new one, never half of one.
// False with the reason in *error.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error = nullptr);

}  // namespace crest::text
