// Starting programs for the user and the device-management program: the
// argument vector, documents through the desktop's opener, the window hidden
// while a program runs (with posts and timers still served), and each of
// the device-management program's refusals with its prompt.

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <cstdlib>

#include "callprogram/hallkeeper.h"
#include "callprogram/program_windows.h"
#include "callprogram/user_process.h"
#include "common/dialogs/generic_prompt_wnd.h"
#include "common/dialogs/waiting_window.h"
#include "harness/files.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "log_capture.h"
#include "platform/proc/process_list.h"
#include "platform/proc/shell_open.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "recorder/recorded.h"
#include "shell/registry_config.h"
#include "standins.h"

namespace lectern {
namespace {

namespace win = crest::win;
using calltest::Logs;
using namespace std::chrono_literals;

// Google Test owns the environment, sets it up before the first test and deletes it after the
// last. The pointer is kept only so that tests can script the peer's answers and read its
// requests.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

class UserProcessTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The recorder is a separate process, so it learns its output file from the environment it
        // inherits. The variables must be set before a test starts it.
        record_ = dir_.File("recorded.txt");
        ::setenv("CRESTHALL_RECORDER_FILE", record_.c_str(), 1);
        ::unsetenv("CRESTHALL_RECORDER_SLEEP_MS");
        Logs().Clear();
    }
    void TearDown() override {
        // A test's opener captures locals of the test body by reference. Those are gone by now, so
        // the opener is taken out before another test could reach it.
        crest::proc::SetShellOpenerForTesting({});
        UiTest::TearDown();
    }
    static std::string Recorder() { return calltest::ProgramFolder() + "recorder"; }

    crest::harness::TempDir dir_{"userprocess"};
    std::string record_;
};

TEST_F(UserProcessTest, AProgramGetsItsArgumentVectorAsItStands) {
    // Each value breaks if the arguments are joined into one command line: blanks would split it,
    // a shell would act on the semicolon, and the empty last one would vanish.
    const std::vector<std::string> arguments = {"hallkeep://tok-SECRET$10.0.0.1:80#3",
                                                "a folder/with blanks", "; rm -rf x", ""};
    // The last parameter lists the texts to mask in the log. The program itself still receives the
    // token, as the recorded vector shows.
    EXPECT_EQ(StartUserProcess(Recorder(), arguments, 0, {"tok-SECRET"}), kStartUserProcessOk);
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return !crest::recorder::RecordedArguments(record_).empty(); }, 5s));
    EXPECT_EQ(crest::recorder::RecordedArguments(record_).at(0), arguments);
    // Only the token becomes ***; the address and the part after # stay readable in the log line.
    EXPECT_EQ(Logs().Count("StartUserProcess path : " + Recorder() +
                               "  StartUserProcess parame : hallkeep://***$10.0.0.1:80#3",
                           google::GLOG_INFO),
              1);
    EXPECT_EQ(Logs().Count("tok-SECRET"), 0);
    EXPECT_EQ(Logs().Count("StartUserProcess return : 42"), 1);
}

TEST_F(UserProcessTest, ADocumentOpensThroughTheDesktopsOpener) {
    const std::string document = dir_.File("教案 1.txt");
    crest::harness::WriteFile(document, "text");
    std::vector<std::string> opened;
    // Captured by reference, so changing it between the calls makes the same opener fail the
    // second time.
    bool opener_works = true;
    crest::proc::SetShellOpenerForTesting([&](const std::string& target) {
        opened.push_back(target);
        return opener_works;
    });
    EXPECT_EQ(StartUserProcess(document, {"--ignored"}), kStartUserProcessOk);
    opener_works = false;
    EXPECT_EQ(StartUserProcess(document, {}), kStartUserProcessNoOpener);
    // Two entries for three starts: the failing opener was still asked, while the missing file was
    // turned down before the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{document, document}));
    EXPECT_EQ(StartUserProcess(dir_.File("missing.exe"), {}), kStartUserProcessNotFound);
    EXPECT_EQ(Logs().Count("StartUserProcess return : 2"), 1);
}

// The window is hidden until the program ends; meanwhile a post and a timer
// of this thread are served by the local loop.
TEST_F(UserProcessTest, TheGivenWindowIsHiddenUntilTheProgramEnds) {
    bool posted_while_hidden = false;
    win::MessageWindow window(win::WindowSpec::Of("Host", "HostWnd"), [&](win::Message& m) {
        // Visibility is read at the moment of delivery. A post served before the window was
        // hidden, or after it came back, would leave the flag false.
        if (m.id == win::kWmUser + 5) posted_while_hidden = !win::IsWindowVisible(m.hwnd);
        return win::DefWindowProc(m);
    });
    win::ShowWindow(window.hwnd(), true);
    bool timer_while_hidden = false;
    // The timer and the post are both set up before the call, and this thread then stays inside
    // StartUserProcess. Only a loop run in there can serve them; 100 ms falls well within the
    // recorder's 700 ms.
    QTimer::singleShot(100, [&] { timer_while_hidden = !win::IsWindowVisible(window.hwnd()); });
    win::PostMessage(window.hwnd(), win::kWmUser + 5);
    ::setenv("CRESTHALL_RECORDER_SLEEP_MS", "700", 1);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(StartUserProcess(Recorder(), {"x"}, window.hwnd()), kStartUserProcessOk);
    // The recorder sleeps 700 ms, so a shorter time would mean that the call did not wait for the
    // program's end.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 700ms);
    EXPECT_TRUE(posted_while_hidden);
    EXPECT_TRUE(timer_while_hidden);
    EXPECT_TRUE(win::IsWindowVisible(window.hwnd()));
}

// ---- the device-management program ----

class HallkeeperTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The peer is shared by the whole test program, so it is reset here to let TokenChecks
        // count from zero. A failure in SetUp keeps the test body from running.
        ASSERT_TRUE(g_peer->Reset());
        record_ = dir_.File("hallkeeper.txt");
        ::setenv("CRESTHALL_HALLKEEPER_RECORD", record_.c_str(), 1);
        ::setenv("CRESTHALL_HALLKEEPER_SECONDS", "2", 1);
        WriteRegString(kHallkeeperKey, kHallkeeperValue, calltest::ProgramFolder() + "hallkeeper");
        Logs().Clear();
    }
    void TearDown() override {
        // The program can still be running when the test body ends, so it is killed here before
        // the next test starts.
        crest::proc::KillProcessesByName("hallkeeper", false);
        UiTest::TearDown();
    }
    // The ASSERT leaves only this helper, not the calling test, which would go on without the
    // scripted answer.
    void TokenIs(bool valid) {
        crest::harness::PeerAnswer answer;
        answer.path = "/UserMgr/Login/Api/Login.ashx";
        answer.query = "method=TokenCheck";
        answer.body = valid ? "{0},{True}" : "{1},{False}";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    int TokenChecks() {
        // Requests are counted by path alone, so any other method sent to the login page would
        // count as well.
        return static_cast<int>(g_peer->RequestsTo("/UserMgr/Login/Api/Login.ashx").size());
    }

    // Opens the waiting box as the caller does, then the program; `prompt`
    // is the text of the prompt expected, empty for none.
    bool Open(int user_type, int login_kind, const std::string& prompt) {
        // The ticket lives until Open returns. A box that is gone when the prompt appears was
        // therefore closed by OpenHallkeeper, not by the end of this local.
        crest::dialogs::WaitingTicket box =
            crest::dialogs::ShowWaitingWindow(0, "正在打开设备管控，请稍候...");
        bool box_closed_first = false;
        std::string shown;
        if (!prompt.empty()) {
            // Registered before the call, because the prompt appears while OpenHallkeeper runs and
            // the checks below read what the callback stored.
            crest::harness::WhenShown<crest::dialogs::CGenericPromptWnd>(
                "GenericPromptWnd", [&](crest::dialogs::CGenericPromptWnd& w) {
                    box_closed_first =
                        !win::IsWindowVisible(win::FindWindowByTitle("GenericWaitingWnd"));
                    // The prompt's text is taken from its log line. The prefix is three characters
                    // of three UTF-8 bytes each, hence substr(9). The log is not cleared between
                    // the cases of a loop, so the last match wins, which is the current prompt.
                    for (const std::string& line : Logs().Texts())
                        if (line.rfind("提示：", 0) == 0) shown = line.substr(9);
                    EXPECT_TRUE(crest::harness::drive::Click(w, "comfirmBtn"));
                });
        }
        const bool opened =
            OpenHallkeeper(user_type, login_kind, "tok-SECRET-1", "#3", "127.0.0.1",
                           std::to_string(g_peer->port()), 0, WindowRefusalPrompt());
        if (!prompt.empty()) {
            EXPECT_TRUE(box_closed_first) << prompt;
            EXPECT_EQ(shown, prompt);
        }
        return opened;
    }

    crest::harness::TempDir dir_{"hallkeeper"};
    std::string record_;
};

TEST_F(HallkeeperTest, EachRefusalClosesTheWaitingBoxBeforeItsPrompt) {
    struct Case {
        int user_type;
        int login_kind;
        bool token_valid;
        bool installed;
        const char* prompt;
        int token_checks;
    };
    // The rows follow the order of the checks: rights first, then the token, then the
    // installation. The first four have a valid token and an installed program, yet expect 0 token
    // checks, so the rights alone refuse them. The last row passes the token check, hence 1, and
    // fails on the empty path.
    for (const Case& c : {
             Case{2, 1, true, true, "权限不够，请联系管理员！", 0},
             Case{0, 3, true, true, "权限不够，请联系管理员！", 0},
             Case{0, 4, true, true, "权限不够，请联系管理员！", 0},
             Case{1, 1, true, true, "此功能需要管理员权限！", 0},  // a teacher: no token check
             Case{0, 1, false, true, "用户登录已失效，请重新登录！", 1},
             Case{0, 1, true, false, "请先安装物联网设备管控中心！", 1},
         }) {
        // Without a reset for each row the token checks would add up, and the last row would count
        // 2 instead of 1.
        ASSERT_TRUE(g_peer->Reset());
        TokenIs(c.token_valid);
        WriteRegString(kHallkeeperKey, kHallkeeperValue,
                       c.installed ? calltest::ProgramFolder() + "hallkeeper" : "");
        EXPECT_FALSE(Open(c.user_type, c.login_kind, c.prompt)) << c.prompt;
        EXPECT_EQ(TokenChecks(), c.token_checks) << c.prompt;
    }
    // A platform that answers with an error has not said the login expired.
    crest::harness::PeerAnswer down;
    down.path = "/UserMgr/Login/Api/Login.ashx";
    down.query = "method=TokenCheck";
    down.status = 503;
    ASSERT_TRUE(g_peer->SetAnswer(down));
    EXPECT_FALSE(Open(0, 1, "无法连接平台服务器，请检查网络后重试！"));
    // A path that names no program gives the installation prompt too.
    TokenIs(true);
    // The token answer has to be valid again first: the token is checked before the path, and the
    // 503 would otherwise still decide the prompt.
    WriteRegString(kHallkeeperKey, kHallkeeperValue, dir_.File("gone/hallkeeper"));
    EXPECT_FALSE(Open(0, 1, "请先安装物联网设备管控中心！"));
    // The record is still empty after all the refusals, so none of them started the program.
    EXPECT_TRUE(crest::recorder::ReadRecorded(record_).empty());
}

// The program gets the URL as its one argument; the log never shows the token.
TEST_F(HallkeeperTest, TheProgramGetsTheUrlAndTheBoxIsLeftToTheCaller) {
    TokenIs(true);
    crest::dialogs::WaitingTicket box =
        crest::dialogs::ShowWaitingWindow(0, "正在打开设备管控，请稍候...");
    EXPECT_TRUE(OpenHallkeeper(0, 1, "tok-SECRET-1", "#3", "127.0.0.1",
                               std::to_string(g_peer->port()), 0, WindowRefusalPrompt()));
    // On success the box stays up, unlike on a refusal: closing it is left to whoever opened it.
    EXPECT_TRUE(win::IsWindowVisible(win::FindWindowByTitle("GenericWaitingWnd")));
    // The program writes its record in its own process, possibly after OpenHallkeeper has
    // returned, so the file is polled for up to 5 s.
    ASSERT_TRUE(
        crest::harness::WaitUntil([&] { return !crest::harness::ReadFile(record_).empty(); }, 5s));
    EXPECT_EQ(crest::harness::ReadFile(record_),
              "hallkeep://tok-SECRET-1$127.0.0.1:" + std::to_string(g_peer->port()) + "#3\n");
    EXPECT_EQ(Logs().Count("hallkeep://***$127.0.0.1:"), 1);
    EXPECT_EQ(Logs().Count("tok-SECRET-1"), 0);
}

}  // namespace
}  // namespace lectern
