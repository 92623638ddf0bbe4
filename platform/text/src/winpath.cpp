/*
 * Joins, splits and converts Windows-style paths purely as text, without touching the file system.
 * The functions keep no shared state and can be called in any order. Both slash kinds count as
 * separators on input; joining inserts a backslash, while conversion to a native path yields
 * forward slashes.
 */
#include "platform/text/winpath.h"

#include <cctype>

namespace crest::text {
namespace {
bool IsSep(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::string WinJoin(std::string_view left, std::string_view right) {
    if (left.empty()) return std::string(right);
    if (right.empty()) return std::string(left);
    // Separators are trimmed on both sides of the seam so exactly one remains: "C:\a\" and "\b"
    // give "C:\a\b". An empty side returned earlier leaves the other untrimmed.
    std::string out(left);
    while (!out.empty() && IsSep(out.back())) out.pop_back();
    std::size_t start = 0;
    while (start < right.size() && IsSep(right[start])) ++start;
    out += '\\';
    out.append(right.substr(start));
    return out;
}

std::vector<std::string> WinSplit(std::string_view path) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : path) {
        if (IsSep(c)) {
            if (!piece.empty()) parts.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it must be cleared before reuse.
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) parts.push_back(std::move(piece));
    return parts;
}

std::string WinDirName(std::string_view path) {
    std::size_t pos = path.find_last_of("\\/");
    return pos == std::string_view::npos ? std::string(path) : std::string(path.substr(0, pos));
}

std::string WinBaseName(std::string_view path) {
    std::size_t pos = path.find_last_of("\\/");
    return pos == std::string_view::npos ? std::string(path) : std::string(path.substr(pos + 1));
}

bool HasDriveLetter(std::string_view path) {
    // The cast matters because isalpha is undefined for negative char values, which non-ASCII
    // bytes can produce.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return true;
    // A double-backslash (UNC) prefix also counts, though it has no letter.
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::string ToNativePath(std::string_view win_path, std::string_view drive_root) {
    std::string out;
    std::string_view rest = win_path;
    if (win_path.size() >= 2 && std::isalpha(static_cast<unsigned char>(win_path[0])) &&
        win_path[1] == ':') {
        out = std::string(drive_root);
        while (!out.empty() && out.back() == '/') out.pop_back();
        out += '/';
        // The letter is upper-cased, so "c:\a" under "/mnt/" becomes "/mnt/C/a".
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(win_path[0])));
        rest = win_path.substr(2);
        // "C:a" needs a slash added here, or the result would run together as "Ca".
        if (!rest.empty() && !IsSep(rest[0])) out += '/';
    }
    for (char c : rest) out += (c == '\\') ? '/' : c;
    return out;
}

std::string ToWinSeparators(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

}  // namespace crest::text
