/*
 * Takes screen pictures from a replaceable source, or from CaptureScreen while the source is
 * empty, as it is at first.
 */
#include "platform/gfx/screen_source.h"

#include "platform/gfx/capture.h"

namespace crest::gfx {
namespace {

ScreenSource& Source() {
    static ScreenSource source;  // GUI thread only
    return source;
}

}  // namespace

void SetScreenSource(ScreenSource source) { Source() = std::move(source); }

QImage GrabScreen() { return Source() ? Source()() : CaptureScreen(); }

}  // namespace crest::gfx
