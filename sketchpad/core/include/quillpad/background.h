#pragma once
// The picture the drawing surface starts from: "Develop/Deskpanel.png" in
// the program folder (the host program's).

#include <string>

#include "quillpad/sketch_canvas.h"

namespace quillpad {

std::string BackgroundPath();

// Puts the background on the canvas. Without a readable one the surface
// stays a transparent screen-sized picture, so the pen still draws; that is
// said once in the log.
void PrepareBackground(SketchCanvas& canvas);

}  // namespace quillpad
