// The service start-up against the platform peer: what it fills, the order of
// its calls, the package-version table, the premium stop, failed calls and
// the folder prompt; the classroom server a student connects to; and the
// creation steps of each edition.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/msg_send_data.h"
#include "console/console_messages.h"
#include "console/net_thread.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "student_peer/student_peer.h"
#include "webservices/curl_request.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;
using testing::CallRecord;

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it, so this pointer is only borrowed; the cast recovers the type that
// AddGlobalTestEnvironment returns as its base.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Each test gets a reset peer, registry settings that point at it, and a temporary folder. A test
// first shapes the peer's answers, then calls Start() to build the logic and run the start-up, and
// last reads the results from the logic, from record_ (the areas' calls), from bindings_ and from
// view_.
class ConsoleStartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        // The platform peer may answer slowly on a loaded machine; the
        // start-up's calls must not time out and fall back to defaults.
        SetCurlRequestTimeouts({60s, 60s});
        // The start-up takes the folder root and the web service's address from these values, so
        // they have to be written before ConnectPlatformServices runs.
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        // Chosen once per test; repeated starts share the port, so the earlier logic has to be
        // gone before the next one is built.
        tcp_port_ = crest::harness::FreeLoopbackPort();
    }
    void TearDown() override {
        // Detached first, so the view is not left pointing at a destroyed logic.
        view_.Attach(nullptr);
        logic_.reset();
        SetCurlRequestTimeouts({});
    }
    // A folder root of its own for each start: the dated folder of a second
    // start in the same second would exist already.
    void FreshFtpRoot() {
        // The counter is raised before use: the first start of a test gets ".../ftp1", the second
        // ".../ftp2".
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp" + std::to_string(++roots_));
    }
    // Tears down the previous logic, builds a new one with recording areas and runs its start-up.
    // The returned reference is good until the next Start() or TearDown(). Pass false to keep an
    // FtpPath the test has written itself.
    MainWndLogic& Start(bool fresh_root = true) {
        if (fresh_root) FreshFtpRoot();
        view_.Attach(nullptr);
        logic_.reset();
        // Cleared after the old logic is destroyed and before the new one is built, so the lists
        // hold the calls of this start alone.
        record_.Clear();
        bindings_->Clear();
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.tcp_port = tcp_port_;
        options.areas = [this](MainWndLogic& logic) {
            return testing::MakeRecordingAreas(logic, record_);
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        // The view has to be attached before the start-up runs, since the start-up may prompt
        // through it.
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        return *logic_;
    }
    // Makes the peer report this version, so it must precede Start(). For 5250 the body becomes
    // {"error":"0","data":"5250"}.
    void SetVersion(const std::string& version) {
        crest::harness::PeerAnswer answer;
        answer.path = "/Orbhall/WebApi/Server.ashx";
        answer.query = "method=GetPackageVersion";
        answer.body = R"({"error":"0","data":")" + version + R"("})";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    // Replaces the room's details; `record_servers` goes unchanged into recordServerIp as a list
    // separated by bars. Call it before Start().
    void SetRoom(const std::string& record_servers) {
        crest::harness::PeerAnswer answer;
        answer.path =
            "/DeviceMgr/WebService/Mgr_Classroom_PC.asmx/WS_DVMX_Room_Detail_Electric_GetByMac";
        answer.content_type = "text/xml; charset=utf-8";
        answer.body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RoomInfo><roomId>R102</roomId>"
            "<roomName>102</roomName><electricType>1</electricType><roomVersion>2</roomVersion>"
            "<recordServerIp>" +
            record_servers +
            "</recordServerIp><centralIp>127.0.0.1</centralIp>"
            "<centralPort>9600</centralPort></RoomInfo>";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    // KillTimer succeeds only if the timer existed, so asking also stops it: a second call for the
    // same start would return false.
    bool Timer7Runs() { return win::KillTimer(view_.Window(), kInClassInfoTimer); }

    crest::harness::TempDir dir_{"console-start"};
    int roots_ = 0;
    int tcp_port_ = 0;
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    CallRecord record_;
    testing::FakeMainWndView view_;
    // Declared last, so it would be destroyed before the view, the records and the folder it works
    // with.
    std::unique_ptr<MainWndLogic> logic_;
};

TEST_F(ConsoleStartupTest, FillsTheMembersFromThePlatformInOrderAndServesTheClassroom) {
    logic_.reset();
    MainWndLogic& logic = Start();
    const std::string base = g_peer->BaseUrl() + "/";
    const PlatformFields& p = logic.Console().platform;
    EXPECT_EQ(p.m_strWebServiceIP, "127.0.0.1");
    EXPECT_EQ(p.m_strWebServicePort, std::to_string(g_peer->port()));
    EXPECT_EQ(p.m_strWebBase, base);
    EXPECT_EQ(p.m_strSchoolLevel, "5.3.0.1");
    EXPECT_EQ(p.m_ftpServer.Url, "ftp://127.0.0.1:8221/");
    EXPECT_EQ(p.m_ftpServer.UserName, "crftp");
    EXPECT_EQ(p.m_room.roomId, "R101");
    EXPECT_EQ(p.m_strRoomService, base + "DeviceMgr/");
    EXPECT_EQ(p.m_strZmqSend, "tcp://127.0.0.1:5555");
    EXPECT_EQ(p.m_strZmqReceive, "tcp://127.0.0.1:5556");
    EXPECT_EQ(p.m_nServerVersion, 5303);
    EXPECT_TRUE(p.m_bTokenLogin);
    // The shape alone is checked, such as "2024-03-05 08:15:00", because the value depends on when
    // the test runs.
    EXPECT_TRUE(
        std::regex_match(p.m_strStartTime, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(std::filesystem::is_directory(p.m_folders.Test));
    // "ftp1" because Start() has raised roots_ from 0 to 1.
    EXPECT_EQ(p.m_folders.Teacher, dir_.path() + "/ftp1/Teacher");
    EXPECT_EQ(logic.Console().lesson.m_nSignalMode, 1);
    EXPECT_NE(logic.NetThreadId(), 0u);
    ASSERT_NE(logic.BigData(), nullptr);
    EXPECT_TRUE(logic.BigData()->server_found());

    // The platform was asked in the order of the steps.
    std::vector<std::string> asked;
    // Each request is cut down to the last part of its path, plus the method and sysID where
    // present: ".../WebApi/Server.ashx" with method=GetPackageVersion becomes
    // "Server.ashx?GetPackageVersion".
    for (const auto& r : g_peer->Requests()) {
        const auto method = r.query.find("method");
        asked.push_back(r.path.substr(r.path.rfind('/') + 1) +
                        (method != r.query.end() ? "?" + method->second : "") +
                        (r.query.count("sysID") ? "?" + r.query.at("sysID") : ""));
    }
    // GetServerInfo stands here twice because the start-up asks for it two times in a row.
    const std::vector<std::string> order = {"WS_G_GetSubSystemServerInfo?D00",
                                            "WS_G_GetSysConfigInfo",
                                            "Server.ashx?GetFtpServerInfo",
                                            "WS_G_GetSubSystemServerInfo?E00",
                                            "WS_DVMX_Room_Detail_Electric_GetByMac",
                                            "Server.ashx?GetServerInfo",
                                            "Server.ashx?GetServerInfo",
                                            "Server.ashx?GetPackageVersion"};
    // Stops the test before begin() + order.size() could run past the end. Only the first eight
    // requests are compared, so later ones do not matter.
    ASSERT_GE(asked.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + order.size()), order);

    EXPECT_EQ(bindings_->Names(),
              (std::vector<std::string>{"LoadDeskpanel", "StopLeftoverRecording"}));
    // The list for version 5303, the peer's answer when no test has changed it. The screen-cast
    // command is not in it yet, as it waits in the message queue until the pump below.
    EXPECT_EQ(record_.Calls(),
              (std::vector<std::string>{"Login.ResetCourseState", "Messaging.SubscribeLiveCourse",
                                        "Messaging.StartInClassInfoThread"}));
    // The screen-cast windows are prepared by a post to the console.
    EXPECT_TRUE(testing::PumpUntil([&] { return record_.Has("Cast.OnScreenCastCommand(1)"); }));

    crest::peers::StudentPeer student;
    ASSERT_TRUE(student.Connect("127.0.0.2", "127.0.0.1", tcp_port_));
    ASSERT_TRUE(student.Register());
    EXPECT_TRUE(student.WaitFor("T|PT_GetStudentInfo", 60s));
    EXPECT_EQ(logic.Classroom().m_nTcpPort, tcp_port_);

    // A tool window's text goes through the message thread and the console
    // (WM_CLIENT_SEND_MSG) to the student.
    ASSERT_TRUE(win::PostThreadMessage(logic.NetThreadId(), crest::comm::WM_MSG_SEND, 0, 0,
                                       win::MakePayload<crest::comm::MsgSendData>(
                                           crest::comm::MsgSendData{"T|PT_CompleteLogin", ""})));
    std::optional<std::string> text;
    // The console's part of the route runs on this thread, so the messages must be pumped while
    // waiting. Receive therefore waits only 10 ms at a time; one long wait would hold up the very
    // message it waits for. The assignment keeps the text for the check below.
    ASSERT_TRUE(testing::PumpUntil([&] { return (text = student.Receive(10ms)).has_value(); }));
    EXPECT_EQ(*text, "T|PT_CompleteLogin");
}

TEST_F(ConsoleStartupTest, PackageVersionChoosesSubscriptionsTokenLoginAndTimer7) {
    struct Case {
        std::string version;
        std::vector<std::string> seams;
        bool token_login;
        bool timer7;
    };
    // The token login is off at 5250 and on from 5301 in these rows. The in-class info thread and
    // timer 7 come with 5303 but not with 6300, so they do not simply follow from a high enough
    // version.
    const std::vector<Case> cases = {
        {"5101", {"Messaging.StartMsgSubscriber"}, false, false},
        {"5250", {"Messaging.SubscribeLiveCourse"}, false, false},
        {"5301", {"Messaging.SubscribeLiveCourse"}, true, false},
        {"5303", {"Messaging.SubscribeLiveCourse", "Messaging.StartInClassInfoThread"}, true, true},
        {"6300", {"Messaging.SubscribeLiveCourse"}, true, false},
    };
    for (const Case& c : cases) {
        SetVersion(c.version);
        MainWndLogic& logic = Start();
        std::vector<std::string> seams;
        // rfind with position 0 matches only at the start of the text, so this keeps the Messaging
        // calls and drops those of other areas, such as "Login.ResetCourseState".
        for (const std::string& call : record_.Calls())
            if (call.rfind("Messaging.", 0) == 0) seams.push_back(call);
        EXPECT_EQ(seams, c.seams) << c.version;
        EXPECT_EQ(logic.Console().platform.m_nServerVersion, std::stoi(c.version));
        EXPECT_EQ(logic.Console().platform.m_bTokenLogin, c.token_login) << c.version;
        EXPECT_EQ(Timer7Runs(), c.timer7) << c.version;
    }
}

TEST_F(ConsoleStartupTest, PremiumRecordingIsStoppedOnlyWhereTheRoomHasItsServer) {
    struct Case {
        std::string servers;
        bool stopped;
    };
    // What counts is a fourth entry. The first list has one, the second ends in a bar with nothing
    // after it, and the third stops at one address; only the first leads to the stop.
    for (const Case& c : std::vector<Case>{{"127.0.0.1|127.0.0.2|127.0.0.3|127.0.0.9:7000", true},
                                           {"127.0.0.1|127.0.0.2|127.0.0.3|", false},
                                           {"127.0.0.1", false}}) {
        SetRoom(c.servers);
        MainWndLogic& logic = Start();
        EXPECT_EQ(record_.Has("Cast.SwitchPremiumRecording(2)"), c.stopped) << c.servers;
        // The state follows the call: 2 after SwitchPremiumRecording(2), otherwise still 0.
        EXPECT_EQ(logic.Console().lesson.m_nPremiumState, c.stopped ? 2 : 0) << c.servers;
    }
}

TEST_F(ConsoleStartupTest, FailedCallsLeaveTheDefaultsAndTheLessonStartsEmpty) {
    // Only these two lookups are made to fail, yet the FTP server, room and version are expected
    // at their defaults too, although their own answers were left alone.
    for (const char* path : {"/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo",
                             "/Base/WS/Service_Basic.asmx/WS_G_GetSysConfigInfo"}) {
        crest::harness::PeerAnswer failure;
        failure.path = path;
        failure.status = 500;
        failure.body = "down";
        ASSERT_TRUE(g_peer->SetAnswer(failure));
    }
    // Built by hand instead of through Start(), because the leftovers below have to be planted
    // between construction and ConnectPlatformServices. The view is declared before the logic and
    // so outlives it.
    testing::FakeMainWndView other;
    MainWndLogicOptions options;
    options.tcp_port = 0;
    options.bindings = bindings_;
    options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
    options.areas = [this](MainWndLogic& l) { return testing::MakeRecordingAreas(l, record_); };
    FreshFtpRoot();
    MainWndLogic logic(other, options);
    other.Attach(&logic);
    // What a previous lesson could have left.
    logic.Classroom().SetTabletAddress("127.0.0.9");
    logic.Classroom().m_strTabletKey = "1234";
    logic.Console().lesson.m_vecExtraPoints = {{"S1", "2"}};
    logic.Console().course.m_bClassChanged = true;
    logic.ConnectPlatformServices();

    const PlatformFields& p = logic.Console().platform;
    EXPECT_EQ(p.m_strWebBase, "");
    EXPECT_EQ(p.m_strSchoolLevel, "0");
    EXPECT_EQ(p.m_ftpServer.Url, "");
    EXPECT_EQ(p.m_room.roomId, "");
    EXPECT_EQ(p.m_strZmqSend, "");
    // 5101 is the value kept when no version arrives. It leads to the same result as the 5101 row
    // of the version test: StartMsgSubscriber, and no token login.
    EXPECT_EQ(p.m_nServerVersion, 5101);
    EXPECT_FALSE(p.m_bTokenLogin);
    EXPECT_TRUE(record_.Has("Messaging.StartMsgSubscriber")) << "the default version's subscriber";
    EXPECT_FALSE(record_.Has("Messaging.SubscribeLiveCourse"));
    // From here the planted leftovers are checked: the start-up has to clear them even though its
    // calls failed.
    EXPECT_EQ(logic.Classroom().TabletAddress(), "");
    EXPECT_EQ(logic.Classroom().m_strTabletKey, "");
    EXPECT_TRUE(logic.Console().lesson.m_vecExtraPoints.empty());
    EXPECT_FALSE(logic.Console().course.m_bClassChanged);
    EXPECT_TRUE(other.calls.Calls().empty()) << "no prompt";
    // The logic is destroyed before the view at the end of the scope, so the view must let go of
    // it here.
    other.Attach(nullptr);
}

TEST_F(ConsoleStartupTest, FolderFailurePromptsOnce) {
    // An ordinary file at the root path makes it impossible to create folders beneath it.
    const std::string file = dir_.File("not-a-folder");
    ASSERT_TRUE(crest::harness::WriteFile(file, "x"));
    WriteRegString(kLecternKey, "FtpPath", file);
    // A fresh root would overwrite the FtpPath just written, and the failure would not occur.
    Start(/*fresh_root=*/false);
    // Comparing the whole list also proves that there was a single prompt, however many folders
    // could not be made.
    EXPECT_EQ(view_.calls.Calls(), std::vector<std::string>{"Prompt(FTP文件夹创建失败！)"});
    EXPECT_NE(logic_->NetThreadId(), 0u) << "the start-up goes on";
    EXPECT_EQ(logic_->Console().platform.m_nServerVersion, 5303);
}

// Goes through OnCreate() alone, without ConnectPlatformServices, so Start() is not used here.
// Group teaching off selects tab 0 and on selects tab 1; only mode 2 also ticks the option and
// calls the lesson area.
TEST_F(ConsoleStartupTest, CreationSelectsTheEditionsPageAndFillsTheClassCombo) {
    struct Case {
        int group;
        int mode;
        std::vector<std::string> view;
        bool group_seam;
    };
    const std::vector<Case> cases = {
        {0, 0, {"SelectTabPage(SwitchTab,0)", "Combo(ClassCombo,暂无班级,0)"}, false},
        {1, 1, {"SelectTabPage(SwitchTab,1)", "Combo(ClassCombo,暂无班级,0)"}, false},
        {1,
         2,
         {"SelectTabPage(SwitchTab,1)", "SelectOption(GroupTeachOpt)",
          "Combo(ClassCombo,暂无班级,0)"},
         true},
    };
    for (const Case& c : cases) {
        // The edition is read from these globals, so they are set before the logic is built and
        // created.
        g_nGroupTeach = static_cast<std::uint8_t>(c.group);
        g_nGroupTeachMode = c.mode;
        view_.Attach(nullptr);
        logic_.reset();
        record_.Clear();
        // view_ is shared by all the cases, and the comparison below is with its full list of
        // calls.
        view_.calls.Clear();
        FreshFtpRoot();
        MainWndLogicOptions options;
        options.tcp_port = 0;
        options.bindings = bindings_;
        options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
        options.areas = [this](MainWndLogic& l) { return testing::MakeRecordingAreas(l, record_); };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->OnCreate();
        EXPECT_EQ(view_.calls.Calls(), c.view) << c.group << c.mode;
        EXPECT_EQ(record_.Has("Lesson.SelectGroupTeaching"), c.group_seam);
        EXPECT_TRUE(record_.Has("Exit.LayoutQuickLinks"));
    }
    // These globals outlive the fixture, so they are put back for the tests that follow. The loop
    // holds only EXPECT checks, which do not return early, so a failed case still gets here.
    g_nGroupTeach = 0;
    g_nGroupTeachMode = 0;
}

}  // namespace
}  // namespace lectern
