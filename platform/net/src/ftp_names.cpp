/*
 * Carries remote file names between UTF-8 and the server's encoding so that bytes which do not
 * decode survive the trip there and back. NameFromWire tries the name whole, then falls back to a
 * walk that turns backslashes and undecodable bytes into three-byte escape characters. NameToWire
 * converts the stretches between escapes and puts each escape back as its single byte. Both
 * directions rely on AppendEscape, EscapedByte and IsEscapeAt agreeing on one layout, so a change
 * to one affects the others.
 */
#include "ftp_names.h"

#include "platform/text/codepage.h"

namespace crest::net {
namespace {

// The escape range U+F700..U+F7FF is EF 9C 80 .. EF 9F BF in UTF-8.
bool IsEscapeAt(std::string_view s, std::size_t i) {
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
           static_cast<unsigned char>(s[i + 1]) >= 0x9C &&
           static_cast<unsigned char>(s[i + 1]) <= 0x9F &&
           (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80;
}

bool HasEscape(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (IsEscapeAt(utf8, i)) return true;
    }
    return false;
}

// Splits the byte into its top two bits and its low six. A backslash, 0x5C, gives 0x9C + 1 and
// 0x80 | 0x1C, so EF 9D 9C, which is U+F75C.
void AppendEscape(std::string& out, unsigned char byte) {
    out += static_cast<char>(0xEF);
    out += static_cast<char>(0x9C + (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

// Needs IsEscapeAt to hold at `i`, since it reads two bytes further without a bounds check.
unsigned char EscapedByte(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(((static_cast<unsigned char>(s[i + 1]) - 0x9C) << 6) |
                                      (static_cast<unsigned char>(s[i + 2]) & 0x3F));
}

// Length of the UTF-8 sequence a lead byte starts (0 for a byte no sequence starts with).
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so they
    // get 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Number of code points of valid UTF-8.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The wire bytes of `piece` as one character in UTF-8 when they decode to
// exactly one character outside the escape range and encode back to the same
// bytes; nullopt otherwise.
std::optional<std::string> OneCharacter(std::string_view piece, const std::string& encoding) {
    if (IsUtf8Encoding(encoding)) {
        if (!text::IsValidUtf8(piece) || HasEscape(piece)) return std::nullopt;
        return std::string(piece);
    }
    auto decoded = text::Convert(piece, encoding.c_str(), "UTF-8");
    if (!decoded || CodePoints(*decoded) != 1 || HasEscape(*decoded)) return std::nullopt;
    // Two byte sequences may decode to the same character, so a piece must convert back to itself;
    // otherwise the name would return to the server changed.
    const auto back = text::Convert(*decoded, "UTF-8", encoding.c_str());
    if (!back || *back != piece) return std::nullopt;
    return decoded;
}

}  // namespace

bool IsUtf8Encoding(const std::string& encoding) {
    return encoding.empty() || encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" ||
           encoding == "utf8";
}

std::string NameFromWire(std::string_view wire, const std::string& encoding) {
    // Most names decode whole.
    if (wire.find('\\') == std::string_view::npos) {
        if (IsUtf8Encoding(encoding)) {
            if (text::IsValidUtf8(wire) && !HasEscape(wire)) return std::string(wire);
        } else if (auto whole = text::Convert(wire, encoding.c_str(), "UTF-8");
                   whole && !HasEscape(*whole)) {
            const auto back = text::Convert(*whole, "UTF-8", encoding.c_str());
            if (back && *back == wire) return *whole;
        }
    }
    // One character at a time; the wire encodings are ASCII-compatible.
    std::string out;
    std::size_t i = 0;
    while (i < wire.size()) {
        const auto byte = static_cast<unsigned char>(wire[i]);
        if (byte == '\\') {
            AppendEscape(out, byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        std::size_t taken = 0;
        if (IsUtf8Encoding(encoding)) {
            const std::size_t n = Utf8Length(byte);
            if (n > 0 && i + n <= wire.size()) {
                if (auto c = OneCharacter(wire.substr(i, n), encoding)) {
                    out += *c;
                    taken = n;
                }
            }
        } else {
            // Tries the shortest piece first. In Shift_JIS, 83 5C fails at one byte and decodes at
            // two, so a 5C inside a character is not taken for a backslash.
            for (std::size_t n = 1; n <= 4 && i + n <= wire.size() && taken == 0; ++n) {
                if (auto c = OneCharacter(wire.substr(i, n), encoding)) {
                    out += *c;
                    taken = n;
                }
            }
        }
        if (taken == 0) {
            // Escapes a single byte and resumes at the next, so one bad lead does not swallow good
            // text. In UTF-8, E9 74 becomes U+F7E9 followed by a plain "t".
            AppendEscape(out, byte);
            taken = 1;
        }
        i += taken;
    }
    return out;
}

std::optional<std::string> NameToWire(std::string_view name, const std::string& encoding) {
    std::string out;
    std::size_t run = 0;  // start of the characters not yet converted
    // Converts name[run, end) and reports whether it could be represented; the loop moves `run`
    // past each escape.
    auto flush = [&](std::size_t end) {
        if (end == run) return true;
        const std::string_view piece = name.substr(run, end - run);
        if (IsUtf8Encoding(encoding)) {
            out += piece;
        } else if (auto converted = text::Convert(piece, "UTF-8", encoding.c_str())) {
            out += *converted;
        } else {
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < name.size();) {
        if (!IsEscapeAt(name, i)) {
            ++i;
            continue;
        }
        if (!flush(i)) return std::nullopt;
        const unsigned char byte = EscapedByte(name, i);
        // These are checked after unescaping, because a raw CR or LF would end the FTP command
        // line and '/' would split the piece in two.
        if (byte == '\0' || byte == '\r' || byte == '\n' || byte == '/') return std::nullopt;
        out += static_cast<char>(byte);
        i += 3;
        run = i;
    }
    if (!flush(name.size())) return std::nullopt;
    return out;
}

}  // namespace crest::net
