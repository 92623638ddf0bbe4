// dorided as a process, as the teacher program starts it: one copy at a
// time, the frame and the client window where they belong, a close posted
// from this process, and the close button that tells the teacher's window
// here across processes only in the hand-off form.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "booth_window_recorder.h"
#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "dorided/dorided_wnd.h"
#include "harness/child_process.h"
#include "harness/ui_test.h"
#include "platform/media/fake_cameras.h"
#include "platform/proc/folders.h"
#include "platform/ui/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

using namespace std::chrono_literals;
using testing::BoothWindowRecorder;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class BoothProgramTest : public harness::UiTest {
  protected:
    void TearDown() override {
        for (auto& child : children_) child->Stop(1s);
        UiTest::TearDown();
    }

    // Starts dorided with `args` on a 1280 x 720 screen with one fake
    // camera.
    harness::ChildProcess& Start(const std::vector<std::string>& args) {
        std::vector<std::string> argv{proc::ProgramFolder() + "/dorided"};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string table = proc::DataFolder() + "/cameras.txt";
        std::ofstream(table) << media::FormatFakeCameraTable(
            {media::FakeCamera("Doc Camera", {{"640*480"}})});
        children_.push_back(std::make_unique<harness::ChildProcess>());
        EXPECT_TRUE(
            children_.back()->Start(argv, "", "",
                                    {"CRESTHALL_SCREEN_SIZE=1280x720",
                                     std::string(media::kFakeCameraVariable) + "=" + table}));
        return *children_.back();
    }
    // The window of that title of the process `pid`, once it shows (0 after
    // the deadline).
    static win::Hwnd WaitForWindow(int pid, const std::string& title, bool visible = true) {
        win::Hwnd found = 0;
        harness::WaitUntilUi([&] {
            for (win::Hwnd h : win::FindWindowsByTitle(title)) {
                if (win::ProcessOfWindow(h) == pid && win::IsWindowVisible(h) == visible) {
                    found = h;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    static bool WaitEnded(harness::ChildProcess& child) {
        return harness::WaitUntilUi([&] { return !child.Running(); }, 20s);
    }
    // Clicks the tool bar's close button of the booth `pid` as a pointer would.
    static void ClickClose(int pid) {
        const win::Hwnd bar = WaitForWindow(pid, kToolbarTitle);
        ASSERT_NE(bar, 0u);
        // Where the button lies on a tool bar of that width.
        ui::Owned<DoridedWnd> here;
        ASSERT_NE(here.Create(0, "HereWnd", {win::Rect{0, 0, kWidth, 120}}), 0u);
        const QPoint at = here.FindControl("closeBtn")->GetPos().center();
        EXPECT_TRUE(
            ui::testing::PostMouse(bar, ui::MouseAction::kDown, ui::MouseButton::kLeft, at));
        EXPECT_TRUE(ui::testing::PostMouse(bar, ui::MouseAction::kUp, ui::MouseButton::kLeft, at));
    }

    BoothWindowRecorder teacher_{"TeacherWnd"};
    std::vector<std::unique_ptr<harness::ChildProcess>> children_;
};

TEST_F(BoothProgramTest, OneCopyRunsAndAClosePostedFromOutsideEndsItWithoutNotice) {
    harness::ChildProcess& booth = Start({std::to_string(teacher_.hwnd()), "/home/t/课堂 照片"});
    const int pid = booth.pid();
    const win::Hwnd client = WaitForWindow(pid, kClientTitle);
    ASSERT_NE(client, 0u);
    const win::Hwnd frame = WaitForWindow(pid, kFrameTitle, false);
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(win::GetWindowInfo(frame)->rect, (win::Rect{0, 0, kWidth, kHeight - 40}));
    EXPECT_EQ(win::GetWindowInfo(client)->rect, (win::Rect{0, 0, kWidth, kHeight}));
    // Windows are not owned across processes: the frame has no owner.
    EXPECT_EQ(win::GetWindowInfo(frame)->owner, 0u);
    EXPECT_TRUE(win::IsWindowEnabled(teacher_.hwnd()));

    harness::ChildProcess& second = Start({std::to_string(teacher_.hwnd()), "/home/t"});
    ASSERT_TRUE(WaitEnded(second));
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_EQ(win::FindWindowsByTitle(kFrameTitle).size(), 1u);

    ASSERT_TRUE(win::PostMessage(frame, win::kWmClose));
    ASSERT_TRUE(WaitEnded(booth));
    EXPECT_EQ(booth.exit_code(), 0);
    harness::drive::ProcessEvents();
    EXPECT_EQ(teacher_.Count(WM_BOOTH_CLOSED_MSG), 0);

    // Its start landed in the booth's log in the data folder.
    std::ifstream in(BoothLog().CurrentFile());
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find(": 视频展台初始化 开始..."), std::string::npos) << log.str();
}

TEST_F(BoothProgramTest, TheCloseButtonTellsTheTeachersWindowOnlyInTheHandOffForm) {
    struct Form {
        std::vector<std::string> args;
        int notices;
    };
    const std::string handle = std::to_string(teacher_.hwnd());
    const Form forms[] = {
        {{handle, "/home/t/课堂 照片"}, 1},  // a folder with a blank, one argument
        {{handle}, 0},
        {{handle, "/home/t/课堂", "照片"}, 0},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.args.size());
        teacher_.Clear();
        harness::ChildProcess& booth = Start(form.args);
        ClickClose(booth.pid());
        ASSERT_TRUE(WaitEnded(booth));
        EXPECT_EQ(booth.exit_code(), 0);
        if (form.notices > 0)
            harness::WaitUntilUi([&] { return teacher_.Count(WM_BOOTH_CLOSED_MSG) > 0; }, 5s);
        harness::drive::ProcessEvents();
        EXPECT_EQ(teacher_.Count(WM_BOOTH_CLOSED_MSG), form.notices);
    }
}

TEST_F(BoothProgramTest, APhotoPostedFromOutsideLandsInTempAndTheCloseRemovesIt) {
    harness::ChildProcess& booth = Start({});
    const win::Hwnd client = WaitForWindow(booth.pid(), kClientTitle);
    ASSERT_NE(client, 0u);
    const std::string temp = proc::DataFolder() + "/Temp";
    const auto photos = [&] {
        std::error_code ec;
        auto it = std::filesystem::directory_iterator(temp, ec);
        return ec ? 0 : static_cast<int>(std::distance(it, {}));
    };
    ASSERT_TRUE(win::PostMessage(client, WM_BOOTH_TAKE_PHOTO));
    ASSERT_TRUE(harness::WaitUntilUi([&] { return photos() == 1; }));
    ASSERT_NE(WaitForWindow(booth.pid(), kPhotoListTitle), 0u);

    ASSERT_TRUE(win::PostMessage(WaitForWindow(booth.pid(), kFrameTitle, false), win::kWmClose));
    ASSERT_TRUE(WaitEnded(booth));
    EXPECT_EQ(booth.exit_code(), 0);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

}  // namespace
}  // namespace crest::booth
