// The stand-ins other areas test with: the lecture screen that runs an empty
// modal window titled "课堂讲解", and the console that records what reaches it.
#include <gtest/gtest.h>

#include "comm/message_ids.h"
#include "comm/window_posts.h"
#include "console/lecture_screen_standin.h"
#include "console/stand_in_console.h"
#include "console_testing.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace lectern {
namespace {

namespace win = crest::win;

// Posts `then` to run inside the next modal loop of this thread.
class Later {
  public:
    // The handler runs `then` on kWmUser, and the constructor posts that message to its own
    // window, so nothing happens until some loop on this thread dispatches it. The lambda captures
    // `this`, so the object has to stay alive and in place while that loop runs.
    explicit Later(std::function<void()> then)
        : then_(std::move(then)),
          window_(win::WindowSpec::Of("Helper", "later"), [this](win::Message& m) {
              if (m.id == win::kWmUser) then_();
              return win::DefWindowProc(m);
          }) {
        win::PostMessage(window_.hwnd(), win::kWmUser);
    }

  private:
    // Declared ahead of window_, so it is built before the handler can be called and destroyed
    // after the window is gone.
    std::function<void()> then_;
    win::MessageWindow window_;
};

TEST(StandInLectureScreenTest, RunsAModalWindowUntilItsExitOrAClose) {
    StandInLectureFactory factory;
    StandInConsole console;
    // One factory serves both passes, which is why its log is cleared at the top of each.
    for (bool by_exit : {true, false}) {
        factory.log()->Clear();
        auto lecture = factory.CreateLectureScreen(console);
        // Has to exist before Run(), which does not return until the window ends; the steps inside
        // can only run from within that modal loop.
        Later during([&] {
            const win::Hwnd window = win::FindWindowByTitle("课堂讲解");
            ASSERT_EQ(window, lecture->Window());
            win::SendMessage(window, crest::comm::WM_PAGE_UP_MSG);
            lecture->OpenContentFile("/pc/a.jpg", "a.jpg");
            if (by_exit) {
                lecture->ExitClass(false);
            } else {
                // Posted, not sent, so the close is handled after this callback has gone back to
                // the loop.
                win::PostMessage(window, win::kWmClose);
            }
        });
        lecture->Run();
        std::vector<std::string> expected = {"Run", "message 2035",
                                             "OpenContentFile(/pc/a.jpg, a.jpg)"};
        // The two endings differ only here: ExitClass(false) is logged as "ExitClass(0)", while a
        // close leaves just "Ended".
        if (by_exit) expected.push_back("ExitClass(0)");
        expected.push_back("Ended");
        EXPECT_EQ(factory.log()->Calls(), expected);
        EXPECT_EQ(win::FindWindowByTitle("课堂讲解"), 0u);
    }
}

TEST(StandInConsoleTest, RecordsOperationsAndTheTextsPostedToItsWindow) {
    StandInConsole console;
    ASSERT_NE(console.MakeWindow("Aulora"), 0u);
    console.picked_files = {crest::FileItem{"1", "4", "b.jpg", "/pc/b.jpg", ""}};
    std::vector<crest::FileItem> files;
    console.AddLessonFiles(0, "a.pptx", &files);
    EXPECT_FALSE(console.CheckLoggedIn());
    console.ShutdownProgram(true);
    EXPECT_EQ(console.Calls(), (std::vector<std::string>{"AddLessonFiles(a.pptx)", "CheckLoggedIn",
                                                         "ShutdownProgram(1)"}));
    ASSERT_EQ(files.size(), 1u);

    // The post finds its target by window title, so MakeWindow("Aulora") must have come first, and
    // the text is recorded only once the messages are pumped.
    EXPECT_TRUE(crest::comm::PostHostCommand("Aulora", "T|HideEBoardWnd"));
    ASSERT_TRUE(testing::PumpUntil([&] { return !console.Messages().empty(); }));
    EXPECT_EQ(console.Messages()[0].id, crest::comm::WM_HOST_COMMAND_MSG);
    EXPECT_EQ(console.Messages()[0].text, "T|HideEBoardWnd");
}

}  // namespace
}  // namespace lectern
