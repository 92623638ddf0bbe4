/*
 * Lets a test act on windows while the code under test holds the GUI thread in a modal loop.
 * WhenFound queues a timer that polls from inside whichever loop runs, while WaitUntilUi and
 * TouchStroke pump events from the calling code. UiApplication makes the application on demand and
 * registers the listener that raises g_test_serial; a pending poll quits once that number differs
 * from the one it started under.
 */
#include "harness/ui_test.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "platform/win/message_loop.h"
#include "platform/win/modal.h"

namespace crest::harness {
namespace {

// Bumped at the end of every test: steps of an older test are dropped.
std::atomic<int> g_test_serial{0};

class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ++g_test_serial; }
};

}  // namespace

void EndEveryModalLoop() {
    for (ui::SkinnedWindow* w : ui::WindowsInZOrder())
        if (w->GetHWND() != 0 && win::IsModal(w->GetHWND())) win::EndModal(w->GetHWND(), -1);
}

QApplication& UiApplication() {
    // QApplication keeps references to argc and argv, so these must outlive it.
    static int argc = 1;
    static char name[] = "crest_ui_test";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    // The embedded browser of some windows shares OpenGL contexts with the GUI.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The sharing attribute has to be set before the application object is constructed.
    auto* app = new QApplication(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
    return *app;
}

void EndUiApplication() {
    if (QCoreApplication::instance() == nullptr) return;
    // What was closed with deleteLater goes first, as it would in a loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete QCoreApplication::instance();
}

void UiTest::SetUp() { UiApplication(); }

// Runs before OnTestEnd raises the serial, so a step still waiting may fire here.
void UiTest::TearDown() { drive::ProcessEvents(); }

namespace detail {

void WhenFound(const std::string& what, std::function<ui::SkinnedWindow*()> find,
               std::function<void(ui::SkinnedWindow&)> step, std::chrono::milliseconds deadline) {
    UiApplication();
    const int serial = g_test_serial;
    const auto until = std::chrono::steady_clock::now() + deadline;
    auto poll = std::make_shared<std::function<void()>>();
    // The function holds itself only weakly, since a shared pointer would be a cycle and never be
    // freed; the pending timer owns it.
    std::weak_ptr<std::function<void()>> weak = poll;
    *poll = [=]() {
        auto self = weak.lock();
        if (!self || serial != g_test_serial) return;
        // Looked up before the deadline is checked, so a window found on the last poll still
        // counts. No new timer is set after a step, so it runs once.
        if (ui::SkinnedWindow* w = find()) {
            step(*w);
            return;
        }
        if (std::chrono::steady_clock::now() >= until) {
            ADD_FAILURE() << "no window \"" << what << "\" was shown within " << deadline.count()
                          << " ms";
            EndEveryModalLoop();
            return;
        }
        QTimer::singleShot(5, QCoreApplication::instance(), [self] { (*self)(); });
    };
    // Nothing is polled within this call, so a step can be registered before the call that opens
    // its window.
    QTimer::singleShot(0, QCoreApplication::instance(), [poll] { (*poll)(); });
}

}  // namespace detail

bool WaitUntilUi(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    UiApplication();
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        drive::ProcessEvents();
        // Checked at least once, even with a deadline of zero.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TouchStroke(ui::SkinnedWindow& w, const std::vector<QPoint>& points) {
    QWidget* widget = w.Widget();
    if (widget == nullptr || points.empty()) return;
    static QPointingDevice* const screen = QTest::createTouchDevice();
    // Each step goes through the application's touch handling, as the
    // screen's events do, and is delivered before the next.
    QTest::touchEvent(widget->window(), screen).press(0, points.front(), widget);
    drive::ProcessEvents();
    // With three points this moves to the second and third, then releases at the third; a single
    // point gives a plain tap.
    for (std::size_t i = 1; i < points.size(); ++i) {
        QTest::touchEvent(widget->window(), screen).move(0, points[i], widget);
        drive::ProcessEvents();
    }
    QTest::touchEvent(widget->window(), screen).release(0, points.back(), widget);
    drive::ProcessEvents();
}

}  // namespace crest::harness
