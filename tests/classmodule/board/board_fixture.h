#pragma once
// The fixture of the class module's window and export tests: a 1280 x 800
// screen, the module's state and openers as at load, the module's log in a
// folder of its own, and plain windows that stand for the ones the module
// talks to (the host main window, the preview, the sharing window).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/lectern/openers.h"
#include "harness/ui_test.h"
#include "log_capture.h"
#include "platform/win/message_window.h"

namespace deskpanel::testing {

// A top-level window of this title that records what it is sent; WM_CLOSE
// destroys it as usual.
class StandInWindow {
  public:
    explicit StandInWindow(const std::string& title, crest::win::Rect rect = {});

    crest::win::Hwnd hwnd() const { return window_->hwnd(); }
    bool alive() const { return window_->hwnd() != 0; }
    // The (wParam, lParam) of every UM_WND_COMMAND so far.
    const std::vector<std::pair<crest::win::Wparam, crest::win::Lparam>>& commands() const {
        return commands_;
    }
    int closes() const { return closes_; }

  private:
    std::vector<std::pair<crest::win::Wparam, crest::win::Lparam>> commands_;
    int closes_ = 0;
    std::unique_ptr<crest::win::MessageWindow> window_;
};

class BoardTest : public crest::harness::UiTest {
  protected:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 800;

    void SetUp() override;
    void TearDown() override;

    LogCapture& log() { return *log_; }
    // True when a line of the module's log contains `text`.
    bool Logged(const std::string& text) const;

  private:
    std::unique_ptr<LogCapture> log_;
};

// Runs queued window messages and Qt events.
void Pump();

}  // namespace deskpanel::testing
