#pragma once
// Presentation decks for tests, made by LibreOffice headless from a flat
// presentation file the test writes: each slide one filled rectangle over
// the whole page, in its own colour, so a picture of the show tells which
// slide is shown.

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

namespace officetest {

// The deck `name` + "." + `format` ("pptx", "ppt", "odp") in `folder`, one
// slide per colour; empty when LibreOffice failed (the reason in *error).
std::string MakeDeck(const std::string& folder, const std::string& name,
                     const std::vector<QColor>& colours, const std::string& format,
                     std::string* error);

// `count` colours that differ clearly from each other.
std::vector<QColor> SlideColours(int count);

// True when `picture`'s middle pixel is close to `colour`.
bool ShowsColour(const QImage& picture, const QColor& colour);

}  // namespace officetest
