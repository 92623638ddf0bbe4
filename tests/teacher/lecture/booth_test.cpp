// The right tool bar's video booth against the booth stand-in started as a
// real process, on the lecture screen's logic with plain windows: not
// installed gives the tip over the bar; a failed start the failure prompt,
// with the strips left up; a start ends our old booth, hands the booth the
// lecture window and the PC folder as two arguments, lowers the strips
// below it and starts the premium recording; the booth's messages reach the
// lecture window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "booth/booth_standin.h"
#include "callprogram/booth_launcher.h"
#include "comm/message_ids.h"
#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/right_bar_logic.h"
#include "lecture_testing.h"
#include "platform/registry/registry.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using crest::peers::BoothStart;
using crest::peers::ProcessLives;
using namespace std::chrono_literals;

// The bar as a plain window that records nothing the booth needs.
class PlainRightBar final : public RightBarView {
  public:
    win::Hwnd Window() const override { return window_.hwnd(); }
    // The rectangle is fixed so that the placement expected after a start can be written out:
    // 1830,291 80x498 comes back as the rectangle in the view.Place call for ClassRightMiddleWnd.
    Rect WindowRect() const override { return {1830, 291, 80, 498}; }
    void SelectPage(int) override {}
    void SetImages(RightBarControl, const std::string&, const std::string&) override {}
    void SetNormalImage(RightBarControl, const std::string&) override {}
    void EnableControl(RightBarControl, bool) override {}
    void ShowControl(RightBarControl, bool) override {}
    void Place(const Rect&) override {}
    void StartBlinkTimer() override {}
    void StopBlinkTimer() override {}
    bool OpenMoreFunctions(const Rect&) override { return false; }
    bool OpenTabletQRCode(const Rect&) override { return false; }

  private:
    win::MessageWindow window_{win::WindowSpec::Of("ClassRightMiddleWnd", "ClassRightMiddleWnd"),
                               [](win::Message& m) { return win::DefWindowProc(m); }};
};

// Counts the booth's messages that reach the lecture window.
class BoothMessages final : public win::WindowProc {
  public:
    // Puts itself in front of the window's own procedure and keeps that one, so the lecture logic
    // still handles what is counted here.
    explicit BoothMessages(win::Hwnd window)
        : window_(window), previous_(win::SetWindowProc(window, this)) {}
    // Hands the window its own procedure back. The object must go before the window does; as a
    // local of the test body it is destroyed before TearDown resets logic_.
    ~BoothMessages() override { win::SetWindowProc(window_, previous_); }
    win::Lresult Handle(win::Message& m) override {
        if (m.id == crest::comm::WM_BOOTH_IMAGES_MSG) ++images;
        if (m.id == crest::comm::WM_BOOTH_CLOSED_MSG) ++closes;
        return previous_ ? previous_->Handle(m) : win::DefWindowProc(m);
    }
    int images = 0;
    int closes = 0;

  private:
    win::Hwnd window_;
    win::WindowProc* previous_;
};

class LectureBoothTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        g_nGroupTeach = 0;
        std::filesystem::create_directories(pc_);
        console_.Console().platform.m_folders.PC = pc_;
        console_.Console().login.m_strLayoutSide = "2";
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        // Messages left over from InitWindow are handled before the log is cleared, otherwise
        // their calls could turn up in Effects() of the test.
        win::ProcessPendingMessages();
        log_->Clear();
        bar_ = std::make_unique<RightBarLogic>(*logic_, bar_view_);
        ::setenv("CRESTHALL_BOOTH_RECORD", record_file_.c_str(), 1);
        ::setenv("CRESTHALL_BOOTH_IMAGES", "p1.jpg", 1);
        ::setenv("CRESTHALL_BOOTH_CLOSE_MS", "0", 1);
        // The launcher's restart pause is read from the registry, so one millisecond keeps the
        // test that replaces an old booth from waiting.
        SetPause(1);
    }
    void TearDown() override {
        // Booths outlive the test body, so they are ended here, while the record file and the
        // temporary folder they were started from still exist. The members, dir_ among them, are
        // destroyed after TearDown.
        crest::peers::EndBoothsStartedFrom(record_file_, dir_.path());
        ::unsetenv("CRESTHALL_BOOTH_CLOSE_MS");
        // The bar holds a reference to the lecture logic and so goes first.
        bar_.reset();
        logic_.reset();
    }

    static void SetPause(std::uint32_t ms) {
        using namespace crest::registry;
        Key key;
        // A failed ASSERT leaves just this helper, not the SetUp that called it; the test is
        // marked as failed but runs on.
        ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, kLecternKey, Access::kAll, &key)));
        ASSERT_TRUE(Ok(key.SetDword("BoothRestartPauseMs", ms)));
    }
    static void Register(const std::string& path) {
        ASSERT_TRUE(WriteRegString(kBoothKey, kBoothValue, path));
    }
    std::vector<BoothStart> Starts() const { return crest::peers::ReadBoothStarts(record_file_); }
    // What the booth did to the screen: prompts, the box, the strips, the recording.
    std::vector<std::string> Effects() const {
        return testing::CallsStartingWith(
            *log_, {"prompt(", "waiting.", "view.Place(ClassRightMiddleWnd", "hub."});
    }
    bool StripsUp() const {
        // Entries without a window are skipped, so an empty list of tools counts as up. One
        // standing tool that is not topmost is enough for false.
        for (const auto& tool : view_.tools)
            if (tool.window && !tool.topmost) return false;
        return true;
    }

    // The order of these members matters: pc_ and record_file_ are built from dir_, and the
    // console, services and view share log_. Destruction runs the other way round, so the folder
    // outlasts them.
    crest::harness::TempDir dir_{"lecture-booth"};
    const std::string pc_ = dir_.path() + "/My Data/PC";
    const std::string record_file_ = dir_.File("booth-starts.txt");
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView view_{log_};
    PlainRightBar bar_view_;
    std::unique_ptr<ClassWndLogic> logic_;
    std::unique_ptr<RightBarLogic> bar_;
};

TEST_F(LectureBoothTest, NotInstalledAndAFailedStartGiveTheirPromptsAndTheStripsStayUp) {
    // An empty path in the registry is the not installed case: the tip comes alone, with no
    // waiting box before it.
    Register("");
    bar_->OpenBooth();
    EXPECT_EQ(Effects(), std::vector<std::string>{"prompt(1, 请先安装视频展台！)"});

    log_->Clear();
    // The folder "gone" is never created, so the path is set but nothing can be started from it.
    // The waiting box has to be closed again before the failure prompt.
    Register(dir_.File("gone/Dorided"));
    bar_->OpenBooth();
    EXPECT_EQ(Effects(), (std::vector<std::string>{
                             "waiting.Close", "waiting.Show(正在打开展台，请稍候...)",
                             "waiting.Close", "prompt(4, 打开失败，请检查是否已安装展台！)"}));
    EXPECT_TRUE(StripsUp());
    EXPECT_TRUE(Starts().empty());
}

TEST_F(LectureBoothTest, TheBoothReplacesOurOldOneAndTheStripsGoBelowIt) {
    const std::string booth = crest::peers::InstallBoothCopy(dir_.path() + "/bin", "Dorided");
    Register(booth);
    crest::harness::ChildProcess old_booth, other_name;
    // The child gets an empty CRESTHALL_BOOTH_CLOSE_MS in place of the "0" from SetUp, because it
    // has to be running still when OpenBooth comes to end it.
    ASSERT_TRUE(old_booth.Start({booth, "old"}, "", "", {"CRESTHALL_BOOTH_CLOSE_MS="}));
    // The second process has a name that begins with the booth's own name, so ending processes by
    // a prefix match would take it too; it is expected to survive.
    ASSERT_TRUE(
        other_name.Start({crest::peers::InstallBoothCopy(dir_.path() + "/bin", "DoridedHelper")},
                         "", "", {"CRESTHALL_BOOTH_IDLE=1"}));
    // Both starts must be on record before OpenBooth, so that the third entry, read with back()
    // below, is the one the bar started.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return Starts().size() == 2; }, 60s));
    BoothMessages messages(logic_->Window());

    bar_->OpenBooth();
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return !old_booth.Running(); }, 60s));
    EXPECT_TRUE(other_name.Running());
    EXPECT_EQ(Effects(), (std::vector<std::string>{
                             "waiting.Close", "waiting.Show(正在打开展台，请稍候...)",
                             "view.Place(ClassRightMiddleWnd, 1830,291 80x498, not topmost)",
                             "waiting.Close", "hub.SwitchPremiumRecording(1)"}));
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return Starts().size() == 3; }, 60s));
    // The first argument is the window handle written as a decimal number, the second the PC
    // folder. The space in "My Data" shows that the path arrives as one argument.
    EXPECT_EQ(Starts().back().args,
              (std::vector<std::string>{std::to_string(logic_->Window()), pc_}));

    // It hands its pictures over and closes (as scripted) to the lecture window.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The messages are counted on this thread, so it pumps them itself until the close arrives or
    // 60 seconds pass. The loop waits for the close alone, so the single picture message has to be
    // delivered by then as well.
    while (messages.closes == 0 && std::chrono::steady_clock::now() < deadline) {
        win::ProcessPendingMessages();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(messages.images, 1);
    EXPECT_EQ(messages.closes, 1);
}

}  // namespace
}  // namespace lectern
