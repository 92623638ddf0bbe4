#pragma once
// Parsing and formatting of skin attribute texts: "l,t,r,b", "w,h",
// "#AARRGGBB", "true"/"false", and image descriptions.

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>

namespace crest::ui {

// "l,t,r,b" as four integers (missing ones are 0).
struct Quad {
    int l = 0, t = 0, r = 0, b = 0;
    bool operator==(const Quad&) const = default;
};
Quad ParseQuad(const std::string& text);
std::string FormatQuad(const Quad& q);  // "%d,%d,%d,%d"
QSize ParseSize(const std::string& text);
bool ParseBool(const std::string& text);
int ParseInt(const std::string& text, int fallback = 0);
// "#FF333333", "0xff333333" or "FF333333" (AARRGGBB); a 6-digit value is opaque.
std::optional<QColor> ParseColour(const std::string& text);
std::string FormatColour(const QColor& c);  // "#AARRGGBB"

// An image description: a bare file name, or "file='a.png' dest='l,t,r,b'
// source='l,t,r,b' corner='l,t,r,b' mask='#FFFF00FF' fade='128'".
struct ImageSpec {
    std::string file;
    std::optional<Quad> dest;    // where, inside the control
    std::optional<Quad> source;  // which part of the picture
    Quad corner;                 // nine-grid edges kept unscaled
    std::optional<QColor> mask;  // colour key
    int fade = 255;
    bool empty() const { return file.empty(); }
};
ImageSpec ParseImage(const std::string& text);

}  // namespace crest::ui
