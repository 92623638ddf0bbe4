#pragma once
// Drawing of skin images: destination, source part, nine-grid corners,
// colour-key mask and fade.

#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/ui/attribute_text.h"

namespace crest::ui {

// Draws `image` (already loaded from spec.file) into the control rectangle.
void DrawSkinImage(QPainter& p, const QImage& image, const ImageSpec& spec, const QRect& control);

}  // namespace crest::ui
