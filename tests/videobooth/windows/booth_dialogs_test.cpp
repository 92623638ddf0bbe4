// The booth's builds of the prompt, the tip and the waiting box, its own
// window lookups and the folder choice; their lines land in the booth's log.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "booth_window_recorder.h"
#include "common/dialogs/generic_prompt_wnd.h"
#include "common/dialogs/generic_tip_wnd.h"
#include "dorided/booth_dialogs.h"
#include "dorided/booth_log.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "platform/win/clock.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

using testing::BoothWindowRecorder;

// Reads the whole current log file afresh on each call; a file that cannot be opened gives an
// empty string.
std::string LogText() {
    std::ifstream in(BoothLog().CurrentFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BoothDialogsTest : public harness::UiTest {};

TEST_F(BoothDialogsTest, ThePromptStandsCentredByItsSizeWithOneButton) {
    win::Rect rect;
    QRect confirm;
    bool cancelShown = true;
    QRect icon, text;
    // The prompt holds up its caller until it is answered, so the checks run in this callback and
    // the values are kept for comparison afterwards. The click on the button at the end is what
    // lets ShowPromptWindow return true.
    harness::WhenShown<dialogs::CGenericPromptWnd>("GenericPromptWnd", [&](auto& w) {
        rect = w.GetRect();
        confirm = w.FindControl("comfirmBtn")->GetPos();
        cancelShown = w.FindControl("cancelBtn")->IsVisible();
        icon = w.FindControl("ImageLabel")->GetPos();
        text = w.FindControl("MessageText")->GetPos();
        EXPECT_EQ(w.FindControl("ImageLabel")->BkImage(),
                  "Common/Prompt/图标（中）---操作失败.png");
        EXPECT_TRUE(harness::drive::Click(w, "comfirmBtn"));
    });
    EXPECT_TRUE(ShowPromptWindow(0, "请检查摄像头的连接！", 4, "知道了", "知道了", 3));
    const win::Size screen = win::ScreenSize();
    // On a 1920 x 1080 screen this puts the corner at 752, 432.
    EXPECT_EQ(rect, (win::Rect{(screen.width - 416) / 2, (screen.height - 216) / 2, 416, 216}));
    EXPECT_EQ(confirm.topLeft(), QPoint(159, 150));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(icon.left(), 85);  // ten characters
    // The text starts 56 pixels right of the icon's left edge and, being 200 wide, ends at 341 of
    // the 416.
    EXPECT_EQ(text.left(), 141);
    EXPECT_EQ(text.width(), 200);
    // Its line lands in the booth's daily log in the data folder.
    EXPECT_EQ(BoothLog().CurrentFile().rfind(proc::DataFolder() + "/log/Diaplay_", 0), 0u)
        << BoothLog().CurrentFile();
    EXPECT_NE(LogText().find(": 提示：请检查摄像头的连接！"), std::string::npos) << LogText();
}

TEST_F(BoothDialogsTest, TheTipUsesTheBoothsPicturesAndClosesOnTheClock) {
    // Installed before the tip opens, so that its 1500 ms pass in one step instead of in real
    // time.
    auto clock = win::UseManualClock();
    ShowTipWindow(0, "图片保存成功！", 3, 1500);
    auto* tip = harness::FindShown<dialogs::CGenericTipWnd>("GenericTipWnd");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetRect().width, 229);
    EXPECT_EQ(tip->GetRect().height, 72);
    EXPECT_EQ(tip->FindControl("ImageLabel")->BkImage(), "Common/Prompt/图标（中）---操作成功.png");
    const win::Hwnd hwnd = tip->GetHWND();
    clock->Advance(std::chrono::milliseconds(1500));
    harness::drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(hwnd));
    win::SetClock(nullptr);
}

TEST_F(BoothDialogsTest, AWorkerClosesItsOwnWaitingBoxByItsTicket) {
    dialogs::WaitingTicket first = ShowWaitingWindow(0, "正在保存图片...");
    // The worker hands its ticket over once it has it; the GUI thread serves
    // the worker's box meanwhile.
    dialogs::WaitingTicket second;
    std::atomic<bool> shown{false};
    std::thread worker([&] {
        // The ticket is stored before the flag is set, so once shown reads true the ticket is
        // complete.
        second = ShowWaitingWindow(0, "正在保存图片...");
        shown = true;
    });
    // The GUI thread keeps handling events while it waits. Joining the worker straight away would
    // leave nobody to serve the box it asks for.
    ASSERT_TRUE(harness::WaitUntilUi([&] { return shown.load(); }));
    worker.join();
    ASSERT_NE(second.hwnd(), 0u);
    // Closed from yet another thread, to show that the ticket is enough and the thread that opened
    // the box is not needed.
    std::thread([&] { second.Close(); }).join();
    harness::drive::ProcessEvents();
    EXPECT_TRUE(second.IsClosed());
    EXPECT_NE(first.hwnd(), 0u);  // the other box stands
    EXPECT_TRUE(win::IsWindow(first.hwnd()));
    first.Close();
}

TEST_F(BoothDialogsTest, CloseWindowByNameReachesOnlyTheBoothsOwnWindow) {
    CloseWindowByName("NoSuchWnd");  // nothing happens
    BoothWindowRecorder settings("ParamSetWnd");
    win::ShowWindow(settings.hwnd(), true);
    CloseWindowByName("ParamSetWnd");
    harness::drive::ProcessEvents();
    // The recorder keeps the WM_CLOSE without being destroyed, so the window must have been hidden
    // as well as asked to close.
    EXPECT_FALSE(win::IsWindowVisible(settings.hwnd()));
    EXPECT_EQ(settings.Count(win::kWmClose), 1);
}

TEST_F(BoothDialogsTest, TheFolderChoiceAsksBehindTheDialogSeam) {
    harness::drive::FileDialogAnswers answers;
    // The answers are used up in the order given: the first call gets the folder, the second is
    // cancelled and returns an empty string.
    answers.Folder("/home/t/课堂照片");
    answers.Cancel();
    EXPECT_EQ(ChooseFolder(0), "/home/t/课堂照片");
    EXPECT_EQ(ChooseFolder(0), "");
    ASSERT_EQ(answers.Requests().size(), 2u);
    EXPECT_TRUE(answers.Requests()[0].folder);
    EXPECT_EQ(answers.Requests()[0].chooseFolder.title, "选择保存路径");
    EXPECT_EQ(GetExeDir(), proc::ProgramFolder() + "/");
}

}  // namespace
}  // namespace crest::booth
