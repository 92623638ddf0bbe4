// The login card, logout, quick links and the exit: the quick-link rules as
// tables, and the console's logout and exit against the platform peer with
// student peers (one as the paired tablet).
#include <gtest/gtest.h>

#include <filesystem>

#include "comm/communicate.h"
#include "console/exit_area.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "student_peer/student_peer.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;
// Upper bound for the waits on the student peers. A wait returns once its condition holds, so a
// long limit costs time in a failing run and not in a passing one.
constexpr auto kDeadline = 60s;

// Calls the quick-link functions directly, so it needs neither a console nor the platform peer.
// The four position checks cover the four combinations of the two flags, each at a different
// index.
TEST(QuickLinks, PositionsLinesAndTargets) {
    EXPECT_EQ(QuickLinkPositions(true, true)[0], "493,374,0,0");
    EXPECT_EQ(QuickLinkPositions(true, false)[5], "610,216,0,0");
    EXPECT_EQ(QuickLinkPositions(false, true)[1], "300,290,0,0");
    EXPECT_EQ(QuickLinkPositions(false, false)[2], "349,275,0,0");

    // A well-formed line has three fields split by '|': the label, the picture and the target.
    const std::string link = "课件|pic.png|http://x/";
    struct Case {
        std::vector<std::string> lines;
        int shown;
    };
    // One to three lines are shown as they are. Four lines give 0 rather than the first three, so
    // a list that is too long hides the whole row.
    for (const Case& c : {Case{{}, 0}, Case{{link}, 1}, Case{{link, link}, 2},
                          Case{{link, link, link}, 3}, Case{{link, link, link, link}, 0}}) {
        EXPECT_EQ(ReadQuickLinks(c.lines).shown, c.shown) << c.lines.size();
    }
    // The count follows the number of lines, not how many are well formed. Three lines give shown
    // == 3 although just the middle one has three fields, and the valid flag marks which buttons
    // may be filled.
    const QuickLinkLayout layout = ReadQuickLinks({"a|b", link, "a|b|c|d"});
    EXPECT_EQ(layout.shown, 3);
    EXPECT_FALSE(layout.links[0].valid);  // two fields: the button stays as it is
    EXPECT_TRUE(layout.links[1].valid);
    EXPECT_EQ(layout.links[1].target, "http://x/");
    EXPECT_FALSE(layout.links[2].valid);  // four fields

    EXPECT_TRUE(IsProgramTarget("C:\\Tools\\board.exe"));
    EXPECT_FALSE(IsProgramTarget("C:\\Tools\\BOARD.EXE"));  // the test is case-sensitive
    EXPECT_FALSE(IsProgramTarget("http://school/index.html"));
    EXPECT_FALSE(IsProgramTarget("noextension"));
}

// Registered during static initialisation, because an environment has to be added before
// RUN_ALL_TESTS starts. GoogleTest owns the object from then on, so it must not be deleted here;
// the cast gives back the fixture type for Reset, port and RequestsTo.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Runs the real ConsoleExit inside a console whose other areas come from the recording set. SetUp
// writes the registry values that lead to the platform peer, then each test calls Start, connects
// students if it needs them, and triggers a logout or an exit. Results are read from four places:
// the view's calls, record_, the messages the students received, and ended_.
class ExitTest : public ::testing::Test {
  protected:
    // Runs before Start, so the peer's address and port are in the registry by the time
    // ConnectPlatformServices is called. "Working" is given a value here so that the exit test can
    // see it become empty.
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        g_strLocalIP = "127.0.0.1";
        ASSERT_TRUE(WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp"));
        ASSERT_TRUE(WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1"));
        ASSERT_TRUE(
            WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port())));
        ASSERT_TRUE(WriteRegString(kVersionKey, "Working", "广播教学"));
    }
    // The view holds a raw pointer to the console, so it is detached before the console is
    // destroyed.
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
    }
    // Builds the console for a logged-in or logged-out teacher. The flag has to reach two places,
    // the answers of the recording areas and the console's own login fields, or the two would
    // disagree.
    MainWndLogic& Start(bool logged_in) {
        MainWndLogicOptions options;
        options.tcp_port = port_;
        options.listen_address = "127.0.0.1";
        options.bindings = std::make_shared<RecordingBindings>();
        // The pauses are set to zero so that the tests do not sit through them.
        options.big_data.event_pause = 0ms;
        options.big_data.resource_pause = 0ms;
        options.exit_pause = 0ms;
        // Stands in for ending the process: the test program keeps running and counts how often
        // the exit got this far.
        options.end_process = [this] { ++ended_; };
        testing::RecordingAnswers answers;
        answers.logged_in = logged_in;
        // The answers are captured by value because the local variable is gone once Start returns.
        // The recording exit area is then replaced by the real one, which is the part under test.
        options.areas = [this, answers](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_, answers);
            areas.exit = std::make_unique<ConsoleExit>(logic);
            return areas;
        };
        // The order matters: the console is built on the view, the view then gets its pointer back
        // to the console, and the services are connected last, when both sides know each other.
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        if (logged_in) {
            logic_->Console().EditLogin([](LoginFields& login) {
                login.m_bLoggedIn = true;
                login.m_user.UserID = "T001";
                login.m_user.UserName = "王老师";
                login.m_user.UserType = 1;
            });
            // The classroom's course has its own mutex, separate from the console's Edit calls.
            // The lock ends with this block, before EditLesson runs.
            std::lock_guard lock(logic_->Classroom().course_mutex);
            logic_->Classroom().course.UserID = "T001";
            logic_->Classroom().course.UserName = "王老师";
        }
        // One bonus entry is set whether or not the teacher is logged in. A declined logout must
        // leave it in place, and an accepted one must clear it.
        logic_->Console().EditLesson([](LessonFields& lesson) {
            lesson.m_vecExtraPoints = {{"S1", "2"}};
        });
        return *logic_;
    }
    // Gives each student a loopback address of its own, so that one machine can play several
    // students and a tablet. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value; a failed connection therefore still hands back a peer.
    std::unique_ptr<crest::peers::StudentPeer> Student(const std::string& address) {
        auto peer = std::make_unique<crest::peers::StudentPeer>();
        EXPECT_TRUE(peer->Connect(address, "127.0.0.1", port_));
        EXPECT_TRUE(peer->Register());
        return peer;
    }
    // Counts the requests that report the end of a lesson, found by the method name anywhere in
    // the raw query.
    std::size_t ScheduleEnds() {
        std::size_t count = 0;
        for (const auto& request : g_peer->RequestsTo("/Orbhall/WebApi/Course.ashx"))
            if (request.raw_query.find("InsertScheduleEndTime") != std::string::npos) ++count;
        return count;
    }

    crest::harness::TempDir dir_{"console-exit"};
    // Chosen anew for each test, since GoogleTest builds a fresh fixture object per test. The
    // console listens on it and the students connect to it.
    const int port_ = crest::harness::FreeLoopbackPort();
    CallLog record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
    int ended_ = 0;
};

// The feature file's links: each button and the label beside it show the
// link's text; the button holds the target the file names, and nothing else.
TEST_F(ExitTest, QuickLinksShowTheirLabelsAndHoldTheFilesTargets) {
    // The feature file starts with a UTF-8 byte order mark and uses CRLF line ends. Neither may
    // end up in a label or target, which the exact texts checked below would show.
    const std::string program = dir_.File("bin");
    std::filesystem::create_directories(program);
    ASSERT_TRUE(
        crest::harness::WriteFile(program + "/功能配置文件.txt",
                                  "\xEF\xBB\xBF备课平台|Main/备课.png|http://10.0.0.5/prepare\r\n"
                                  "资源库|Main/资源.png|/opt/res/res.exe\r\n"));
    // Copied into a string before setenv replaces the variable. The old value is put back right
    // after the layout, so later tests in this process see it unchanged.
    const std::string own = std::getenv("CRESTHALL_PROGRAM_DIR");
    ::setenv("CRESTHALL_PROGRAM_DIR", program.c_str(), 1);
    MainWndLogic& logic = Start(false);
    // Drops what the start-up recorded, so the checks below see the layout's own calls.
    view_.calls.Clear();
    logic.Areas().exit->LayoutQuickLinks();
    ::setenv("CRESTHALL_PROGRAM_DIR", own.c_str(), 1);
    // Two lines in the file fill the first two buttons and labels, and the third button is hidden.
    for (const char* call :
         {"SetText(TeachingPlanBtn1,备课平台)", "SetText(TeachingPlanLab1,备课平台)",
          "SetText(TeachingPlanLab2,资源库)", "SetVisible(TeachingPlanLab2,1)",
          "SetVisible(TeachingPlanBtn3,0)",
          "SetAttribute(TeachingPlanBtn1,userdata,http://10.0.0.5/prepare)",
          "SetAttribute(TeachingPlanBtn2,userdata,/opt/res/res.exe)"})
        EXPECT_TRUE(view_.calls.Has(call)) << call << ::testing::PrintToString(view_.calls.Calls());
}

TEST_F(ExitTest, ADeclinedLogoutChangesNothing) {
    MainWndLogic& logic = Start(true);
    // The answer 2 declines the logout card; the accepting test uses 1.
    view_.logout_answers = {2};
    // Taken after the start-up, which may already have reset the course state. The check below
    // compares against this count instead of expecting zero.
    const int resets = record_.Count("Login.ResetCourseState");
    logic.Areas().exit->Logout();
    EXPECT_EQ(view_.calls.Count("LogoutCard(T001,Main/用户未登录.png)"), 1);
    EXPECT_EQ(record_.Count("Login.ResetCourseState"), resets);
    EXPECT_FALSE(record_.Has("Login.ReleaseLoginObject(1)"));
    EXPECT_EQ(logic.Console().lesson.m_vecExtraPoints.size(), 1u);
}

TEST_F(ExitTest, ALogoutTellsTheStudentsAndTheTabletAndResetsTheCard) {
    MainWndLogic& logic = Start(true);
    auto student = Student("127.0.0.2");
    auto tablet = Student("127.0.0.3");
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return logic.Hub() && logic.Hub()->Server().RegisteredAddresses().size() == 2; },
        kDeadline));
    // Marks one of the two registered students as the paired tablet; the disconnect message is
    // expected at this address, and the address must be empty afterwards.
    logic.Classroom().SetTabletAddress("127.0.0.3");
    view_.logout_answers = {1};
    logic.Areas().exit->Logout();

    // The name and ID are the ones Start stored for the logged-in teacher.
    EXPECT_TRUE(student->WaitFor("T|PT_UserLogout|王老师|T001", kDeadline));
    EXPECT_TRUE(tablet->WaitFor("T|MT_DISCONNECT_PAD", kDeadline));
    EXPECT_TRUE(logic.Classroom().TabletAddress().empty());
    EXPECT_TRUE(record_.Has("Login.ReleaseLoginObject(1)"));
    // The class list falls back to a single placeholder entry, selected at index 0.
    EXPECT_TRUE(view_.calls.Has("Combo(ClassCombo,暂无班级,0)"));
    // The bonus points went with this lesson's report.
    EXPECT_TRUE(logic.Console().lesson.m_vecExtraPoints.empty());
}

TEST_F(ExitTest, ADeclinedExitChangesNothing) {
    MainWndLogic& logic = Start(true);
    // Answer 0 declines the exit prompt. The hub must still exist afterwards, because the lesson
    // goes on.
    view_.prompt_answers = {0};
    logic.ShutdownProgram(true);
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(view_.calls.Has("CloseConsole(1)"));
    EXPECT_NE(logic.Hub(), nullptr);
}

TEST_F(ExitTest, AnExitWhileLoggedOutAsksNothingReportsNothingAndEnds) {
    MainWndLogic& logic = Start(false);
    auto student = Student("127.0.0.2");
    // Broadcasts reach registered students only.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return logic.Hub() && logic.Hub()->Server().RegisteredAddresses().size() == 1; },
        kDeadline));
    // With nobody logged in, the exit shows no prompt and sends no lesson end to the platform. It
    // still tells the students, closes the console, clears the "Working" value and takes down the
    // hub.
    logic.ShutdownProgram(false);
    EXPECT_TRUE(student->WaitFor("T|PT_TeacherStop|127.0.0.1", kDeadline));
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(view_.prompt_owners.empty());
    EXPECT_TRUE(view_.calls.Has("CloseConsole(1)"));
    EXPECT_EQ(ScheduleEnds(), 0u);
    EXPECT_EQ(ReadRegString(crest::registry::Root::kLocalMachine, 0, kVersionKey, "Working"), "");
    EXPECT_EQ(logic.Hub(), nullptr);
    // The exit runs once.
    logic.ShutdownProgram(false);
    EXPECT_EQ(ended_, 1);
}

}  // namespace
}  // namespace lectern
