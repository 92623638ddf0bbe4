/*
 * Runs a suite on one X desktop with one Qt application, both reached through static state that
 * the tests share. The environment is set before the application is made, because Qt picks its
 * platform and display at that moment. If the desktop fails to start, no application is made, and
 * SetUp fails each test with the session's error.
 */
#include "desktop_fixture.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "harness/ui_test.h"

namespace crest::ui::test {
namespace {

harness::DesktopSetup SetupOfRun() {
    const char* name = std::getenv("CRESTHALL_DESKTOP_SETUP");
    harness::DesktopSetup setup = harness::DesktopSetup::kBare;
    if (name != nullptr) harness::ParseDesktopSetup(name, &setup);
    return setup;
}

}  // namespace

harness::DesktopSession* DesktopTest::desktop_ = nullptr;

void DesktopTest::SetUpTestSuite() {
    desktop_ = new harness::DesktopSession(SetupOfRun());
    if (!desktop_->ok()) return;
    ::setenv("DISPLAY", desktop_->name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    harness::UiApplication();
}

// The application goes before its X server does.
void DesktopTest::TearDownTestSuite() {
    // Deletions still queued by deleteLater run now, while the application and its X connection
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete QCoreApplication::instance();
    delete desktop_;
    desktop_ = nullptr;
}

void DesktopTest::SetUp() {
    ASSERT_TRUE(desktop_->ok()) << harness::DesktopSetupName(desktop_->setup()) << ": "
                                << desktop_->error();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
}

std::uint64_t DesktopTest::Id(SkinnedWindow& w) { return w.Widget()->windowHandle()->winId(); }

}  // namespace crest::ui::test
