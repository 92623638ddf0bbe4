// The console's messaging-service area against the platform peer, our own
// messaging-service peer and Debian's mosquitto: the notices as they are
// read, the ZeroMQ subscription of platform 5101, the live-course topic of
// the later platforms, the in-class record, and the live-course watch of
// timers 2 and 5 on the test clock.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <sstream>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "console/console_messages.h"
#include "console/live_course_feed.h"
#include "console/messaging_area.h"
#include "console/recording_bindings.h"
#include "console/service_notices.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "memory_sink.h"
#include "msgservice_peer/broker_account.h"
#include "msgservice_peer/main_log_lines.h"
#include "msgservice_peer/msgservice_peer.h"
#include "msgservice_peer/topic_watcher.h"
#include "platform/registry/registry.h"
#include "platform/win/clock.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;
using Action = ServiceNotice::Action;

// gtest owns the fixture once it is registered and returns the base class pointer, so the cast
// gets the peer's own methods back. One peer serves several tests, so answers and recorded
// requests would carry over from one to the next; SetUp calls Reset for that reason.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));
auto* g_broker = static_cast<crest::harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::MosquittoFixture));

// This is the teacher-start text without its last field. Start appends "|" and kLocalFtpPassword
// to it, and the tests that compare a resent text build it the same way.
constexpr const char* kTeacherStart = "MT|MT_TeacherStart|127.0.0.1|9520|T001|王老师";
// SetUp stores this value in the registry, and it has to come back as FTPPwd in the in-class
// record. Its spelling is distinctive, so a hit in a communication log line can only be the
// password itself.
constexpr const char* kLocalFtpPassword = "local-FTP-pw9";

// ---- the notices as read ----

TEST(ServiceNoticeTest, NoticesAreReadAsTheServiceMeansThem) {
    // `action` and `logged` are checked apart, because a notice can be written to the log and
    // still lead to no action, as a command for another room does.
    struct Case {
        const char* name;
        ServiceNotice notice;
        Action action;
        std::string text;
        bool logged;
    };
    const auto zmq = [](const char* topic, const char* body, int version) {
        return ReadSubscribedMessage({topic, body}, version);
    };
    // The room is fixed to R101, so a payload is addressed to this console or to another one by
    // its second field alone. The row with an empty room calls the reader directly for that
    // reason.
    const auto mqtt = [](const std::string& payload, int version) {
        return ReadLiveCourseMessage(payload, version, "R101");
    };
    // The same request depends on platform and channel: MSST00 leads to a resend over ZeroMQ on
    // 5101 and over the topic on 6300, but on neither channel at 5303. Pairing texts lose their
    // quotes and blanks, even inside a field, so "K 12" becomes K12, and a fourth field is kept. A
    // remote command needs exactly a word and this room's id: CloseCamera|R101 passes, while R102,
    // a third field or an empty room on both sides gives no action.
    const Case cases[] = {
        {"zmq asks 5101", zmq("MSST00", "", 5101), Action::kResendTeacherStart, "", true},
        {"zmq asks 5303", zmq("MSST00", "", 5303), Action::kNone, "", true},
        {"zmq pairs", zmq("PADM00", "\" MT \"|\"MT_MobileConnect\"| \"K 12\" |x", 5101),
         Action::kTabletKeyConnect, "MT|MT_MobileConnect|K12|x", true},
        {"zmq two fields", zmq("PADM00", "MT|MT_MobileConnect", 5101), Action::kNone, "", true},
        {"zmq stop word", zmq("PADM00", "MT|MC_GeneralConStop|K", 5101), Action::kNone, "", true},
        {"zmq unused", zmq("TU0000", "x", 5101), Action::kNone, "", true},
        {"mqtt asks 5303", mqtt(R"({"MQTTType":"MSST00","Operation":""})", 5303), Action::kNone, "",
         false},
        {"mqtt asks 6300", mqtt(R"({"MQTTType":"MSST00","Operation":""})", 6300),
         Action::kResendTeacherStart, "", true},
        {"mqtt pairs",
         mqtt(R"({"MQTTType":"PADM00","Operation":"\"MT\" | \"MT_MobileConnect\" | \"K9\""})",
              5303),
         Action::kTabletKeyConnect, "MT|MT_MobileConnect|K9", true},
        {"mqtt command", mqtt(R"({"MQTTType":"VC0000","Operation":"CloseCamera|R101"})", 5303),
         Action::kRemoteCommand, "CloseCamera", true},
        {"other room", mqtt(R"({"MQTTType":"VC0000","Operation":"CloseCamera|R102"})", 5303),
         Action::kNone, "", true},
        {"third field", mqtt(R"({"MQTTType":"VC0000","Operation":"CloseCamera|R101|x"})", 5303),
         Action::kNone, "", true},
        {"empty room",
         ReadLiveCourseMessage(R"({"MQTTType":"VC0000","Operation":"CloseLectern|"})", 5303, ""),
         Action::kNone, "", true},
        {"no type", mqtt(R"({"Operation":"CloseCamera|R101"})", 5303), Action::kNone, "", false},
        {"type object", mqtt(R"({"MQTTType":{"a":1},"Operation":"x"})", 5303), Action::kNone, "",
         false},
        {"not json", mqtt("CloseCamera|R101", 5303), Action::kNone, "", false},
        {"array", mqtt(R"(["VC0000"])", 5303), Action::kNone, "", false},
        {"unknown type", mqtt(R"({"MQTTType":"XX0000","Operation":"x"})", 5303), Action::kNone, "",
         false},
        {"unused type", mqtt(R"({"MQTTType":"TU0000"})", 5303), Action::kNone, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.notice.action, c.action) << c.name;
        EXPECT_EQ(c.notice.text, c.text) << c.name;
        // An empty title stands for a notice that is not logged. That is the result for payloads
        // that are no JSON object, have no usable type or have an unknown one.
        EXPECT_EQ(!c.notice.log_title.empty(), c.logged) << c.name;
    }
    // Topic and body are joined with a colon to form the log text. The log lines looked for
    // further down have two blanks between title and text, which are not part of either string
    // here.
    EXPECT_EQ(zmq("MSST00", "b", 5101).log_title + zmq("MSST00", "b", 5101).log_text,
              "ZMQ Receive：MSST00:b");
}

// ---- the console on the platform peer ----

// Pairings that reach the hub.
class KeyPairings : public crest::comm::TabletHandlers {
  public:
    explicit KeyPairings(CallLog& log) : log_(log) {}
    // The text is recorded as it arrives, so a test can count a pairing by its exact normalised
    // form.
    void OnTabletKeyConnect(const std::string& text) override { log_.Add(text); }

  private:
    CallLog& log_;
};

// A fatal gtest assertion returns from the function it stands in, which must be void. A failed
// write therefore marks the test as failed, but SetUp goes on with its next line.
void WriteValue(const char* key, const char* name, const std::string& value) {
    ASSERT_TRUE(WriteRegString(key, name, value));
}

// Runs the real ConsoleMessaging inside a console whose other areas just record their calls. SetUp
// prepares registry, clock and broker account; a test then sets the peer's answers and calls
// Start, which builds the console. Time moves only through Tick, and results are read from the
// peers, the recorded calls, the view and the communication log.
class MessagingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        ASSERT_TRUE(service_.ok()) << service_.error();
        // The manual clock has to be in place before Start creates a console, so that its timers
        // run on it from the beginning.
        clock_ = win::UseManualClock();
        g_strLocalIP = "127.0.0.1";
        WriteValue(kLecternKey, "FtpPath", dir_.path() + "/ftp" + std::to_string(++roots_));
        WriteValue(kLecternKey, "ClassName", "高一(3)班");
        // The ports and the class name above are not used for connections here; the in-class
        // record test expects them back as FTPPort, HttpPort and ClassName.
        WriteValue(kLecternKey, "FtpPort", "8221");
        WriteValue(kLecternKey, "HttpPort", "8002");
        WriteValue(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteValue(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        WriteValue(kCresthallKey, "LocalFtp", "");
        WriteRegString(
            "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\LocalFtp",
            "Password", kLocalFtpPassword);
        // The console's side gets the same user and password that the test's own Publish hands to
        // mosquitto_pub, so both can use the one broker.
        ASSERT_TRUE(crest::peer::ConfigureBrokerAccount(g_broker->user(), g_broker->password()));
    }
    // The view lets go of the logic before the logic is destroyed, so it is never left with a
    // dangling pointer. The manual clock goes last, because the console's timers still depend on
    // it while the logic shuts down.
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
        win::SetClock(nullptr);
    }

    void ServerAnswer(const std::string& kind, const std::string& endpoint) {
        const auto colon = endpoint.rfind(':');
        crest::harness::PeerAnswer answer;
        answer.path = "/Orbhall/WebApi/Server.ashx";
        answer.query = "method=GetServerInfo&params=" + kind;
        answer.body = R"({"error":"0","data":[{"ServerNo":")" + kind +
                      R"(","ServerIP":"127.0.0.1",)" + R"("ServerPort":")" +
                      endpoint.substr(colon + 1) + R"("}]})";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    void Answer(const std::string& path, const std::string& query, const std::string& body) {
        crest::harness::PeerAnswer answer;
        answer.path = path;
        answer.query = query;
        answer.body = body;
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    void ServerTime(const std::string& time) {
        Answer("/Orbhall/WebApi/Common.ashx", "method=getsystemtime",
               R"({"error":"0","data":")" + time + R"("})");
    }
    // `data` is put in as raw JSON, so callers pass an array such as "[]". ServerTime, in
    // contrast, puts the quotes around its value itself.
    void TodayCourses(const std::string& data) {
        Answer("/Orbhall/WebApi/Course.ashx", "method=GetTodayCourseByRoomID",
               R"({"error":"0","data":)" + data + "}");
    }

    // The console started on a platform of `version`, its "ZmqSend" and
    // "ZmqReceive" at the given endpoints; the messaging area is the real one.
    MainWndLogic& Start(int version, const std::string& send, const std::string& receive) {
        // The version and both endpoints must be answered by the peer before
        // ConnectPlatformServices runs below, since that is where the console asks for them.
        Answer("/Orbhall/WebApi/Server.ashx", "method=GetPackageVersion",
               R"({"error":"0","data":")" + std::to_string(version) + R"("})");
        ServerAnswer("ZmqSend", send);
        ServerAnswer("ZmqReceive", receive);
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        // Each log made by this factory writes to the same shared lines, so a test can read them
        // through comm_ whichever log object wrote them.
        options.comm_log = [lines = comm_.lines] {
            return std::make_unique<crest::comm::CommLog>(
                std::make_unique<crest::comm::testing::MemorySink>(lines));
        };
        // The lambda holds its own shared pointer to the manual clock, so the messaging area and
        // the timers see the same time and the clock lives as long as the area may read it.
        options.messaging.clock = [clock = clock_] { return clock->Now(); };
        // A short poll lets the subscriber notice a stop quickly. The subscription test allows
        // StopMessaging less than a second.
        options.messaging.subscriber.poll = 20ms;
        options.messaging.requests.send_timeout = 500ms;
        options.messaging.requests.receive_timeout = 500ms;
        // PUB_BIN must be set in the environment of the test run, as its value goes straight into
        // a path. The folder that holds the named program becomes the publisher folder.
        options.messaging.publisher_folder =
            std::filesystem::path(std::getenv("PUB_BIN")).parent_path();
        // The recording areas are made first and just the messaging one is replaced. The calls
        // that messaging makes to its neighbours, such as Chat.DisconnectChat, therefore end up in
        // record_.
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
            areas.messaging = std::make_unique<ConsoleMessaging>(logic);
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        // The login is written straight into the fields after the services are connected, so no
        // sign-in takes place. The start text carries the password as its last field, which makes
        // the check for it in the log meaningful.
        logic_->Console().EditLogin([](LoginFields& login) {
            login.m_bLoggedIn = true;
            login.m_user.UserID = "T001";
            login.m_user.UserName = "王老师";
            login.m_strTeacherStart = std::string(kTeacherStart) + "|" + kLocalFtpPassword;
        });
        return *logic_;
    }
    MainWndLogic& StartOn5101() {
        return Start(5101, service_.RequestEndpoint(), service_.PublishEndpoint());
    }
    ConsoleMessaging& Messaging() {
        // The cast is unchecked. It holds because Start puts a ConsoleMessaging in this place, so
        // Start has to come first.
        return static_cast<ConsoleMessaging&>(*logic_->Areas().messaging);
    }

    // One tick of a timer of `period`, with what it posted handled.
    void Tick(std::chrono::milliseconds by) {
        // The clock jumps once by the whole amount, so Tick(240s) on a one-second timer stands for
        // a single late tick. The first pump delivers the timer's message, the second what its
        // handler posted.
        clock_->Advance(by);
        testing::Pump();
        testing::Pump();
    }
    // KillTimer reports whether the timer existed and stops it in the same call. A true answer can
    // therefore be had once per timer, and the question belongs at the end of a check.
    bool TimerRuns(win::TimerId id) { return win::KillTimer(view_.Window(), id); }
    int Prompts(const std::string& text) { return view_.calls.Count("Prompt(" + text + ")"); }

    // A live course of this teacher from 12:00:00 to `end` and the watch on the clock `now`.
    void Watch(const std::string& now, const std::string& end) {
        // The count of extensions and the decline flag are left alone here. The test of the
        // extensions relies on BeginLiveCourseWatch to start both afresh.
        logic_->Console().EditLive([&](LiveCourseFields& live) {
            live.m_bLiveCourse = true;
            live.m_liveCourse.CourseID = "C1";
            live.m_liveCourse.TeacherID = "T001";
            live.m_liveCourse.StartTime = "2024-03-01 12:00:00";
            live.m_liveCourse.EndTime = end;
        });
        Messaging().BeginLiveCourseWatch(now, 1000ms);
    }

    crest::harness::TempDir dir_{"console-messaging"};
    int roots_ = 0;
    crest::peer::MsgServicePeer service_;
    std::shared_ptr<win::ManualClock> clock_;
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    crest::comm::testing::MemoryLog comm_;
    CallLog record_;
    testing::FakeMainWndView view_;
    // Members are destroyed in reverse order, so the logic, declared last, goes before the view,
    // the records and the bindings it uses, even if TearDown did not reset it.
    std::unique_ptr<MainWndLogic> logic_;
};

TEST_F(MessagingTest, SubscriptionOf5101ResendsTheTeacherStartPairsTabletsAndStops) {
    MainWndLogic& logic = StartOn5101();
    CallLog pairings;
    logic.Hub()->SetTabletHandlers(std::make_unique<KeyPairings>(pairings));
    ASSERT_NE(Messaging().Subscriber(), nullptr);
    // A ZeroMQ subscriber misses what is published before its subscription has arrived. The probe
    // is repeated until it shows in the log; after that, single messages can be relied on. TU0000
    // leads to no action, so the repeats do not disturb the counts below.
    ASSERT_TRUE(service_.PublishUntil(
        {"TU0000", "probe"}, [&] { return comm_.Contains("ZMQ Receive：  TU0000:probe"); }));

    service_.Publish({"MSST00", ""});
    service_.Publish({"PADM00", "\"MT\"|\"MT_MobileConnect\"|\" K77 \""});
    service_.Publish({"PADM00", "MT|MT_MobileConnect"});
    ASSERT_TRUE(service_.WaitForRequests(1));
    // The request is the six-character topic followed directly by the text, with no separator.
    EXPECT_EQ(service_.Requests()[0],
              std::string("MT0000") + kTeacherStart + "|" + kLocalFtpPassword);
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return pairings.Count("MT|MT_MobileConnect|K77") == 1; }, 5s));
    // The incomplete pairing was published last. Once its log line is there it has been read, so
    // the count of one pairing below shows that it was dropped and not merely late.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return comm_.Contains("ZMQ Receive：  PADM00:MT|MT_MobileConnect"); }, 5s));
    EXPECT_EQ(pairings.Calls().size(), 1u);
    // The password the service gets never reaches the communication log.
    EXPECT_TRUE(comm_.Contains("ZMQ SUCCESS！  MT0000:MT|MT_TeacherStart"));
    for (const std::string& line : comm_.All())
        EXPECT_EQ(line.find(kLocalFtpPassword), std::string::npos) << line;

    // The exit: the subscriber is stopped and nothing is carried out any more.
    const auto start = std::chrono::steady_clock::now();
    Messaging().StopMessaging();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(Messaging().Subscriber(), nullptr);
    service_.Publish({"MSST00", ""});
    // 200 ms is ten times the subscriber's poll, long enough for a subscriber that still ran to
    // fetch the notice and send a second request.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(service_.Requests().size(), 1u);
}

TEST_F(MessagingTest, InClassRecordReachesThePlatformFieldByFieldAndIsRemoved) {
    MainWndLogic& logic = StartOn5101();
    // The version is raised in the fields after the start, so the record is sent as on 5303 while
    // the ZeroMQ connections stay those made for 5101.
    logic.Console().EditPlatform([](PlatformFields& p) { p.m_nServerVersion = 5303; });
    logic.Console().EditLogin([](LoginFields& l) { l.m_user.PhotoPath = "http://p/t.jpg"; });
    {
        // Course and tablet data have a mutex each. The scopes release both before the record is
        // started, so whoever builds it can take them.
        std::lock_guard lock(logic.Classroom().course_mutex);
        logic.Classroom().course.m_strClassID = "CC9";
    }
    {
        std::lock_guard lock(logic.Classroom().tablet_mutex);
        logic.Classroom().m_strTabletKey = "4711";
    }
    Messaging().StartInClassInfoThread();
    Messaging().WaitForInClassPosts();
    const auto posts = g_peer->RequestsTo("/api/mediateach/courseonline");
    ASSERT_EQ(posts.size(), 1u);
    Json::Value body;
    std::istringstream in(posts[0].body);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &body, nullptr))
        << posts[0].body;
    const PlatformFields& p = logic.Console().platform;
    // The record carries the download folder relative to the teacher folder, so the common front
    // part is cut off. With a teacher folder /ftp/Teacher and a download folder /ftp/Teacher/Down,
    // the rest is /Down and FtpPath becomes CRFTP/Teacher/Down.
    const std::string download = p.m_folders.DownLoad.substr(p.m_folders.Teacher.size());
    const std::map<std::string, std::string> expected = {
        {"TeacherIP", "127.0.0.1"},
        {"TeacherPort", std::to_string(logic.Classroom().m_nTcpPort)},
        {"TeacherID", "T001"},
        {"TeacherName", "王老师"},
        {"TeacherPhotoPath", "http://p/t.jpg"},
        {"ClassName", "高一(3)班"},
        {"ClassID", "CC9"},
        {"ClassType", "1"},
        {"FTPIP", "127.0.0.1"},
        {"FTPPort", "8221"},
        {"FTPUser", "VantaFtpUser"},
        {"FTPPwd", kLocalFtpPassword},
        {"FtpPath", "CRFTP/Teacher" + download},
        {"Flag", "1"},
        {"HttpPort", "8002"},
        {"RoomName", p.m_room.roomName},
        {"StartTime", p.m_strStartTime},
        {"PadCode", "4711"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(body[name].asString(), value) << name;
    // The loop above finds missing or wrong fields; comparing the sizes also finds a field too
    // many.
    EXPECT_EQ(body.size(), expected.size());

    // The peer is asked right after this call without waiting, so the removal has to be complete
    // when it returns.
    Messaging().DeleteInClassInfo();
    const auto removals = g_peer->RequestsTo("/api/mediateach/delonlinecourse");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].query.at("TeacherIP"), "127.0.0.1");
}

TEST_F(MessagingTest, ExtensionIsOfferedOnlyWithMoreThanAMinuteAndLessThanTwoLeft) {
    StartOn5101();
    struct Case {
        const char* end;  // the clock reads 13:00:01 at the tick
        bool offered;
    };
    // At 13:00:01 the four ends leave 60, 61, 119 and 120 seconds. Both limits are exclusive: 60
    // and 120 bring no offer, 61 and 119 do.
    for (const Case c : {Case{"2024-03-01 13:01:01", false}, Case{"2024-03-01 13:01:02", true},
                         Case{"2024-03-01 13:02:00", true}, Case{"2024-03-01 13:02:01", false}}) {
        view_.calls.Clear();
        Watch("2024-03-01 13:00:00", c.end);
        Tick(1000ms);
        EXPECT_EQ(logic_->Console().live.m_strClock, "2024-03-01 13:00:01");
        EXPECT_EQ(Prompts("直播剩余2分钟，是否延时4分钟？"), c.offered ? 1 : 0) << c.end;
    }
}

TEST_F(MessagingTest, AtMostTwoExtensionsEachRequestedAndNoneAfterADecline) {
    StartOn5101();
    view_.prompt_answers = {1, 1};
    // Four minutes are added to the course's end and not to the current time, so the end goes from
    // 13:02:00 to 13:06:00 and 13:10:00. At the third tick 119 seconds are left again, and just
    // the count of two holds the offer back.
    Watch("2024-03-01 13:00:00", "2024-03-01 13:02:00");
    Tick(1000ms);  // 13:00:01, 119 s left: extended to 13:06:00
    Tick(240s);    // 13:04:01, 119 s left: extended to 13:10:00
    Tick(240s);    // 13:08:01, 119 s left: no third offer
    EXPECT_EQ(Prompts("直播剩余2分钟，是否延时4分钟？"), 2);
    EXPECT_EQ(logic_->Console().live.m_nDelayCount, 2);
    EXPECT_EQ(logic_->Console().live.m_liveCourse.EndTime, "2024-03-01 13:10:00");
    // Each extension is stored on the platform as course id and new end. The clock's own requests
    // go to Common.ashx and do not count here.
    const auto moves = g_peer->RequestsTo("/Orbhall/WebApi/Course.ashx");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].query.at("params"), "C1|2024-03-01 13:10:00");
    ASSERT_TRUE(service_.WaitForRequests(2));
    EXPECT_EQ(service_.Requests()[0],
              "CE0000{\"MQTTType\":\"CE0000\",\"Operation\":\"modify\",\"CourseID\":\"C1\","
              "\"EndTime\":\"2024-03-01 13:06:00\"}\n");
    EXPECT_TRUE(comm_.Contains("ZMQ SUCCESS！  {\"MQTTType\":\"CE0000\""));

    // Declined once: no further offer for this course.
    view_.calls.Clear();
    view_.prompt_answers = {0};
    Watch("2024-03-01 13:00:00", "2024-03-01 13:02:00");
    Tick(1000ms);
    // 118 seconds are left at this tick, still inside the range for an offer, so it is the
    // remembered decline that keeps the prompt away.
    Tick(1000ms);
    EXPECT_EQ(Prompts("直播剩余2分钟，是否延时4分钟？"), 1);
    EXPECT_TRUE(logic_->Console().live.m_bDelayDeclined);
    EXPECT_EQ(service_.Requests().size(), 2u);
}

TEST_F(MessagingTest, TheClockMovesByTheTimeThatPassedAndIsFetchedEveryTenthTick) {
    StartOn5101();
    ServerTime("2024-03-01 14:00:00");
    Watch("2024-03-01 13:00:00", "2024-03-01 23:00:00");
    // Nine ticks are counted locally and give 13:00:09. The tenth takes the platform's 14:00:00
    // instead, a value far enough off to tell the two sources apart.
    for (int i = 0; i < 9; ++i) Tick(1000ms);
    EXPECT_EQ(logic_->Console().live.m_strClock, "2024-03-01 13:00:09");
    Tick(1000ms);
    EXPECT_EQ(logic_->Console().live.m_strClock, "2024-03-01 14:00:00");

    // At 2000 ms, and with parts of seconds carried over.
    Messaging().BeginLiveCourseWatch("2024-03-01 13:00:58", 2000ms);
    Tick(2000ms);
    EXPECT_EQ(logic_->Console().live.m_strClock, "2024-03-01 13:01:00");
    Tick(2500ms);
    // 2.5 s bring the clock to 13:01:02 with half a second left over; 1.5 s more make two full
    // seconds and 13:01:04. Dropping the remainder at each tick would end at 13:01:03.
    Tick(1500ms);
    EXPECT_EQ(logic_->Console().live.m_strClock, "2024-03-01 13:01:04");
}

TEST_F(MessagingTest, SearchTakesOnlyThisTeachersCourseAndAtMostTenMinutesEarly) {
    StartOn5101();
    ServerTime("2024-03-01 13:00:00");
    const auto course = [](const char* id, const char* teacher, const char* start) {
        return std::string(R"({"CourseID":")") + id + R"(","CourseName":"直播)" + id +
               R"(","TeacherID":")" + teacher + R"(","StartTime":")" + start +
               R"(","EndTime":"2024-03-01 13:45:00"})";
    };
    struct Case {
        const char* start;
        bool taken;
    };
    // With the platform's time at 13:00:00, a start at 13:10:00 is exactly 600 seconds ahead and
    // is taken, while one second more is too early. The course carries the teacher id t001 against
    // the login's T001, so the comparison must ignore case.
    for (const Case c : {Case{"2024-03-01 13:10:00", true}, Case{"2024-03-01 13:10:01", false}}) {
        // Another teacher's course running now comes first in the list.
        TodayCourses("[" + course("X1", "T999", "2024-03-01 12:30:00") + "," +
                     course("L1", "t001", c.start) + "]");
        // The fields are cleared so that the course taken in the first round cannot pass for a
        // find in the second.
        logic_->Console().EditLive([](LiveCourseFields& live) { live = LiveCourseFields{}; });
        logic_->SetTimer(kLiveSearchTimer, 60000ms);
        Tick(60000ms);
        const LiveCourseFields& live = logic_->Console().live;
        EXPECT_EQ(live.m_bLiveCourse, c.taken) << c.start;
        EXPECT_EQ(live.m_liveCourse.CourseID, c.taken ? "L1" : "") << c.start;
        // Taking a course swaps the search timer for the clock and chat timers. These checks also
        // stop whichever timers run, so the next round starts without them.
        EXPECT_EQ(TimerRuns(kLiveSearchTimer), !c.taken) << c.start;
        EXPECT_EQ(TimerRuns(kClockTimer), c.taken) << c.start;
        EXPECT_EQ(TimerRuns(kChatConnectTimer), c.taken) << c.start;
        if (c.taken) {
            EXPECT_EQ(
                ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, "ClassName"),
                "直播L1");
        }
    }
}

TEST_F(MessagingTest, TheEndNoticeStartsTimers4And5AndTimer5GivesUpAfterElevenTicks) {
    StartOn5101();
    ServerTime("2024-03-01 13:00:00");
    TodayCourses("[]");
    // The course ends at the very second the watch begins, so the first tick is already one second
    // past the end.
    Watch("2024-03-01 13:00:00", "2024-03-01 13:00:00");
    Tick(1000ms);  // one second past the end, and no next course
    EXPECT_FALSE(logic_->Console().live.m_bLiveCourse);
    EXPECT_EQ(Prompts("直播已结束，您可以继续讲课！"), 1);
    EXPECT_FALSE(TimerRuns(kClockTimer));
    EXPECT_EQ(logic_->Console().live.m_nLiveWaitTries, 0);
    Tick(50ms);  // timer 4 ends the chat of the live course
    EXPECT_TRUE(record_.Has("Chat.DisconnectChat"));
    EXPECT_FALSE(logic_->Console().live.m_bChatConnected);
    const auto searches = [] { return g_peer->RequestsTo("/Orbhall/WebApi/Course.ashx").size(); };
    // The request count is taken after the end has been handled, so that only the searches of
    // timer 5 are measured.
    const std::size_t before = searches();
    // Eleven of the twelve ticks ask the platform; the twelfth makes no request, and the timer is
    // gone afterwards.
    for (int i = 0; i < 12; ++i) Tick(60000ms);
    EXPECT_EQ(searches() - before, 11u);
    EXPECT_FALSE(TimerRuns(kLiveSearchTimer));
}

TEST_F(MessagingTest, PromptsAreOwnedByTheVisibleBoardElseTheConsole) {
    StartOn5101();
    // A plain window with the board's class and title is enough to play the board. The first
    // prompt comes while it is still hidden and belongs to the console; the second, after
    // ShowWindow, belongs to the board.
    win::MessageWindow board(win::WindowSpec::Of("EboardWnd", "EboardWnd"),
                             [](win::Message& m) { return win::DefWindowProc(m); });
    Messaging().PromptLiveCourseDelay();
    win::ShowWindow(board.hwnd(), true);
    Messaging().OnLiveCourseEnd();
    EXPECT_EQ(view_.prompt_owners, (std::vector<win::Hwnd>{view_.Window(), board.hwnd()}));
}

TEST_F(MessagingTest, PageKeysReachTheGroupViewOnlyInGroupTeaching) {
    MainWndLogic& logic = StartOn5101();
    bindings_->Clear();
    win::PostMessage(view_.Window(), crest::comm::WM_PAGE_UP_MSG);
    // The first page key must be handled before group teaching is switched on. Left in the queue,
    // it would be handled with the flag set and make a third notice.
    testing::Pump();
    logic.Console().EditLesson([](LessonFields& lesson) { lesson.m_bGroupTeachOn = true; });
    win::PostMessage(view_.Window(), crest::comm::WM_PAGE_UP_MSG);
    win::PostMessage(view_.Window(), crest::comm::WM_PAGE_DOWN_MSG);
    testing::Pump();
    const auto notices = bindings_->CallsTo("CallNotifyToViewdeck");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].args, std::vector<std::string>{"T|PPTGotoPage|Up"});
    EXPECT_EQ(notices[1].args, std::vector<std::string>{"T|PPTGotoPage|Down"});
}

// ---- the live-course topic on the broker ----

bool Publish(const std::string& payload) {
    // With QoS 1, mosquitto_pub ends after the broker has acknowledged the message, so messages
    // published one after the other reach the broker in that order.
    return crest::harness::RunCommand({"mosquitto_pub", "-h", "127.0.0.1", "-p",
                                       std::to_string(g_broker->port()), "-u", g_broker->user(),
                                       "-P", g_broker->password(), "-t", "Tidecast", "-q", "1",
                                       "-m", payload})
               .exit_code == 0;
}

TEST_F(MessagingTest, LiveCourseTopicCarriesCommandsAndResendsUntilTheExit) {
    crest::peer::MainLogLines main_log;  // the publishers' outcomes
    // The subscription ends when "q" is typed on its standard input.
    crest::harness::TypedInput quit;
    // A subscription still running from before would make the check after Start pass for the wrong
    // reason, so the test first waits until there is none.
    ASSERT_TRUE(crest::harness::WaitUntil([] { return !LiveCourseSubscriptionRuns(); }, 10s));
    crest::peer::TopicWatcher watcher;
    // The watcher is a second, independent subscriber to the topic. It shows what the console's
    // publishers really sent and, at the end, that the broker still delivers.
    ASSERT_TRUE(watcher.Start(g_broker->port(), g_broker->user(), g_broker->password(), "Tidecast",
                              dir_.path()))
        << watcher.error();
    const std::string broker = g_broker->Uri();
    Start(6300, broker, broker);
    ASSERT_TRUE(LiveCourseSubscriptionRuns());
    const std::string room = logic_->Console().platform.m_room.roomId;
    ASSERT_FALSE(room.empty());
    // A received command reaches the recorded lesson area through the window's messages, so they
    // are pumped before the calls are counted.
    const auto commands = [&](const std::string& word) {
        testing::Pump();
        return record_.Count("Lesson.DispatchRemoteCommand(" + word + ")");
    };
    // The probe is repeated until the subscription is up, so it may be carried out more than once.
    // It uses a word of its own to keep the count of CloseCamera exact.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] {
            Publish(R"({"MQTTType":"VC0000","Operation":"Probe|)" + room + R"("})");
            return commands("Probe") > 0;
        },
        20s, 100ms));

    // Three commands that must be ignored go first: another room, a third field and no type. The
    // valid one follows, so once it has arrived the others have had their turn, and a count of one
    // proves them dropped.
    Publish(R"({"MQTTType":"VC0000","Operation":"CloseCamera|elsewhere"})");
    Publish(R"({"MQTTType":"VC0000","Operation":"CloseCamera|)" + room + R"(|x"})");
    Publish(R"({"Operation":"CloseCamera|)" + room + R"("})");
    Publish(R"({"MQTTType":"VC0000","Operation":"CloseCamera|)" + room + R"("})");
    ASSERT_TRUE(testing::PumpUntil([&] { return commands("CloseCamera") > 0; }, 10s));
    EXPECT_EQ(commands("CloseCamera"), 1);

    // On 6300 the service gets the teacher-start text again, as a publication.
    Publish(R"({"MQTTType":"MSST00","Operation":""})");
    const std::string resent = std::string(R"({"MQTTType":"MT0000","Operation":")") +
                               kTeacherStart + "|" + kLocalFtpPassword + "\"}\n";
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] {
            const auto all = watcher.Payloads();
            return std::find(all.begin(), all.end(), resent) != all.end();
        },
        20s));

    // An extension goes out as a publication above 5200.
    view_.prompt_answers = {1};
    logic_->Console().EditLive([](LiveCourseFields& live) {
        live.m_liveCourse.CourseID = "C7";
        live.m_liveCourse.EndTime = "2024-03-01 13:58:00";
    });
    // The prompt is called directly, without a watch or a clock. Four minutes after 13:58:00 is
    // 14:02:00, so the sum also has to carry into the next hour.
    Messaging().PromptLiveCourseDelay();
    const std::string extension =
        "{\"MQTTType\":\"CE0000\",\"Operation\":\"modify\",\"CourseID\":\"C7\",\"EndTime\":"
        "\"2024-03-01 14:02:00\"}\n";
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] {
            const auto all = watcher.Payloads();
            return std::find(all.begin(), all.end(), extension) != all.end();
        },
        20s));

    // After the exit's stop nothing reaches the console, though the broker delivers.
    Messaging().StopMessaging();
    const std::size_t seen = watcher.Payloads().size();
    Publish(R"({"MQTTType":"VC0000","Operation":"CloseLectern|)" + room + R"("})");
    // Seeing the message at the watcher proves that it was delivered, so the console's silence
    // below comes from the stop and not from a lost message.
    ASSERT_TRUE(watcher.WaitForCount(seen + 1));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(commands("CloseLectern"), 0);

    // The resend and the extension were confirmed (and their threads are done).
    EXPECT_TRUE(main_log.WaitForCount("PUB MSG SUCCESS!", 2));
    // StopMessaging does not end the subscription itself; it runs until it reads the "q". The test
    // waits for that so nothing is left running for a later one.
    ASSERT_TRUE(quit.Type("q"));
    EXPECT_TRUE(crest::harness::WaitUntil([] { return !LiveCourseSubscriptionRuns(); }, 10s));
}

}  // namespace
}  // namespace lectern
