/*
 * Supplies the picture of the screen from a replaceable source, or from the platform's capture
 * while none is set.
 */
#include "kitbag/tools/screen_source.h"

#include "platform/gfx/capture.h"

namespace kitbag::tools {
namespace {

ScreenSource& Source() {
    static ScreenSource source;  // GUI thread only
    return source;
}

}  // namespace

void SetScreenSource(ScreenSource source) { Source() = std::move(source); }

QImage GrabScreen() { return Source() ? Source()() : crest::gfx::CaptureScreen(); }

}  // namespace kitbag::tools
