// The console's video booth against the booth stand-in started as a real
// process: not installed and a failed start give their prompts; an old booth
// of this user is ended first (with its child), while a program of another
// name beginning with "Dorided" and another user's copy live on; the booth
// gets the console's window and the PC folder as two arguments (blanks and
// all); its pictures join the lesson and its close brings the console back
// and stops the premium recording.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "booth/booth_standin.h"
#include "callprogram/booth_launcher.h"
#include "comm/message_ids.h"
#include "console/booth_messages.h"
#include "console/booth_start.h"
#include "console/recording_bindings.h"
#include "console/tool_windows.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "platform/registry/registry.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/shell_settings.h"

namespace lectern {
namespace {

namespace win = crest::win;
using crest::peers::BoothStart;
using crest::peers::ProcessLives;
using namespace std::chrono_literals;

// The booth's two messages reach the console's handlers, and the lesson
// starts they post are counted (they would run the lecture).
class BoothMessages final : public win::WindowProc {
  public:
    BoothMessages(win::Hwnd window, MainWndLogic& console)
        : window_(window), console_(console), previous_(win::SetWindowProc(window, this)) {}
    ~BoothMessages() override { win::SetWindowProc(window_, previous_); }
    win::Lresult Handle(win::Message& m) override {
        if (m.id == crest::comm::WM_BOOTH_IMAGES_MSG) {
            OnBoothImages(console_);
        } else if (m.id == crest::comm::WM_BOOTH_CLOSED_MSG) {
            ++closes;
            OnBoothClosed(console_);
        } else if (m.id == crest::comm::WM_BEGIN_CLASS_MSG) {
            ++begins;
        } else {
            return previous_ ? previous_->Handle(m) : win::DefWindowProc(m);
        }
        return 0;
    }
    int begins = 0;
    int closes = 0;

  private:
    win::Hwnd window_;
    MainWndLogic& console_;
    win::WindowProc* previous_;
};

// Records the waiting boxes the console asks for.
class RecordingToolWindows final : public ToolWindowFactory {
  public:
    win::Hwnd OpenMoreSetWnd(MainWndLogic&, const win::Rect&) override { return 0; }
    void RunSystemSetWnd(MainWndLogic&) override {}
    void RunTeachSetWnd(MainWndLogic&) override {}
    void RunSignalSourceWnd(MainWndLogic&) override {}
    void ShowWaitingBox(const std::string& text) override { boxes.push_back(text); }
    void ShowOwnedWaitingBox(win::Hwnd owner, const std::string& text) override {
        boxes.push_back(text);
        owners.push_back(owner);
    }
    std::vector<std::string> boxes;
    std::vector<win::Hwnd> owners;
};

class ConsoleBoothTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterToolWindowFactory(tools_);
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.areas = [this](MainWndLogic& logic) {
            return testing::MakeRecordingAreas(logic, record_);
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        std::filesystem::create_directories(pc_);
        logic_->Console().EditPlatform([&](PlatformFields& p) {
            p.m_folders.PC = pc_;
            p.m_room.recordServerIp = {"1", "2", "3", "127.0.0.1:1"};
        });
        messages_ = std::make_unique<BoothMessages>(view_.Window(), *logic_);
        ::setenv("CRESTHALL_BOOTH_RECORD", record_file_.c_str(), 1);
        ::setenv("CRESTHALL_BOOTH_SECONDS", "60", 1);
        ::unsetenv("CRESTHALL_BOOTH_IMAGES");
        SetPause(1);
    }
    void TearDown() override {
        crest::peers::EndBoothsStartedFrom(record_file_, dir_.path());
        messages_.reset();
        view_.Attach(nullptr);
        logic_.reset();
        RegisterToolWindowFactory(nullptr);
    }

    static void SetPause(std::uint32_t ms) {
        using namespace crest::registry;
        Key key;
        ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, kLecternKey, Access::kAll, &key)));
        ASSERT_TRUE(Ok(key.SetDword("BoothRestartPauseMs", ms)));
    }
    std::string Install(const std::string& name = "Dorided") {
        return crest::peers::InstallBoothCopy(dir_.path() + "/booth", name);
    }
    static void Register(const std::string& path) {
        ASSERT_TRUE(WriteRegString(kBoothKey, kBoothValue, path));
    }
    std::vector<BoothStart> Starts() const { return crest::peers::ReadBoothStarts(record_file_); }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const std::string& call : view_.calls.Calls())
            if (call.rfind("Prompt(", 0) == 0) prompts.push_back(call);
        return prompts;
    }
    int PremiumState() const { return logic_->Console().CopyLesson().m_nPremiumState; }
    std::vector<crest::FileItem> Materials() {
        std::lock_guard lock(logic_->Classroom().materials_mutex);
        return logic_->Classroom().m_vecMaterials;
    }

    crest::harness::TempDir dir_{"console-booth"};
    // Blanks and a CJK name: the folder must stay one argument.
    const std::string pc_ = dir_.path() + "/teacher data/PC 照片";
    const std::string record_file_ = dir_.File("booth-starts.txt");
    std::shared_ptr<RecordingToolWindows> tools_ = std::make_shared<RecordingToolWindows>();
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    std::unique_ptr<MainWndLogic> logic_;
    std::unique_ptr<BoothMessages> messages_;
};

TEST_F(ConsoleBoothTest, ThePauseIsThreeSecondsUnlessSet) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, kLecternKey, Access::kAll, &key)));
    key.DeleteValue("BoothRestartPauseMs");
    EXPECT_EQ(LoadShellSettings().booth_restart_pause, 3000ms);
}

TEST_F(ConsoleBoothTest, NotInstalledOrNotStartedGivesItsPromptAndNoRecording) {
    struct Case {
        const char* what;
        std::string path;  // the registry's value
        const char* prompt;
        bool box;
    };
    const std::string document = dir_.File("Dorided.txt");
    crest::harness::WriteFile(document, "not a program");
    const std::string garbage = dir_.File("Dorided");
    crest::harness::WriteFile(garbage, "no program inside");
    ::chmod(garbage.c_str(), 0755);
    for (const Case& c : {
             Case{"no value", "", "请先安装视频展台！", false},
             Case{"missing file", dir_.File("gone/Dorided"), "打开失败，请检查是否已安装展台！",
                  true},
             Case{"not a program", document, "打开失败，请检查是否已安装展台！", true},
             Case{"cannot run", garbage, "打开失败，请检查是否已安装展台！", true},
         }) {
        view_.calls.Clear();
        tools_->boxes.clear();
        Register(c.path);
        OpenBooth(*logic_);
        EXPECT_EQ(Prompts(), std::vector<std::string>{std::string("Prompt(") + c.prompt + ")"})
            << c.what;
        EXPECT_EQ(tools_->boxes.size(), c.box ? 1u : 0u) << c.what;
        EXPECT_EQ(PremiumState(), 0) << c.what;
    }
    EXPECT_TRUE(Starts().empty());
}

TEST_F(ConsoleBoothTest, AnOldBoothOfOursIsEndedFirstAndOthersLiveOn) {
    const std::string booth = Install();
    Register(booth);
    SetPause(300);

    // An old copy of ours, with a child; a program of another name that begins
    // with the same letters; another user's copy of the very same program.
    crest::harness::ChildProcess old_booth, other_name, other_user;
    ASSERT_TRUE(old_booth.Start({booth, "old"}, "", "", {"CRESTHALL_BOOTH_CHILD=1"}));
    ASSERT_TRUE(
        other_name.Start({Install("DoridedViewer"), "x"}, "", "", {"CRESTHALL_BOOTH_IDLE=1"}));
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        // Another user can reach and run the copy.
        for (std::filesystem::path p = dir_.path() + "/booth"; p != p.root_path();
             p = p.parent_path())
            ::chmod(p.c_str(), 0755);
        ASSERT_TRUE(other_user.Start(
            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", booth, "other"}, "", "",
            {"CRESTHALL_BOOTH_IDLE=1"}));
    }
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return Starts().size() == 2; }, 60s));
    const BoothStart old = Starts().front().args == std::vector<std::string>{"old"}
                               ? Starts().front()
                               : Starts().back();
    ASSERT_NE(old.child, 0);
    if (as_root) {
        ASSERT_TRUE(crest::harness::WaitUntil(
            [&] {
                std::error_code ec;
                return std::filesystem::read_symlink(
                           "/proc/" + std::to_string(other_user.pid()) + "/exe", ec) == booth;
            },
            60s));
    }

    ::setenv("CRESTHALL_BOOTH_IMAGES", "a.jpg||b.jpg|", 1);
    // A second start (a remote word, say) that arrives during the pause is
    // not run inside the first.
    int argc = 1;
    char name[] = "console_booth_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, [&] { OpenBooth(*logic_); });
    const auto began = std::chrono::steady_clock::now();
    OpenBooth(*logic_);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 300ms) << "the pause after the end";

    EXPECT_TRUE(crest::harness::WaitUntil([&] { return !ProcessLives(old.pid); }, 60s));
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return !ProcessLives(old.child); }, 60s));
    EXPECT_TRUE(other_name.Running());
    // Without root there is no other user's process to make; that case is then left out.
    if (as_root) {
        EXPECT_TRUE(other_user.Running());
    }
    EXPECT_EQ(tools_->boxes, std::vector<std::string>{"正在打开展台，请稍候..."});
    EXPECT_EQ(tools_->owners, std::vector<win::Hwnd>{view_.Window()});
    EXPECT_EQ(PremiumState(), 1);
    EXPECT_TRUE(Prompts().empty());

    // The new booth: the console's window and the folder, as two arguments.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return Starts().size() == 3; }, 60s));
    ASSERT_EQ(Starts().size(), 3u) << "one booth started";
    const BoothStart started = Starts().back();
    EXPECT_EQ(started.args, (std::vector<std::string>{std::to_string(view_.Window()), pc_}));

    // Its pictures: two names, a doubled and a trailing '|' add two materials.
    ASSERT_TRUE(testing::PumpUntil([&] { return messages_->begins == 1; }));
    EXPECT_EQ(Materials(),
              (std::vector<crest::FileItem>{{"a.jpg", "4", "a.jpg", pc_ + "/a.jpg", ""},
                                            {"b.jpg", "4", "b.jpg", pc_ + "/b.jpg", ""}}));

    // Its window closes: the console comes back, the premium recording stops.
    win::Hwnd frame = 0;
    for (win::Hwnd h : win::FindWindowsByTitle("DoridedFrame"))
        if (static_cast<pid_t>(h >> 24) == started.pid) frame = h;
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(win::PostMessage(frame, win::kWmClose).ok);
    ASSERT_TRUE(testing::PumpUntil([&] { return messages_->closes == 1; }));
    EXPECT_TRUE(view_.calls.Has("ShowConsole(1)"));
    EXPECT_EQ(PremiumState(), 2);
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return !ProcessLives(started.pid); }, 60s));
}

}  // namespace
}  // namespace lectern
