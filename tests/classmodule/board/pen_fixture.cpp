/*
 * Gives each pen-window test a known screen picture, an empty board folder and a palette stub that
 * is steered through environment variables and read back through a log file. The suite step puts
 * the stub into the program folder and registers the drawing control; the per-test step then
 * resets the folder, the log and the stub's answer. Teardown destroys leftover windows while the
 * screen source is still set. The input helpers pump before they return, so a test can check the
 * effect at once.
 */
#include "pen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/records/tool_messages.h"
#include "harness/ui_test.h"
#include "platform/com/runtime.h"
#include "platform/gfx/screen_source.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "program_folder.h"

namespace deskpanel::testing {

namespace fs = std::filesystem;
namespace win = crest::win;
namespace drive = crest::harness::drive;

namespace {

std::string Home() {
    const char* home = std::getenv("CRESTHALL_TEST_HOME");
    return home != nullptr ? home : fs::temp_directory_path().string();
}

std::string StubLog() { return Home() + "/kitbag_calls.txt"; }

// The screen the captures see: every pixel tells where it is.
QImage PatternScreen() {
    // Red is x mod 256 and green is y mod 256, so (300, 270) gets red 44 and green 14, the same
    // colour as (44, 14).
    QImage screen(1280, 800, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return screen;
}

}  // namespace

HostWindow::HostWindow(const std::string& title) {
    win::WindowSpec spec = win::WindowSpec::Of("HostStandIn", title);
    spec.visible = true;
    // The callback keeps this object's address, so a HostWindow must not be moved while its window
    // lives.
    window_ = std::make_unique<win::MessageWindow>(spec, [this](win::Message& m) {
        if (m.id == crest::WM_HOST_COMMAND_MSG)
            if (const auto* text = m.Data<std::string>()) texts.push_back(*text);
        return win::DefWindowProc(m);
    });
}

void PenTest::SetUpTestSuite() {
    const std::string own = crest::ink::testing::UseOwnProgramFolder({"libkitbag.so"});
    // Without overwrite_existing the copy throws when a file of that name is already there.
    fs::copy_file(KITBAG_STUB, own + "/libkitbag.so", fs::copy_options::overwrite_existing);
    ASSERT_EQ(crest::com::RegisterServer(std::getenv("INKBOARD_LIB")), crest::com::HResult::kOk);
}

void PenTest::SetUp() {
    BoardTest::SetUp();
    crest::gfx::SetScreenSource([] {
        // Painted once per process; Qt copies the pixels only on a write, so a caller changing its
        // picture leaves this one alone.
        static const QImage screen = PatternScreen();
        return screen;
    });
    boardFolder_ = Home() + "/board";
    fs::remove_all(boardFolder_);
    fs::create_directories(boardFolder_);
    Module().BoardFolder = boardFolder_;
    // The stub's log must start empty for KitbagCalls to report this test's calls only; a log that
    // is not there is no error.
    fs::remove(StubLog());
    setenv("KITBAG_STUB_LOG", StubLog().c_str(), 1);
    KitbagAnswers("input");
}

void PenTest::TearDown() {
    // Every window the test left goes before the next test.
    std::vector<win::Hwnd> left;
    // Handles are kept instead of pointers because destroying one window may take another with it;
    // IsWindow then skips the one already gone.
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder()) left.push_back(w->GetHWND());
    for (const win::Hwnd hwnd : left)
        if (win::IsWindow(hwnd)) win::DestroyWindow(hwnd);
    Pump();
    crest::gfx::SetScreenSource({});
    BoardTest::TearDown();
}

void PenTest::KitbagAnswers(const std::string& answer) {
    setenv("KITBAG_STUB_ANSWER", answer.c_str(), 1);
}

std::vector<std::string> PenTest::KitbagCalls() const {
    std::vector<std::string> lines;
    std::ifstream in(StubLog());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool PenTest::ClickIn(const std::string& title, const std::string& name) {
    crest::ui::SkinnedWindow* w = crest::harness::FindShown(title);
    if (w == nullptr) return false;
    const bool clicked = drive::Click(*w, name);
    Pump();
    return clicked;
}

QImage PenTest::Grab(crest::ui::SkinnedWindow& window, const std::string& name) {
    fs::create_directories(Home() + "/grabs");
    const QImage shown = drive::Grab(window);
    shown.save(QString::fromStdString(Home() + "/grabs/" + name + ".png"));
    return shown;
}

void PenTest::Drag(win::Hwnd hwnd, const std::vector<QPoint>& points) {
    // Needs at least one point. Three points post a press, two moves and a release at the last
    // point; a single point makes a plain click.
    win::PostMessage(hwnd, win::kWmLButtonDown, win::kMkLButton,
                     win::PointLparam(points.front().x(), points.front().y()));
    for (std::size_t i = 1; i < points.size(); ++i)
        win::PostMessage(hwnd, win::kWmMouseMove, win::kMkLButton,
                         win::PointLparam(points[i].x(), points[i].y()));
    win::PostMessage(hwnd, win::kWmLButtonUp, 0,
                     win::PointLparam(points.back().x(), points.back().y()));
    Pump();
}

}  // namespace deskpanel::testing
