// The chat client and the account registration against Debian's prosody:
// registration results, the login, the course room with a remote listener
// (presence counts to the console window, nicks, room and private
// messages), TLS against a test CA, and no form of the password in a log.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "harness/harness.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "remote_listener.h"
#include "talk/talk_client.h"
#include "talk/talk_room_handler.h"
#include "talk/user_register.h"

namespace lectern::talk {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;
using crest::harness::ProsodyFixture;
using testing::RemoteListener;

constexpr auto kDeadline = 60s;
constexpr const char* kPassword = "Pw7319xq";
constexpr const char* kListenerPassword = "listener-pw";

// Every log line of the program, to look for the password at the end.
crest::peer::MainLogLines* g_log = nullptr;

ProsodyFixture::Options ChatServer(bool registration, bool tls) {
    ProsodyFixture::Options options;
    options.registration = registration;
    options.tls = tls;
    // PLAIN puts the password itself (in Base64) on the wire and in the
    // library's log of what it sends.
    options.extra_config = R"(disable_sasl_mechanisms = { "SCRAM-SHA-1", "SCRAM-SHA-256" })";
    return options;
}

auto* g_chat = static_cast<ProsodyFixture*>(
    ::testing::AddGlobalTestEnvironment(new ProsodyFixture(ChatServer(true, false))));

// What listeners were told, for waits from the test thread.
class Events {
  public:
    TalkCallback Callback() {
        return [this](const Json::Value& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            changed_.notify_all();
        };
    }
    // The first event whose Code and Params.Type (or "" for any) match.
    std::optional<Json::Value> WaitFor(const std::string& code, const std::string& type = {}) {
        std::unique_lock lock(mutex_);
        std::optional<Json::Value> found;
        changed_.wait_for(lock, kDeadline, [&] {
            for (const Json::Value& e : events_) {
                if (e["Code"].asString() == code &&
                    (type.empty() || e["Params"]["Type"].asString() == type)) {
                    found = e;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<Json::Value> All() {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Json::Value> events_;
};

// The registration's result, or -1 when none came.
int Register(const std::string& user, int port) {
    UserRegister regist;
    std::mutex mutex;
    std::condition_variable answered;
    int result = -1;
    regist.RegisterCallback(1, [&](int r) {
        std::lock_guard lock(mutex);
        result = r;
        answered.notify_all();
    });
    EXPECT_TRUE(regist.Connect(user, "王老师", kPassword, "localhost", std::to_string(port)));
    {
        std::unique_lock lock(mutex);
        answered.wait_for(lock, kDeadline, [&] { return result >= 0; });
    }
    regist.UnregisterCallback(1);
    regist.EndRegist();
    return result;
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        win::ProcessPendingMessages();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(UserRegisterTest, ANewAccountGivesZeroAnExistingOneTwo) {
    EXPECT_EQ(Register("newteacher", g_chat->port()), 0);
    EXPECT_EQ(Register("newteacher", g_chat->port()), 2);
}

TEST(UserRegisterTest, WithoutRegistrationTheServerRefuses) {
    ProsodyFixture closed(ChatServer(false, false));
    ASSERT_TRUE(closed.Start()) << closed.error();
    const int result = Register("someone", closed.port());
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 2);
}

TEST(UserRegisterTest, EndingBeforeAnyConnectOnlyLogs) {
    UserRegister regist;
    EXPECT_TRUE(regist.EndRegist());
    EXPECT_EQ(regist.Result(), UserRegister::kNoResult);
}

// The console window the presence handler posts to, recording the counts.
class ConsoleWindow {
  public:
    ConsoleWindow()
        : window_(win::WindowSpec::Of("MainWnd", "Aulora"), [this](win::Message& m) {
              if (m.id == kUserOnlineMessage) counts_.push_back(static_cast<int>(m.wparam));
              return win::DefWindowProc(m);
          }) {}
    const std::vector<int>& Counts() {
        win::ProcessPendingMessages();
        return counts_;
    }

  private:
    win::MessageWindow window_;
    std::vector<int> counts_;
};

// The console's listener (`id`) joins `room` once the client is connected,
// on the run thread.
void JoinOnConnect(TalkClient& teacher, int id, const std::string& room) {
    teacher.RegisterCallback(id, [&teacher, room](const Json::Value& event) {
        if (event["Params"]["Type"].asString() == "connected") teacher.JoinRoom(room);
    });
}

bool ConnectTeacher(TalkClient& teacher, const std::string& user, const std::string& name) {
    return teacher.Connect(user, name, "3", kPassword, "localhost", std::to_string(g_chat->port()),
                           g_chat->muc_domain());
}

// `listener` logged in and in `room` (its name in lower case) as "A&B&C".
bool ListenerInRoom(RemoteListener& listener, const std::string& room) {
    if (!listener.Start() || !WaitUntil([&] { return listener.Connected(); })) return false;
    listener.Join(room + "@" + g_chat->muc_domain() + "/A&B&C");
    return WaitUntil([&] { return listener.Joined() > 0; });
}

TEST(TalkClientTest, TheCourseRoomCountsParticipantsAndPassesMessagesOn) {
    ASSERT_EQ(Register("wang", g_chat->port()), 0);
    ASSERT_TRUE(g_chat->AddAccount("stu1", kListenerPassword));
    ConsoleWindow console;
    Events client_events;
    Events room_events;
    TalkClient teacher;
    teacher.RegisterCallback(7, client_events.Callback());
    teacher.RegisterRoomCallback(7, room_events.Callback());
    JoinOnConnect(teacher, 8, "LIVE001");
    ASSERT_TRUE(ConnectTeacher(teacher, "wang", "王老师"));
    ASSERT_TRUE(client_events.WaitFor("service_event", "connected"));
    ASSERT_TRUE(room_events.WaitFor("service_event", "connected"));

    // The teacher alone: a count of 0.
    ASSERT_TRUE(room_events.WaitFor("room_event", "join"));
    ASSERT_TRUE(WaitUntil([&] { return !console.Counts().empty(); }));
    EXPECT_EQ(console.Counts().front(), 0);
    EXPECT_EQ(room_events.All().back()["Params"]["Id"].asString(), "wang");
    EXPECT_EQ(room_events.All().back()["Params"]["Name"].asString(), "王老师");

    RemoteListener listener("stu1", g_chat->domain(), "web", kListenerPassword, g_chat->port());
    ASSERT_TRUE(ListenerInRoom(listener, "live001"));
    ASSERT_TRUE(WaitUntil([&] { return console.Counts().size() >= 2; }));
    EXPECT_EQ(console.Counts()[1], 1);
    ASSERT_TRUE(WaitUntil([&] {
        for (const Json::Value& e : room_events.All())
            if (e["Params"]["Id"].asString() == "B") return true;
        return false;
    }));
    for (const Json::Value& e : room_events.All()) {
        if (e["Params"]["Id"].asString() != "B") continue;
        EXPECT_EQ(e["Params"]["Name"].asString(), "C");
        EXPECT_EQ(e["Params"]["Type"].asString(), "join");
    }

    // A room message: the sender from its nick; not JSON: dropped.
    listener.SayInRoom("not json");
    listener.SayInRoom(R"({"MessageType":"text","MessageBody":{"Message":"大家好"}})");
    const auto said = room_events.WaitFor("msg_event");
    ASSERT_TRUE(said);
    EXPECT_EQ((*said)["Params"]["SenderId"].asString(), "A");
    EXPECT_EQ((*said)["Params"]["SenderName"].asString(), "B&C");
    EXPECT_EQ((*said)["Params"]["MessageBody"]["Message"].asString(), "大家好");
    EXPECT_TRUE(g_log->Has("parse json error. str_in:not json"));

    // A private question: the object unchanged, the three sender fields added.
    const std::string ask =
        R"({"MessageType":"ask","MessageBody":{"Message":"这道题怎么做？","PicURL":["http://x/1.jpg","http://x/2.jpg"]},"Extra":[1,2]})";
    listener.SayTo("wang@" + g_chat->domain() + "/王老师", ask);
    const auto asked = client_events.WaitFor("msg_event");
    ASSERT_TRUE(asked);
    Json::Value expected;
    ASSERT_TRUE(Json::Reader().parse(ask, expected));
    Json::Value params = (*asked)["Params"];
    EXPECT_EQ(params["SenderId"].asString(), "stu1");
    EXPECT_EQ(params["SenderName"].asString(), "web");
    EXPECT_FALSE(params["SendTime"].asString().empty());
    params.removeMember("SenderId");
    params.removeMember("SenderName");
    params.removeMember("SendTime");
    EXPECT_EQ(params, expected);
    // Private messages are the client's, room messages the room's.
    for (const Json::Value& e : client_events.All())
        EXPECT_NE(e["Params"]["SenderId"].asString(), "A");

    listener.Leave();
    ASSERT_TRUE(room_events.WaitFor("room_event", "leave"));
    teacher.UnregisterCallback(7);
    teacher.UnregisterCallback(8);
    EXPECT_TRUE(teacher.Disconnect());
    EXPECT_TRUE(teacher.Disconnect());  // twice is harmless
}

TEST(TalkClientTest, DisconnectSaysWhetherTheClientIsDown) {
    ASSERT_EQ(Register("zhou", g_chat->port()), 0);
    ASSERT_TRUE(g_chat->AddAccount("stu2", kListenerPassword));
    Events room_events;
    TalkClient teacher;
    teacher.RegisterRoomCallback(1, room_events.Callback());
    JoinOnConnect(teacher, 2, "LIVE002");
    ASSERT_TRUE(ConnectTeacher(teacher, "zhou", "周老师"));
    ASSERT_TRUE(room_events.WaitFor("room_event", "join"));
    RemoteListener listener("stu2", g_chat->domain(), "web", kListenerPassword, g_chat->port());
    ASSERT_TRUE(ListenerInRoom(listener, "live002"));
    teacher.UnregisterCallback(2);
    teacher.UnregisterRoomCallback(1);

    // Down, and the room saw the teacher go.
    EXPECT_TRUE(teacher.Disconnect());
    EXPECT_TRUE(WaitUntil([&] { return listener.OthersGone() == 1; }));
    EXPECT_TRUE(teacher.Disconnect());  // twice is harmless

    // A listener on the run thread cannot disconnect the client: false, and
    // the client stays up until another thread disconnects it.
    TalkClient again;
    std::promise<bool> on_run_thread;
    again.RegisterCallback(1, [&](const Json::Value& event) {
        if (event["Params"]["Type"].asString() == "connected")
            on_run_thread.set_value(again.Disconnect());
    });
    ASSERT_TRUE(ConnectTeacher(again, "zhou", "周老师"));
    auto result = on_run_thread.get_future();
    ASSERT_EQ(result.wait_for(60s), std::future_status::ready);
    EXPECT_FALSE(result.get());
    again.UnregisterCallback(1);
    Events still_up;
    again.RegisterRoomCallback(1, still_up.Callback());
    again.JoinRoom("LIVE002");
    EXPECT_TRUE(still_up.WaitFor("room_event", "join"));
    again.UnregisterRoomCallback(1);
    EXPECT_TRUE(again.Disconnect());
}

TEST(TalkClientTest, ARefusedConnectionEndsTheRunWithADisconnect) {
    Events events;
    TalkClient teacher;
    teacher.RegisterCallback(1, events.Callback());
    // A wrong password: the server refuses the login.
    ASSERT_TRUE(g_chat->AddAccount("li", "right-pw"));
    ASSERT_TRUE(teacher.Connect("li", "李老师", "3", "wrong-pw", "localhost",
                                std::to_string(g_chat->port()), g_chat->muc_domain()));
    EXPECT_TRUE(events.WaitFor("service_event", "disconnect"));
    for (const Json::Value& e : events.All())
        EXPECT_NE(e["Params"]["Type"].asString(), "connected");
    EXPECT_TRUE(teacher.Disconnect());
}

TEST(TalkClientTest, TlsNeedsTheServersCa) {
    ProsodyFixture secure(ChatServer(false, true));
    ASSERT_TRUE(secure.AddAccount("zhao", kPassword)) << secure.error();
    ASSERT_TRUE(secure.Start()) << secure.error();
    struct Case {
        std::string ca;
        bool connects;
    };
    for (const Case& c : {Case{secure.ca_file(), true}, Case{secure.other_ca_file(), false}}) {
        SCOPED_TRACE(c.ca);
        Events events;
        TalkOptions options;
        options.ca_file = c.ca;
        TalkClient teacher(options);
        teacher.RegisterCallback(1, events.Callback());
        ASSERT_TRUE(teacher.Connect("zhao", "赵老师", "3", kPassword, "localhost",
                                    std::to_string(secure.port()), secure.muc_domain()));
        if (c.connects) {
            EXPECT_TRUE(events.WaitFor("service_event", "connected"));
        } else {
            EXPECT_TRUE(events.WaitFor("service_event", "disconnect"));
            for (const Json::Value& e : events.All())
                EXPECT_NE(e["Params"]["Type"].asString(), "connected");
        }
        EXPECT_TRUE(teacher.Disconnect());
    }
}

// Runs after the tests above (gtest keeps the order of a file).
TEST(TalkLogTest, ThePasswordReachedNoLogLine) {
    ASSERT_FALSE(g_log->Lines().empty());
    // The library's log of what it sent includes the login.
    EXPECT_TRUE(g_log->Has("mechanism='PLAIN'"));
    for (const std::string& line : g_log->Lines()) {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(line.find("UHc3MzE5eHE"), std::string::npos) << line;  // Base64 forms
        EXPECT_EQ(line.find("dzczMTl4cQ"), std::string::npos) << line;
        EXPECT_EQ(line.find("B3NzMxOXhx"), std::string::npos) << line;
    }
}

class LogEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { g_log = new crest::peer::MainLogLines; }
    void TearDown() override {
        delete g_log;
        g_log = nullptr;
    }
};
auto* g_log_environment = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

}  // namespace
}  // namespace lectern::talk
