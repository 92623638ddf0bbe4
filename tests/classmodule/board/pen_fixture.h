#pragma once
// The fixture of the pen and blackboard windows' tests: the board fixture's
// screen and module state, the real drawing control registered from the
// build, a program folder of the test's own (the control's "WallPaper2.bmp"
// and the stand-in libkitbag.so stay with this test), a screen picture the
// captures see, and the host main window recording the texts it is sent.

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "platform/win/message_window.h"

namespace deskpanel::testing {

// A host main window ("CorvelBrightdesk" or "Aulora") that keeps its texts.
class HostWindow {
  public:
    explicit HostWindow(const std::string& title);
    crest::win::Hwnd hwnd() const { return window_->hwnd(); }
    std::vector<std::string> texts;

  private:
    std::unique_ptr<crest::win::MessageWindow> window_;
};

class PenTest : public BoardTest {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The stand-in palette's next answer ("input", "empty" or a path).
    void KitbagAnswers(const std::string& answer);
    // The calls the stand-in palette got: "routine input" lines.
    std::vector<std::string> KitbagCalls() const;

    // Clicks the control `name` of the window titled `title`.
    static bool ClickIn(const std::string& title, const std::string& name);
    // A left-button drag on a window (window coordinates), as posted presses.
    static void Drag(crest::win::Hwnd hwnd, const std::vector<QPoint>& points);

    // Saves what the window shows as <test home>/grabs/<name>.png and returns it.
    static QImage Grab(crest::ui::SkinnedWindow& window, const std::string& name);

    std::string programFolder_;
    std::string boardFolder_;
};

}  // namespace deskpanel::testing
