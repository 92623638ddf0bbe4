#pragma once
// The text markup of controls whose skin sets showhtml="true": "<f N>" and
// "</f>" switch to font N of the window and back, "<c #AARRGGBB>" and "</c>"
// (or "#RRGGBB") to a text colour and back, "<b>" and "</b>" bold. Other
// tags are dropped; a '<' with no closing '>' is text.

#include <QColor>
#include <optional>
#include <string>
#include <vector>

namespace crest::ui {

struct MarkupRun {
    std::string text;
    int font = -1;  // -1: the control's font
    std::optional<QColor> colour;
    bool bold = false;
    bool operator==(const MarkupRun&) const = default;
};

// The runs of `text` in order; neighbouring text of one style is one run.
std::vector<MarkupRun> ParseMarkupText(const std::string& text);

}  // namespace crest::ui
