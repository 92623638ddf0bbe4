/*
 * Splits the start text into its fields and maps the given log root to a native folder. It also
 * holds the text helpers for file names, token masking and the first character of a UTF-8 string.
 * The functions share no state and report bad input through an empty result or a zero.
 */
#include "kitbag/start_text.h"

#include <charconv>
#include <filesystem>

#include "common/http/url_codec.h"
#include "common/log/mask.h"
#include "kitbag/helpers.h"
#include "platform/text/winpath.h"

namespace kitbag {

namespace {

// True when `path` is `folder` or lies below it, both taken lexically.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // The comparison goes by whole path components after ".." is resolved: "/a/b" lies inside
    // "/a", while "/ab" and "/a/../b" do not.
    const auto p = path.lexically_normal();
    const auto f = folder.lexically_normal();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // a trailing separator of the folder
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

crest::win::ThreadId DecimalThreadId(std::string_view text) {
    crest::win::ThreadId value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Digits at the start are enough, so "123x" gives 123; no digits or an overflow give 0.
    return error == std::errc() ? value : 0;
}

}  // namespace

std::optional<StartText> ParseStartText(const std::string& text) {
    StartText start;
    start.fields = SplitString(text, '$');
    // Platform address, token, class id and thread id are required; the log root in the fifth
    // field may be absent.
    if (start.fields.size() < 4) return std::nullopt;
    start.platform_url = start.fields[0];
    start.token = start.fields[1];
    start.course_class_id = start.fields[2];
    start.host_thread = DecimalThreadId(start.fields[3]);
    if (start.fields.size() >= 5) start.log_root = start.fields[4];
    return start;
}

LogRoot MapLogRoot(std::string_view root, std::string_view data_folder) {
    LogRoot mapped;
    const bool windows_form = root.size() >= 2 && root[1] == ':';
    const std::string native = crest::text::ToNativePath(root, data_folder);
    mapped.log_folder = native + "/MyLog";
    // A root with a colon in second place is judged by its drive letter. Any other root must be
    // absolute and lie in the data folder's D directory.
    if (windows_form) {
        mapped.on_drive_d = root[0] == 'D';
    } else {
        const std::filesystem::path path(native);
        mapped.on_drive_d =
            path.is_absolute() && IsInside(path, std::filesystem::path(data_folder) / "D");
    }
    return mapped;
}

std::string EscapeFileNamePart(std::string_view text) {
    // Keeps a separator inside the text from acting as part of the path.
    return crest::http::PercentEncode(text, "-_");
}

std::string MaskToken(std::string_view text, std::string_view token) {
    // An empty token would be found at the same position again and again, and the loop below would
    // not end.
    if (token.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(token, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(crest::log::kMasked);
        // Continues behind the match: token "ab" in "xabyab" leaves x, a mask, y and a second
        // mask.
        start = at + token.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    // Takes the lead byte plus its continuation bytes (10xxxxxx), so a three-byte Chinese
    // character is returned whole.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return std::string(text.substr(0, n));
}

}  // namespace kitbag
