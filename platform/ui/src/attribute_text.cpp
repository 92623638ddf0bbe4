/*
 * Turns the text of skin attributes into numbers, sizes, colours and image specs, and formats
 * quads and colours back into text. ParseQuad and ParseSize build on Ints, and ParseImage hands
 * its values to the other parsers. Malformed input throws nothing: missing numbers become
 * defaults, and a bad colour gives an empty optional that the caller must handle.
 */
#include "platform/ui/attribute_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace crest::ui {
namespace {

// Skips whatever does not start a number, so separators are free: "4, 5;-6" gives 4, 5, -6, and
// "1.5" gives 1 and 5.
std::vector<int> Ints(const std::string& text) {
    std::vector<int> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // No number starts here; without the step forward the loop would stay on this character
        // for ever.
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(static_cast<int>(v));
        p = end;
    }
    return out;
}

}  // namespace

Quad ParseQuad(const std::string& text) {
    const auto v = Ints(text);
    Quad q;
    if (v.size() > 0) q.l = v[0];
    if (v.size() > 1) q.t = v[1];
    if (v.size() > 2) q.r = v[2];
    if (v.size() > 3) q.b = v[3];
    return q;
}

std::string FormatQuad(const Quad& q) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", q.l, q.t, q.r, q.b);
    return buf;
}

QSize ParseSize(const std::string& text) {
    const auto v = Ints(text);
    return QSize(v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0);
}

bool ParseBool(const std::string& text) { return text == "true" || text == "1" || text == "TRUE"; }

// Text after the number is ignored: "12px" gives 12, while "px" gives the fallback.
int ParseInt(const std::string& text, int fallback) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? fallback : static_cast<int>(v);
}

std::optional<QColor> ParseColour(const std::string& text) {
    std::string t = text;
    if (!t.empty() && t[0] == '#')
        t = t.substr(1);
    else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = t.substr(2);
    if (t.empty() || t.size() > 8) return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(t.c_str(), &end, 16);
    if (*end != '\0') return std::nullopt;
    // Up to six digits mean opaque, longer text carries alpha in front: "#80FF0000" is red at
    // alpha 128. Short forms are not widened, so "F00" is green 15.
    const unsigned a = t.size() <= 6 ? 0xff : (v >> 24) & 0xff;
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, a);
}

std::string FormatColour(const QColor& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.alpha(), c.red(), c.green(), c.blue());
    return buf;
}

ImageSpec ParseImage(const std::string& text) {
    ImageSpec s;
    // Text without "=" is a bare file name, spaces included.
    if (text.find('=') == std::string::npos) {
        s.file = text;
        return s;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t eq = text.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = text.substr(i, eq - i);
        std::size_t q = eq + 1;
        if (q >= text.size()) break;
        const char quote = text[q];
        std::string value;
        // A quoted value may hold spaces; if the closing quote is missing, it takes the rest of
        // the text.
        if (quote == '\'' || quote == '"') {
            const std::size_t close = text.find(quote, q + 1);
            value =
                text.substr(q + 1, close == std::string::npos ? std::string::npos : close - q - 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else {
            const std::size_t sp = text.find(' ', q);
            value = text.substr(q, sp == std::string::npos ? std::string::npos : sp - q);
            i = sp == std::string::npos ? text.size() : sp;
        }
        if (key == "file" || key == "res")
            s.file = value;
        else if (key == "dest")
            s.dest = ParseQuad(value);
        else if (key == "source")
            s.source = ParseQuad(value);
        else if (key == "corner")
            s.corner = ParseQuad(value);
        else if (key == "mask")
            s.mask = ParseColour(value);
        else if (key == "fade")
            s.fade = ParseInt(value, 255);
    }
    return s;
}

}  // namespace crest::ui
