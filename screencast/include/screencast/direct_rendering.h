#pragma once
// Whether the X server of $DISPLAY renders OpenGL directly on a GPU (it
// offers DRI3 or DRI2). Without either (Xvfb, a remote display), OpenGL
// would draw in software, which costs far more than SDL's own software
// renderer does.

namespace crest::cast {

bool DisplayRendersDirect();

}  // namespace crest::cast
