/*
 * Turns a file's bytes into UTF-8 text and back, aiming to give unedited content back as it was
 * read. Decode settles the encoding in a fixed order: byte-order mark, declared name, a leading
 * '<', then a check for valid UTF-8 with the ANSI code page as the fallback. It records the choice
 * in Decoded, and Encode needs the same encoding and raw values to reverse it. Bytes that cannot
 * be converted travel through the text as private-use code points, which DecodeLossy creates and
 * Encode recognises.
 */
#include "xml_encoding.h"

#include <algorithm>
#include <cctype>

#include "platform/text/codepage.h"
#include "xml_entities.h"

namespace siteprobe::xml {
namespace {

namespace text = crest::text;

// A declaration that lies beyond this many bytes is not found.
constexpr std::size_t kHeadBytes = 1024;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsUtf8Name(const std::string& name) {
    const std::string lower = Lower(name);
    return lower == "utf-8" || lower == "utf8";
}

// A prefix match, so "UTF-16LE" and "utf-16be" count as well.
bool IsUtf16Name(const std::string& name) { return Lower(name).rfind("utf-16", 0) == 0; }

// The quoted value after `key` and optional blanks and '=' in `s`, from `from`.
std::string QuotedAfter(std::string_view s, std::size_t at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    if (at >= s.size() || s[at] != '=') return {};
    ++at;
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return {};
    // The value ends at the same kind of quote that opened it; an unclosed value counts as none.
    const std::size_t close = s.find(s[at], at + 1);
    if (close == std::string_view::npos) return {};
    return std::string(s.substr(at + 1, close - at - 1));
}

std::string FromXmlDeclaration(std::string_view head) {
    std::size_t start = 0;
    while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start]))) ++start;
    if (head.substr(start, 5) != "<?xml") return {};
    // Cutting at "?>" keeps the word "encoding" in later content from being taken for the
    // declaration. Without "?>" the rest of the head is searched.
    const std::size_t end = head.find("?>", start);
    const std::string_view decl =
        head.substr(start, end == std::string_view::npos ? end : end - start);
    const std::size_t key = decl.find("encoding");
    return key == std::string_view::npos ? std::string() : QuotedAfter(decl, key + 8);
}

// The quoted value of the attribute `name` in a tag (lower case), from the
// original bytes of the tag so that it keeps its case.
std::string TagAttribute(const std::string& lower_tag, std::string_view tag,
                         std::string_view name) {
    std::size_t at = 0;
    while ((at = lower_tag.find(name, at)) != std::string::npos) {
        // A hit counts only after white space and before '='. In a tag with
        // http-equiv="content-type" content="...", a search for "content" passes over the first
        // hit, which follows a quote, and takes the second. Offsets in both tags agree because
        // Lower works byte by byte.
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower_tag[at - 1]));
        std::size_t after = at + name.size();
        while (after < lower_tag.size() &&
               std::isspace(static_cast<unsigned char>(lower_tag[after])))
            ++after;
        if (starts && after < lower_tag.size() && lower_tag[after] == '=')
            return QuotedAfter(tag, at + name.size());
        at += name.size();
    }
    return {};
}

// Looks for the first meta tag whose http-equiv is content-type and whose content names a charset:
// "text/html; charset=windows-1252" gives "windows-1252". Other meta tags are passed over, and a
// tag without '>' ends the search.
std::string FromHtmlMeta(std::string_view head) {
    const std::string lower = Lower(head);
    std::size_t at = 0;
    while ((at = lower.find("<meta", at)) != std::string::npos) {
        const std::size_t end = lower.find('>', at);
        if (end == std::string::npos) break;
        const std::string lower_tag = lower.substr(at, end - at);
        const std::string_view tag = head.substr(at, end - at);
        if (Lower(TagAttribute(lower_tag, tag, "http-equiv")) == "content-type") {
            const std::string value = TagAttribute(lower_tag, tag, "content");
            const std::size_t charset = Lower(value).find("charset=");
            if (charset != std::string::npos) {
                std::string name = value.substr(charset + 8);
                return name.substr(0, name.find_first_of("; \t"));
            }
        }
        at = end;
    }
    return {};
}

bool HasMultiByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return (c & 0x80) != 0; });
}

// A byte that its encoding does not define is kept as a code point of the
// private use area (U+F780 to U+F7FF for 0x80 to 0xFF) and written back as
// that byte, so such a file is saved exactly as it was read.
constexpr char32_t kKeptByteBase = 0xF700;

bool IsKeptByte(char32_t cp) { return cp >= kKeptByteBase + 0x80 && cp <= kKeptByteBase + 0xFF; }

// Bytes in `from` to UTF-8; `kept` is set when a byte had to be kept.
std::string DecodeLossy(std::string_view bytes, const std::string& from, bool* kept) {
    // One conversion of the whole input is the usual path; the piecewise loop runs only when it
    // fails.
    if (auto whole = text::Convert(bytes, from.c_str(), "UTF-8")) return *whole;
    *kept = true;
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if ((bytes[i] & 0x80) == 0) {
            out += bytes[i++];
            continue;
        }
        bool done = false;
        // Takes the shortest piece of one to four bytes that converts, so a lead byte that fails
        // alone is tried again with the bytes after it.
        for (std::size_t n = 1; n <= 4 && i + n <= bytes.size() && !done; ++n) {
            if (auto piece = text::Convert(bytes.substr(i, n), from.c_str(), "UTF-8")) {
                out += *piece;
                i += n;
                done = true;
            }
        }
        if (!done) {
            // The cast matters where char is signed: byte 0x81 must give U+F781, not a value below
            // the base.
            out += CodePointToUtf8(kKeptByteBase + static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    return out;
}

std::size_t RemoveNuls(std::string* s) {
    const std::size_t before = s->size();
    s->erase(std::remove(s->begin(), s->end(), '\0'), s->end());
    return before - s->size();
}

// Works in both directions, for reading and writing big-endian text. An odd last byte is dropped:
// 5 bytes give 4.
std::string Swapped(std::string_view bytes) {
    std::string out(bytes.substr(0, bytes.size() & ~std::size_t{1}));
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

}  // namespace

std::string DeclaredEncoding(std::string_view head) {
    head = head.substr(0, kHeadBytes);
    std::string declared = FromXmlDeclaration(head);
    if (declared.empty()) declared = FromHtmlMeta(head);
    return declared;
}

Decoded Decode(std::string_view bytes) {
    Decoded d;
    bool lost = false;
    bool kept = false;
    // A byte-order mark outranks any declared name, so the declaration is not even read in that
    // case.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        d.encoding = "UTF-8";
        d.bom = true;
        d.text = std::string(bytes.substr(3));
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool big = bytes[0] == '\xFE';
        d.encoding = big ? "UTF-16BE" : "UTF-16LE";
        d.bom = true;
        std::string units = big ? Swapped(bytes.substr(2)) : std::string(bytes.substr(2));
        if (big) d.notes += "endian swap ";
        // The strict conversion serves only to detect loss; the text comes from the next call,
        // whether or not it succeeded.
        lost = !text::Convert(units, "UTF-16LE", "UTF-8").has_value();
        d.text = text::Utf16LeToUtf8(units);
        // NUL characters of a UTF-16 file are dropped; 8-bit files keep every byte.
        if (const std::size_t nulls = RemoveNuls(&d.text); nulls > 0)
            d.notes += "(" + std::to_string(nulls) + " nulls removed) ";
    } else {
        const std::string declared = DeclaredEncoding(bytes);
        // The declaration was just read as single bytes, so a file that names UTF-16 here is not
        // in 16-bit units; it is handled as UTF-8 below.
        if (!declared.empty() && !IsUtf8Name(declared) && !IsUtf16Name(declared)) {
            d.encoding = declared;
            // Converting nothing just asks whether the converter knows the declared name.
            if (text::Convert("", declared.c_str(), "UTF-8")) {
                d.text = DecodeLossy(bytes, declared, &kept);
            } else {
                d.raw = true;
                d.notes += "(unknown encoding " + declared + ") ";
                d.text = std::string(bytes);
            }
        } else if (!declared.empty() || (!bytes.empty() && bytes[0] == '<')) {
            // Reached for a declared UTF-8 or UTF-16 name, or for undeclared text that begins with
            // '<'. The bytes are taken over without a validity check.
            d.encoding = "UTF-8";
            d.text = std::string(bytes);
        } else {
            d.notes += "(used UTF-8 detection) ";
            // Pure ASCII is valid UTF-8 too, but proves nothing, so it falls to the ANSI branch.
            if (text::IsValidUtf8(bytes) && HasMultiByte(bytes)) {
                d.encoding = "UTF-8";
                d.text = std::string(bytes);
            } else {
                // encoding stays empty here, which Encode reads as the ANSI code page.
                d.text = DecodeLossy(bytes, text::AnsiCodePage(), &kept);
            }
        }
    }
    if (lost) d.notes += "(chars lost in conversion!) ";
    if (kept) d.notes += "(undefined bytes kept) ";
    return d;
}

std::string Encode(std::string_view utf8, const std::string& encoding, bool raw) {
    // The text already holds the wanted bytes in both cases, so nothing is converted.
    if (raw || encoding == "UTF-8") return std::string(utf8);
    if (encoding == "UTF-16LE") return text::Utf8ToUtf16Le(utf8);
    if (encoding == "UTF-16BE") return Swapped(text::Utf8ToUtf16Le(utf8));
    const std::string target = encoding.empty() ? text::AnsiCodePage() : encoding;
    // Kept bytes are UTF-8 EF 9E xx or EF 9F xx; without them one conversion does.
    const bool has_kept = utf8.find("\xEF\x9E") != std::string_view::npos ||
                          utf8.find("\xEF\x9F") != std::string_view::npos;
    // Kept bytes rule out the single conversion, since the converter would see them as private-use
    // characters and not as bytes.
    if (!has_kept) {
        if (auto whole = text::Convert(utf8, "UTF-8", target.c_str())) return *whole;
    }
    // Character by character: what the target lacks becomes "&#N;".
    std::string out;
    const std::u16string units = text::Utf8ToUtf16(utf8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            // The extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        if (IsKeptByte(cp)) {
            // Undoes DecodeLossy: U+F781 minus 0xF700 is byte 0x81 again.
            out += static_cast<char>(cp - kKeptByteBase);
            continue;
        }
        const std::string piece = CodePointToUtf8(cp);
        auto converted =
            piece.empty() ? std::nullopt : text::Convert(piece, "UTF-8", target.c_str());
        // A euro sign that the target lacks is written as "&#8364;". An unpaired surrogate has no
        // UTF-8 form, so its piece is empty and it takes this way too.
        out += converted ? *converted : "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
    }
    return out;
}

}  // namespace siteprobe::xml
