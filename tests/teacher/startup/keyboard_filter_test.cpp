/*
 * Tests the keyboard filter in two stages. DecideKey is a plain decision: from a key, its stroke,
 * the hidden flag and a window lookup it returns whether to swallow the key and which window gets
 * which message. The second test installs the real filter in a Qt application and checks that key
 * events turn into posted messages and no longer reach the widget.
 */
#include "shell/keyboard_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <map>
#include <string>
#include <vector>

#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;

// Which titled windows exist, with made-up handles.
struct Windows {
    std::map<std::string, win::Hwnd> open;
    FindByTitle finder() const {
        // The returned function refers to this object's map, so it must not be used after the
        // object is gone. A missing title gives handle 0, as for a window that is not open.
        return [this](std::string_view title) {
            auto it = open.find(std::string(title));
            return it == open.end() ? win::Hwnd{0} : it->second;
        };
    }
};

// Distinct values, so a message sent to the wrong window shows up as a different target.
constexpr win::Hwnd kServerSet = 11, kVideo = 12, kAsk = 13, kLecture = 14, kMain = 15;

TEST(DecideKeyTest, Table) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, win::Hwnd>> open;
        int key;
        KeyStroke stroke;
        bool hidden;
        bool swallow;
        win::Hwnd target;
        win::MessageId message;
    };
    using K = KeyStroke;
    // Enter and Tab act on release and still pass through to the edit. Space also acts on release
    // but is swallowed, unless the question window is open. Page and arrow keys act on press; with
    // both windows open the lecture wins over the main window. Up is asymmetric: a press with no
    // target passes, while its release or an Alt stroke is swallowed. Down's release passes.
    const std::vector<Case> cases = {
        {"enter up reaches the edit and posts 2055",
         {{"ServerSetWnd", kServerSet}},
         kVkReturn,
         K::kUp,
         false,
         false,
         kServerSet,
         2055},
        {"tab up posts 2056",
         {{"ServerSetWnd", kServerSet}},
         kVkTab,
         K::kUp,
         false,
         false,
         kServerSet,
         2056},
        {"enter down posts nothing",
         {{"ServerSetWnd", kServerSet}},
         kVkReturn,
         K::kDown,
         false,
         false,
         0,
         0},
        {"enter without the window", {}, kVkReturn, K::kUp, false, false, 0, 0},
        {"space up toggles the player",
         {{"VideoCtrlWnd", kVideo}},
         kVkSpace,
         K::kUp,
         false,
         true,
         kVideo,
         2057},
        {"space while the question window is open",
         {{"VideoCtrlWnd", kVideo}, {"AskQuestionWnd", kAsk}},
         kVkSpace,
         K::kUp,
         false,
         false,
         0,
         0},
        {"page down turns the slide",
         {{"课堂讲解", kLecture}, {"CorvelBrightdesk", kMain}},
         kVkNext,
         K::kDown,
         false,
         true,
         kLecture,
         2036},
        {"page down with the lecture hidden",
         {{"课堂讲解", kLecture}},
         kVkNext,
         K::kDown,
         true,
         false,
         0,
         0},
        {"down goes to the group-teaching main window",
         {{"CorvelBrightdesk", kMain}},
         kVkDown,
         K::kDown,
         false,
         true,
         kMain,
         2036},
        {"page up", {{"课堂讲解", kLecture}}, kVkPrior, K::kDown, false, true, kLecture, 2035},
        {"up down with no window passes", {}, kVkUp, K::kDown, false, false, 0, 0},
        {"up up with no window is swallowed", {}, kVkUp, K::kUp, false, true, 0, 0},
        {"up with alt is swallowed", {{"课堂讲解", kLecture}}, kVkUp, K::kOther, false, true, 0, 0},
        {"down up passes", {{"课堂讲解", kLecture}}, kVkDown, K::kUp, false, false, 0, 0},
        {"left windows key", {}, kVkLeftWin, K::kDown, false, true, 0, 0},
        {"right windows key up", {}, kVkRightWin, K::kUp, false, true, 0, 0},
        {"another key", {{"课堂讲解", kLecture}}, 0x41, K::kDown, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows windows;
        // Rebuilt for each case, so no window stays open from the one before.
        for (const auto& [title, hwnd] : c.open) windows.open[title] = hwnd;
        const KeyDecision d = DecideKey(c.key, c.stroke, c.hidden, windows.finder());
        EXPECT_EQ(d.swallow, c.swallow);
        EXPECT_EQ(d.target, c.target);
        // Without a target nothing is posted, so the message value has no meaning then.
        if (c.target != 0) {
            EXPECT_EQ(d.message, c.message);
        }
    }
}

// Counts the key presses that get past the filter to an ordinary widget.
class KeyCounter : public QWidget {
  public:
    int presses = 0;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        ++presses;
        e->accept();
    }
};

TEST(KeyboardFilterTest, InsideOurWindowsTheKeysBecomeMessages) {
    // QApplication keeps references to argc and argv for its whole life, so they have to be
    // static.
    static int argc = 1;
    static char name[] = "teacher_startup_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    ASSERT_TRUE(InstallKeyboardFilter());

    std::vector<win::MessageId> received;
    win::MessageWindow lecture(win::WindowSpec::Of("ClassWnd", "课堂讲解"), [&](win::Message& m) {
        // Drops system messages, such as those from creating the window, and keeps the program's
        // own.
        if (m.id >= win::kWmUser) received.push_back(m.id);
        return win::DefWindowProc(m);
    });
    KeyCounter widget;
    widget.show();
    // Keys are sent to the native window, as from the platform. Qt would pass them on to the
    // widget, so its counter shows whether the filter stopped them.
    QWindow* window = widget.windowHandle();
    ASSERT_NE(window, nullptr);

    QKeyEvent page_down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &page_down));
    // The filter posts its message, so the queue has to run before the lecture window has received
    // anything.
    win::ProcessPendingMessages();
    EXPECT_EQ(received, std::vector<win::MessageId>{kWmPageDownMsg});
    EXPECT_EQ(widget.presses, 0) << "the page key was swallowed";

    g_bLectureHidden = true;
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &hidden);
    win::ProcessPendingMessages();
    // Still the one message from before: a hidden lecture gets no page turns.
    EXPECT_EQ(received.size(), 1u);
    // Has to be cleared before the removal check below; otherwise the flag alone would explain why
    // no message arrives.
    g_bLectureHidden = false;

    QKeyEvent super(QEvent::KeyPress, Qt::Key_Super_L, Qt::NoModifier);
    // The Windows key is swallowed without a message to any window.
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &super));

    RemoveKeyboardFilter();
    QKeyEvent after(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &after);
    win::ProcessPendingMessages();
    EXPECT_EQ(received.size(), 1u) << "no filter after removal";
}

}  // namespace
}  // namespace lectern
