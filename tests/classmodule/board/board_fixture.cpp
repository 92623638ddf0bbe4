/*
 * Builds the recording windows and puts the module's state and openers back around each test, so
 * that one test's replacements do not reach the next.
 */
#include "board_fixture.h"

#include "deskpanel/board/messages.h"
#include "platform/win/screen.h"

namespace deskpanel::testing {

StandInWindow::StandInWindow(const std::string& title, crest::win::Rect rect) {
    crest::win::WindowSpec spec = crest::win::WindowSpec::Of("StandIn", title);
    spec.rect = rect;
    spec.visible = true;
    // The handler captures this, so a StandInWindow must stay at its address; keep it behind a
    // pointer in containers.
    window_ = std::make_unique<crest::win::MessageWindow>(spec, [this](crest::win::Message& m) {
        if (m.id == UM_WND_COMMAND) commands_.emplace_back(m.wparam, m.lparam);
        if (m.id == crest::win::kWmClose) ++closes_;
        // Recorded messages still get the default handling, so WM_CLOSE is counted first and then
        // destroys the window.
        return crest::win::DefWindowProc(m);
    });
}

void BoardTest::SetUp() {
    UiTest::SetUp();
    crest::win::SetScreenSize({kScreenWidth, kScreenHeight});
    ResetModuleForTesting();
    ResetOpeners();
    log_ = std::make_unique<LogCapture>();
}

void BoardTest::TearDown() {
    UiTest::TearDown();
    ResetOpeners();
    log_.reset();
}

bool BoardTest::Logged(const std::string& text) const {
    return log_->Text().find(text) != std::string::npos;
}

void Pump() { crest::harness::drive::ProcessEvents(); }

}  // namespace deskpanel::testing
