#include "platform/text/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace crest::text {
namespace {

std::mutex g_codepage_mutex;  // guards g_codepage
// Empty means "not chosen yet": AnsiCodePage fills it on first use.
std::string g_codepage;

class IconvHandle {
  public:
    // iconv_open takes the target first, the reverse of this constructor's order.
    IconvHandle(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (ok()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Converts, and when `replace` is set, puts `replacement` in place of each
// input unit of `unit` bytes that cannot be converted.
std::optional<std::string> Run(std::string_view bytes, const char* from, const char* to,
                               const std::string* replacement, std::size_t unit) {
    // An encoding name iconv does not know ends in nullopt even when a replacement is given, and
    // even for empty input.
    IconvHandle cd(from, to);
    if (!cd.ok()) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 2 + 8);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char buffer[4096];
    while (in_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof(buffer);
        // iconv moves in and in_left past what it consumed, so the output made before an error is
        // kept and the next round resumes at the exact byte that stopped it.
        std::size_t rc = iconv(cd.get(), &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        // The 4096-byte buffer is full, which is no fault of the input: it has been emptied into
        // out above, so go round again.
        if (errno == E2BIG) continue;
        if (replacement == nullptr) return std::nullopt;
        // EILSEQ or EINVAL: skip one input unit and put the replacement.
        std::size_t skip = std::min(unit, in_left);
        in += skip;
        in_left -= skip;
        // Appended as it stands, without conversion, so the replacement must already be in the
        // target encoding.
        out += *replacement;
    }
    char* dst = buffer;
    std::size_t dst_left = sizeof(buffer);
    // A null input makes iconv write the closing shift sequence that a stateful target encoding
    // needs; for other encodings it adds nothing.
    iconv(cd.get(), nullptr, nullptr, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return out;
}

// Length in bytes of the UTF-8 sequence starting at s[i], or 0 when it is not
// a well-formed sequence.
std::size_t SequenceLength(std::string_view s, std::size_t i, char32_t* cp) {
    // The lead byte gives the length, its own payload bits and the smallest value that length may
    // carry. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC, which is above 0x800 and so
    // accepted with length 3.
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t value = 0;
    char32_t min = 0;
    if (b < 0x80) {
        *cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, value = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, value = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, value = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to s[i + n - 1].
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the end of Unicode and
    // surrogates. *cp is left untouched on failure, so callers pick their own substitute.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return n;
}

}  // namespace

std::optional<std::string> Convert(std::string_view bytes, const char* from, const char* to) {
    return Run(bytes, from, to, nullptr, 1);
}

std::string AnsiCodePage() {
    // The lock covers the first-use read of the environment as well, and the name is returned by
    // value so that no caller reads g_codepage outside it.
    std::lock_guard lock(g_codepage_mutex);
    if (g_codepage.empty()) {
        const char* env = std::getenv("CRESTHALL_ANSI_CODEPAGE");
        g_codepage = (env != nullptr && *env != '\0') ? env : "GBK";
    }
    return g_codepage;
}

// The name is not checked here; an unknown one shows up when a conversion tries to open it.
// Setting an empty name makes the next AnsiCodePage call read the environment again.
void SetAnsiCodePage(std::string name) {
    std::lock_guard lock(g_codepage_mutex);
    g_codepage = std::move(name);
}

std::optional<std::string> Utf8ToAnsiStrict(std::string_view utf8) {
    return Convert(utf8, "UTF-8", AnsiCodePage().c_str());
}

std::optional<std::string> AnsiToUtf8Strict(std::string_view ansi) {
    return Convert(ansi, AnsiCodePage().c_str(), "UTF-8");
}

std::string Utf8ToAnsi(std::string_view utf8) {
    // Walk code points so that one unconvertible character gives one '?'.
    static const std::string kQuestion = "?";
    // Read once, so the whole text is converted to one code page even if another thread sets a new
    // one meanwhile.
    const std::string cp = AnsiCodePage();
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        std::size_t n = SequenceLength(utf8, i, &c);
        // Only one byte is skipped, so a cut-off sequence such as E2 82 at the end gives two '?'.
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        // ASCII is copied without iconv, which relies on the code page keeping ASCII bytes
        // unchanged. Other characters each open a descriptor of their own.
        if (n == 1) {
            out += utf8[i];
        } else {
            auto piece = Convert(utf8.substr(i, n), "UTF-8", cp.c_str());
            out += piece ? *piece : kQuestion;
        }
        i += n;
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    static const std::string kQuestion = "?";
    // With a replacement set, Run fails only when the descriptor cannot be opened; the result is
    // then empty.
    return Run(ansi, AnsiCodePage().c_str(), "UTF-8", &kQuestion, 1).value_or(std::string());
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes make one unit, and four bytes make two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        std::size_t n = SequenceLength(utf8, i, &c);
        if (n == 0) {
            c = 0xFFFD;
            n = 1;
        }
        // Splits into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its top bits 0x3D give
        // D83D and its low ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += n;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        put(c);
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::u16string wide = Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(wide.size() * 2);
    // Low byte first by arithmetic, whatever the host's byte order. No mark is added; callers that
    // want one put it in front.
    for (char16_t u : wide) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    // An odd last byte is dropped: five bytes give two units. The unsigned casts keep bytes from
    // 0x80 up from sign-extending into the other half.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return Utf16ToUtf8(wide);
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        std::size_t n = SequenceLength(utf8, i, &c);
        // Has to count as Utf8ToUtf16 converts: one unit for each bad byte, two for a character
        // above U+FFFF.
        if (n == 0) n = 1, c = 0xFFFD;
        units += c >= 0x10000 ? 2 : 1;
        i += n;
    }
    return units;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        std::size_t n = SequenceLength(bytes, i, &c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace crest::text
