// The console's chat against Debian's prosody and the platform peer: the
// account prepared from the platform's chat-server address, registered, the
// client logged in and in the live course's room, a remote listener's
// private question on the hub's question list, and the tear-down.
#include <gtest/gtest.h>

#include <filesystem>

#include "comm/classroom_state.h"
#include "comm/comm_log.h"
#include "console/chat_area.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "memory_sink.h"
#include "msgservice_peer/main_log_lines.h"
#include "remote_listener.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "talk/talk_events.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;
using crest::harness::ProsodyFixture;
using crest::harness::WaitUntil;

// An upper limit and not a pause: each wait ends as soon as its condition holds.
constexpr auto kDeadline = 60s;
// Unusual enough that finding it in a log cannot be chance; the room test searches both logs for
// it.
constexpr const char* kChatPassword = "Chat-pw-604213";

// The flag decides whether clients may create accounts themselves. The shared server allows it,
// and one test starts a second server that does not.
ProsodyFixture::Options ChatServer(bool registration) {
    ProsodyFixture::Options options;
    options.registration = registration;
    options.extra_config = R"(disable_sasl_mechanisms = { "SCRAM-SHA-1", "SCRAM-SHA-256" })";
    return options;
}

auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));
// googletest sets environments up in the order they were registered and tears them down in
// reverse, so the platform peer outlives the chat server.
auto* g_chat = static_cast<ProsodyFixture*>(
    ::testing::AddGlobalTestEnvironment(new ProsodyFixture(ChatServer(true))));

class ChatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        g_strLocalIP = "127.0.0.1";
        ASSERT_TRUE(WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp"));
        ASSERT_TRUE(WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1"));
        ASSERT_TRUE(
            WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port())));
        ASSERT_TRUE(WriteRegString(kLecternKey, "ChatPassword", kChatPassword));
        ASSERT_TRUE(WriteRegString(kLecternKey, "ChatConferenceDomain", g_chat->muc_domain()));
        // Comes after the peer's reset, so that this test's answer is the one in force when the
        // console asks.
        ChatServerAt("http://localhost:" + std::to_string(g_chat->port()));
    }
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
    }

    // Sets what the platform answers when asked for the chat server. The strings go into the JSON
    // unescaped, so neither may contain quotes or backslashes. A failed assertion here leaves this
    // helper but not the calling test.
    void ChatServerAt(const std::string& address, const std::string& error = "0") {
        crest::harness::PeerAnswer answer;
        answer.path = "/Orbhall/WebApi/Server.ashx";
        answer.query = "method=GetOpenfireServerInfo";
        answer.body = R"({"error":")" + error + R"(","data":")" + address + R"("})";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }

    // The console with the real chat, a logged-in teacher "WANG" and the
    // live course LIVE001.
    MainWndLogic& Start(const std::string& user_id = "WANG") {
        MainWndLogicOptions options =
            testing::LoopbackOptions(std::make_shared<RecordingBindings>());
        // The line store is captured by value and handed to the sink, so the test can read through
        // comm_ what the console logged.
        options.comm_log = [lines = comm_.lines] {
            return std::make_unique<crest::comm::CommLog>(
                std::make_unique<crest::comm::testing::MemorySink>(lines));
        };
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
            // The one real area; the others record their calls, which lets a test show that an
            // event caused none.
            areas.chat = std::make_unique<ConsoleChat>(logic);
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        logic_->Console().EditLogin([&](LoginFields& login) {
            login.m_bLoggedIn = true;
            // Type, ID and name together form the teacher's room nickname, with the ID in lower
            // case: 3&wang& and then the name. Likewise course LIVE001 becomes room live001.
            login.m_user.UserID = user_id;
            login.m_user.UserName = "王老师";
            login.m_user.UserType = 3;
        });
        logic_->Console().EditLive([](LiveCourseFields& live) {
            live.m_bLiveCourse = true;
            live.m_liveCourse.CourseID = "LIVE001";
        });
        return *logic_;
    }
    // Valid only after Start, which puts a ConsoleChat into the areas; the cast relies on that.
    ConsoleChat& Chat() { return static_cast<ConsoleChat&>(*logic_->Areas().chat); }

    crest::harness::TempDir dir_{"console-chat"};
    crest::comm::testing::MemoryLog comm_;
    CallLog record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
    crest::peer::MainLogLines log_;
};

// A usable address splits at '/' into "http:", an empty part and "host:port". Each case breaks one
// condition and must leave neither a registration nor a client behind. The console is reused, so
// each attempt has to ask the platform anew.
TEST_F(ChatTest, AnAddressWithoutHostAndPortCreatesNothing) {
    Start();
    for (const auto& [address, error] : std::vector<std::pair<std::string, std::string>>{
             {"http:/localhost:5222", "0"},   // two '/' parts
             {"http://localhost/chat", "0"},  // no ':' in the third
             {"http://localhost:5222", "1"},  // the platform has none
         }) {
        SCOPED_TRACE(address + " " + error);
        ChatServerAt(address, error);
        EXPECT_FALSE(Chat().RegisterChatAccount());
        EXPECT_EQ(Chat().Register(), nullptr);
        EXPECT_EQ(Chat().Client(), nullptr);
    }
}

TEST_F(ChatTest, DisconnectBeforeAnySetUpIsFalseAndLogsBothSteps) {
    Start();
    // With nothing set up the call still goes through both steps and logs them, but reports false.
    EXPECT_FALSE(Chat().DisconnectChat());
    EXPECT_TRUE(log_.Has("Detach & End Regist."));
    EXPECT_TRUE(log_.Has("Detach & Disconnect Client."));
}

TEST_F(ChatTest, TheTeacherJoinsTheCourseRoomAndARemoteQuestionReachesTheHub) {
    MainWndLogic& logic = Start();
    ASSERT_TRUE(g_chat->AddAccount("stu1", "listener-pw"));
    // The listener is connected before the teacher joins, so a later failure points to the room or
    // the question and not to its login.
    talk::testing::RemoteListener listener("stu1", g_chat->domain(), "web", "listener-pw",
                                           g_chat->port());
    ASSERT_TRUE(listener.Start());
    ASSERT_TRUE(WaitUntil([&] { return listener.Connected(); }, kDeadline));

    ASSERT_TRUE(Chat().RegisterChatAccount());
    // RegisterChatAccount returning true does not mean that the room is joined. That happens
    // later, and this log line is the sign of it.
    EXPECT_TRUE(log_.WaitForCount("openfire加入聊天室：成功！", 1, kDeadline));
    EXPECT_TRUE(log_.Has("regResult[0]"));
    EXPECT_TRUE(log_.Has("creat room jid:live001@" + g_chat->muc_domain() + "/3&wang&王老师"));
    EXPECT_FALSE(log_.Has("Registter failed."));

    listener.Join("live001@" + g_chat->muc_domain() + "/5&stu1&张同学");
    ASSERT_TRUE(WaitUntil([&] { return listener.Joined() > 0; }, kDeadline));
    // Addressed to the teacher's own account, with the user name as the resource, and not to the
    // room: this is the private way to ask.
    listener.SayTo(
        "wang@" + g_chat->domain() + "/王老师",
        R"({"MessageType":"ask","MessageBody":{"Message":"第三题不会","PicURL":["http://127.0.0.1:1/a.jpg","http://127.0.0.1:1/b.jpg","http://127.0.0.1:1/c.jpg"]}})");
    crest::comm::ClassroomState& state = logic.Classroom();
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The question is added under this mutex by other code, so each poll takes the lock
            // and releases it again. Holding it across the wait would keep the question out.
            std::lock_guard lock(state.question_mutex);
            return !state.m_vecStudentQuestions.empty();
        },
        kDeadline));
    {
        std::lock_guard lock(state.question_mutex);
        const auto& question = state.m_vecStudentQuestions.front();
        EXPECT_EQ(question.sQuestion, "第三题不会");
        EXPECT_EQ(question.sStudentID, "stu1");
        // The name comes from the resource the listener logged in with, "web", and not from the
        // nickname it used in the room.
        EXPECT_EQ(question.sStudentName, "web");
        EXPECT_NE(question.sImage1.find("a.jpg"), std::string::npos);
        EXPECT_NE(question.sImage2.find("b.jpg"), std::string::npos);
    }

    // A "disconnect" event changes nothing on the console.
    const bool connected = logic.Console().live.m_bChatConnected;
    const auto calls = record_.Calls().size();
    // Calls the handler directly, so the check needs no real loss of connection. The flag and the
    // number of recorded calls were noted just before and must not move.
    Chat().OnChatEvent(*Chat().Client(), talk::ServiceEvent("disconnect", "disconnected server."));
    EXPECT_EQ(logic.Console().live.m_bChatConnected, connected);
    EXPECT_EQ(record_.Calls().size(), calls);

    // The tear-down ends both threads; a second set-up registers again (2).
    EXPECT_TRUE(Chat().DisconnectChat());
    EXPECT_TRUE(log_.Has("UserRegister EndRegist."));
    // Two exits, one for the registration thread and one for the client's.
    EXPECT_TRUE(log_.WaitForCount(" Run() exit.", 2, kDeadline));
    ASSERT_TRUE(Chat().RegisterChatAccount());
    EXPECT_TRUE(log_.WaitForCount("openfire加入聊天室：成功！", 2, kDeadline));
    // The account exists from the first round, so the result is now 2 instead of 0. It must not
    // count as a failure, and the room is joined again.
    EXPECT_TRUE(log_.Has("regResult[2]"));
    EXPECT_FALSE(log_.Has("Registter failed."));
    EXPECT_TRUE(Chat().DisconnectChat());

    // Neither the main log nor the communication log may contain the password, over both set-ups
    // and tear-downs.
    for (const std::string& line : log_.Lines())
        EXPECT_EQ(line.find(kChatPassword), std::string::npos) << line;
    for (const std::string& line : comm_.All())
        EXPECT_EQ(line.find(kChatPassword), std::string::npos) << line;
}

TEST_F(ChatTest, ARefusedRegistrationIsLoggedAndTheClientStillTries) {
    ProsodyFixture closed(ChatServer(false));
    // The account is created on the server's side, in lower case and with the console's password.
    // The login of user LI can thus succeed although registering is refused.
    ASSERT_TRUE(closed.AddAccount("li", kChatPassword));
    ASSERT_TRUE(closed.Start()) << closed.error();
    // Replaces the shared server's address and room domain from SetUp, so the console turns to the
    // closed server.
    ChatServerAt("http://localhost:" + std::to_string(closed.port()));
    ASSERT_TRUE(WriteRegString(kLecternKey, "ChatConferenceDomain", closed.muc_domain()));
    Start("LI");
    ASSERT_TRUE(Chat().RegisterChatAccount());
    EXPECT_TRUE(log_.WaitForCount("Registter failed.", 1, kDeadline));
    EXPECT_TRUE(log_.WaitForCount("openfire加入聊天室：成功！", 1, kDeadline));
    // Disconnects while the local server still runs: the server is destroyed at the end of this
    // body, before TearDown destroys the console.
    EXPECT_TRUE(Chat().DisconnectChat());
}

}  // namespace
}  // namespace lectern
