#pragma once
// Text widths as the windows measure them (GetTextExtentPoint32's role).
// Tests may fix the measure so layouts do not depend on the installed fonts.

#include <QFont>
#include <functional>
#include <string>

namespace crest::ui {

using TextWidthFn = std::function<int(const QFont& font, const std::string& utf8)>;

// Width in pixels of one line of text in the font.
int MeasureTextWidth(const QFont& font, const std::string& utf8);
// Replaces the measure (an empty function restores the font's own metrics).
void SetTextWidthMeasure(TextWidthFn fn);

}  // namespace crest::ui
