// What the drawing logic says in the log.

#include <gtest/gtest.h>

#include "glog_capture.h"
#include "quillpad/sketch_pad.h"

namespace quillpad {
namespace {

// Answers every call of the drawing logic with nothing, so the pad runs without windows and the
// log is what remains to check.
struct QuietView : SketchView {
    void SetInputPassThrough(bool) override {}
    void CaptureMouse(bool) override {}
    void DismissPopups() override {}
    void CreateEraserCursor() override {}
    void PlaceEraserCursor(QPoint, bool) override {}
    void PresentCanvas() override {}
};

TEST(SketchPadTest, AWindowWithoutTouchInputIsSaidInTheLog) {
    SketchCanvas canvas({10, 10});
    QuietView view;
    test::GlogCapture log;
    // Only the second argument differs between the two starts, so the single line logged comes
    // from its being false.
    SketchPad(canvas, view).Start(false, true);
    EXPECT_TRUE(log.Lines().empty());
    SketchPad(canvas, view).Start(false, false);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "CR_Vurevurivo_Pen窗口注册触控功能失败！");
}

}  // namespace
}  // namespace quillpad
