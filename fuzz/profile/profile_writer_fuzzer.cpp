// The profile writer's own reading of a file it edits: the first byte picks
// the edit of a text (UTF-8) or of a file (any bytes, any encoding); then
// three lines give the section, the key and the value, and the rest is the
// text or the file. An edit that is taken reads back as written, and every
// other value of the file reads as before.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/text/profile.h"
#include "support/scratch_folder.h"

namespace {

using crest::text::ProfileFile;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Names as the reader compares them: ASCII letters in any case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every value the reader finds (the first section and key of each name)
// reads the same in `after`, but for the one edited.
void CheckOthersKept(const ProfileFile& before, const ProfileFile& after, std::string_view section,
                     std::string_view key) {
    const ProfileFile::Section* edited = before.FindSection(section);
    for (const ProfileFile::Section& s : before.sections()) {
        if (before.FindSection(s.name) != &s) continue;  // a later section of a name is never read
        for (const ProfileFile::Entry& e : s.entries) {
            if (&s == edited && SameName(e.key, Trim(key))) continue;
            Check(after.Get(s.name, e.key) == before.Get(s.name, e.key));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("profile-writer-fuzzer");
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view lines[3];
    for (std::string_view& line : lines) {
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const auto [section, key, value] = lines;
    if (!crest::text::IsValidUtf8(section) || !crest::text::IsValidUtf8(key) ||
        !crest::text::IsValidUtf8(value))
        return 0;

    if (data[0] % 2 == 0) {
        // A text as the writer edits it; a mark in front is a file's, not a text's.
        if (!crest::text::IsValidUtf8(rest) || rest.substr(0, 3) == "\xEF\xBB\xBF") return 0;
        const auto edited = crest::text::UpdateProfileText(rest, section, key, value);
        if (!edited) return 0;
        const ProfileFile after = ProfileFile::Parse(*edited);
        Check(after.Get(section, key) == std::string(value));
        CheckOthersKept(ProfileFile::Parse(rest), after, section, key);
        return 0;
    }

    const std::string path = folder.Write("settings.ini", rest);
    if (path.empty()) return 0;
    const ProfileFile before = ProfileFile::Parse(rest);
    std::string error;
    if (!crest::text::WriteProfileString(path, section, key, value, &error)) {
        Check(!error.empty());
        return 0;
    }
    const std::optional<ProfileFile> after = ProfileFile::Load(path);
    Check(after.has_value());
    Check(after->Get(section, key) == std::string(value));
    CheckOthersKept(before, *after, section, key);
    return 0;
}
