// The shell's network helpers against real peers on loopback: photos from the
// platform peer, the recording server's socket and the leftover stop against
// the recording server's stand-in.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>

#include "callprogram/leftover_recording.h"
#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/platform_peer_fixture.h"
#include "harness/record_server_fixture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "log_capture.h"
#include "platform/win/message_window.h"
#include "shell/my_socket.h"
#include "shell/photo_download.h"
#include "shell/recording_flag.h"
#include "webservices/web_client_context.h"

namespace lectern {
namespace {

namespace win = crest::win;
using crest::harness::RecordServerFixture;
using namespace std::chrono_literals;

// Registration returns the base type, hence the cast back. GoogleTest owns the fixture; this
// pointer just lets the tests reach the peer.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

constexpr const char* kMac = "00-1A-2B-3C-4D-5E";

// Settings with short limits, so that the failing cases end within seconds. Tests pass the port
// their recording server really listens on.
ShellSettings Quick(int record_port = 9812) {
    ShellSettings settings;
    settings.record_port = record_port;
    settings.record_connect_timeout = 1000ms;
    settings.record_send_pause = 10ms;
    settings.photo_connect_timeout = 1000ms;
    settings.photo_total_timeout = 3000ms;
    return settings;
}

// ---- photos ----

class PhotoDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        path_ = dir_.File("photo.jpg");
        // Every test starts with a photo already in place, which lets the failures show that it
        // survives and the success that it is replaced.
        crest::harness::WriteFile(path_, "older photo");
    }
    std::string Photo() { return crest::harness::ReadFile(path_); }
    // Counts the folder's entries, so a temporary file left beside the photo shows up as a second
    // one.
    long FilesInFolder() {
        return std::distance(std::filesystem::directory_iterator(dir_.path()),
                             std::filesystem::directory_iterator());
    }

    crest::harness::TempDir dir_{"photo"};
    std::string path_;
};

TEST_F(PhotoDownloadTest, AWholeAnswer200IsWritten) {
    // The explicit length 14 ends after "bytes" and leaves out the last blank, so the body is
    // 30,014 bytes. It starts with bytes above 127, which a conversion of the text would damage.
    const std::string body = std::string("\xFF\xD8 photo bytes ", 14) + std::string(30000, 'p');
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/photos/t01.jpg", 200, body));
    EXPECT_TRUE(DownloadPhoto(g_peer->Url("/photos/t01.jpg"), path_, Quick()));
    EXPECT_EQ(Photo(), body);
    EXPECT_EQ(FilesInFolder(), 1);
}

// 404, a transfer cut off before its announced length, a refused connection
// and an address that is not http: false, and the older photo stays whole.
TEST_F(PhotoDownloadTest, FailuresKeepTheOlderPhoto) {
    // The peer announces 100,000 bytes, sends 5,000 and closes. The part received must count as a
    // failure and must not reach the photo's path.
    crest::harness::PeerAnswer cut;
    cut.path = "/photos/cut.jpg";
    cut.body = std::string(5000, 'c');
    cut.headers = {{"Content-Length", "100000"}, {"Connection", "close"}};
    ASSERT_TRUE(g_peer->SetAnswer(cut));
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/photos/gone.jpg", 404, "not here"));
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()) + "/p.jpg";
    // This names the photo itself, a file that exists, so the refusal has to come from the scheme
    // and not from a missing file.
    const std::string local = "file://" + path_;

    for (const std::string& url : {g_peer->Url("/photos/gone.jpg"), g_peer->Url("/photos/cut.jpg"),
                                   refused, local, std::string()}) {
        EXPECT_FALSE(DownloadPhoto(url, path_, Quick())) << url;
        EXPECT_EQ(Photo(), "older photo") << url;
        EXPECT_EQ(FilesInFolder(), 1) << url << ": no temporary file stays";
    }
    // Without an older photo a failure must leave nothing at the path, not even an empty file.
    EXPECT_FALSE(DownloadPhoto(g_peer->Url("/photos/gone.jpg"), dir_.File("new.jpg"), Quick()));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("new.jpg")));
}

// ---- the recording server's socket ----

// The panel's stand-in: a window titled "RecordWnd" keeping the replies.
class RecordPanel {
  public:
    RecordPanel()
        : window_(win::WindowSpec::Of("RecordPanel", kRecordWindowTitle), [this](win::Message& m) {
              if (m.id == kRecordReplyMessage) {
                  // Data gives a null pointer when the message carries no string; such a message
                  // is answered but adds no reply.
                  if (const auto* text = m.Data<std::string>()) replies.push_back(*text);
                  return win::Lresult{0};
              }
              return win::DefWindowProc(m);
          }) {}
    std::vector<std::string> replies;

  private:
    // Declared after replies, so the list exists before the window can receive anything and is
    // still there while the window is destroyed. The handler holds this, so a panel must stay
    // where it was built.
    win::MessageWindow window_;
};

class RecordSocketTest : public crest::harness::UiTest {
  protected:
    // Connects a socket, sends a stop and pumps until `notices` receive
    // notices were handled, and a while longer for any that should not come.
    void Exchange(RecordServerFixture::Options options, MySocket& socket, int notices) {
        // The options have to be set before the start, as each exchange runs the server with its
        // own script of replies.
        server_.set_options(std::move(options));
        ASSERT_TRUE(server_.Start()) << server_.error();
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.Connect("127.0.0.1", server_.port(), 1000ms)) << socket.last_error();
        ASSERT_TRUE(socket.Send(EncodeRecordCommand(RecordStopText(kMac))));
        // The result is not checked here: a missing notice shows in the caller's comparison of
        // m_nCount. With zero notices expected the wait ends at once.
        crest::harness::WaitUntilUi([&] { return socket.m_nCount >= notices; }, 5s);
        // The condition is never true, so this pumps messages for the full 400 ms and gives a
        // surplus notice or reply the time to appear.
        crest::harness::WaitUntilUi([] { return false; }, 400ms);
    }

    RecordServerFixture server_;
    RecordPanel panel_;
};

TEST_F(RecordSocketTest, OnlyTheFirstReplyOfAConnectionReachesThePanel) {
    struct Case {
        const char* name;
        RecordServerFixture::Options options;
        std::vector<std::string> posted;
        int notices;
    };
    // One notice takes at most 1,023 bytes. The long reply is 4 + 1,496 = 1,500 bytes, so the
    // first notice posts "ok|1" and 1,019 dots, and the remaining 477 bytes come with the second,
    // which is counted but not posted.
    const std::string piece(1023, '.');
    // Each case lists the replies sent, the texts the panel should get and the number of notices.
    // Pieces are not put together again: "1|1" split after two bytes reaches the panel as "1|",
    // and the rest is dropped.
    const std::vector<Case> cases = {
        {"one reply", {.replies = {"1|1"}}, {"1|1"}, 1},
        {"a second reply", {.replies = {"1|1", "2|0"}}, {"1|1"}, 2},
        // GBK bytes of "录|1", zero-padded as the commands are.
        {"padded", {.replies = {"\xC2\xBC|1"}, .pad = true}, {"录|1"}, 1},
        {"in two pieces", {.replies = {"1|1"}, .split = 2}, {"1|"}, 2},
        {"1,500 bytes",
         {.replies = {"ok|1" + std::string(1496, '.')}},
         {"ok|1" + piece.substr(4)},
         2},
        {"silence", {}, {}, 0},
    };
    for (const Case& c : cases) {
        panel_.replies.clear();
        // The count of notices belongs to the socket, so each case needs a new one to have a first
        // reply again.
        MySocket socket;
        Exchange(c.options, socket, c.notices);
        EXPECT_EQ(panel_.replies, c.posted) << c.name;
        EXPECT_EQ(socket.m_nCount, c.notices) << c.name;
        // Stopped so that the next case can start the same fixture with other options.
        server_.Stop();
    }
}

TEST_F(RecordSocketTest, TheCommandArrivesWholeAndAClosingServerEndsTheNotices) {
    MySocket socket;
    Exchange({.replies = {"1|1"}, .close_after_reply = true}, socket, 1);
    const auto commands = server_.Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, RecordStopText(kMac));
    // The stop text has 36 characters: 17 for the address, 12 for "RecordServer", 4 for "stop" and
    // 3 bars. The other 37 of the 73 bytes are padding.
    EXPECT_EQ(commands[0].bytes, 73u);
    EXPECT_TRUE(commands[0].padded);
    EXPECT_EQ(panel_.replies, std::vector<std::string>{"1|1"});
    EXPECT_EQ(socket.m_nCount, 1) << "the close is no reply";
}

TEST_F(RecordSocketTest, ConnectsFailWithinTheirLimit) {
    MySocket refused;
    ASSERT_TRUE(refused.Create());
    EXPECT_FALSE(refused.Connect("127.0.0.1", crest::harness::FreeLoopbackPort(), 1000ms));
    MySocket named;
    ASSERT_TRUE(named.Create());
    EXPECT_FALSE(named.Connect("recorder.example", 9812, 1000ms)) << "names are not looked up";
    // A listener whose queue is full drops the handshake: the limit, not the
    // system's minutes, ends the wait.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one at bind, and getsockname reads it back
    // for the connects that follow.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    // A backlog of zero keeps the queue as short as the system allows, so a few waiting
    // connections fill it.
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::vector<int> waiting;
    // Nothing accepts these connections. The sockets do not block, so connect returns at once, and
    // they stay open until the end to keep the queue full.
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(waiting.back(), reinterpret_cast<sockaddr*>(&address), size);
    }
    MySocket silent;
    ASSERT_TRUE(silent.Create());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(silent.Connect("127.0.0.1", ntohs(address.sin_port), 300ms));
    // The limit is 300 ms; two seconds leave room for a slow machine and are still far below the
    // system's own timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    for (int fd : waiting) ::close(fd);
    ::close(listener);
}

// ---- the leftover recording ----

class LeftoverRecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        SetWebClientContext({false, kMac});
        // The flag outlives a single call, so each test sets it anew and starts as if a recording
        // had been left running.
        ASSERT_TRUE(SetRecordingFlag(true));
    }
    // The platform peer answers the question about the room, and the port given here is where the
    // recording server is tried.
    void Run(int record_port) {
        StopLeftoverRecording("127.0.0.1", std::to_string(g_peer->port()), kMac,
                              Quick(record_port));
    }
    static std::string Flag() { return IsRecordingFlagSet() ? "1" : "0"; }
    // Sets the room record the peer returns for this computer. The servers text goes into the
    // record as it is, so it can name several addresses with bars between them or none at all.
    void RoomWithServers(const std::string& servers) {
        ASSERT_TRUE(g_peer->SetAnswer(
            "GET",
            "/DeviceMgr/WebService/Mgr_Classroom_PC.asmx/WS_DVMX_Room_Detail_Electric_GetByMac",
            200,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RoomInfo><roomId>R101</roomId>"
            "<roomName>101</roomName><electricType>1</electricType><roomVersion>2</roomVersion>"
            "<recordServerIp>" +
                servers +
                "</recordServerIp><centralIp>127.0.0.1</centralIp>"
                "<centralPort>9600</centralPort></RoomInfo>"));
    }

    RecordServerFixture server_;
};

TEST_F(LeftoverRecordingTest, TheStopTextGoesOnceAndClearsTheFlag) {
    ASSERT_TRUE(server_.Start()) << server_.error();
    RoomWithServers("127.0.0.1|10.0.0.9");
    calltest::Logs().Clear();
    Run(server_.port());
    EXPECT_EQ(Flag(), "0");
    // The server reads on its own side, so the flag can be cleared before it has noted the
    // command. Waiting for the closed connection makes the checks below reliable and shows that
    // the helper closes its socket.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return server_.ClosedConnections() == 1; }, 5s));
    const auto commands = server_.Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "00-1A-2B-3C-4D-5E|RecordServer|stop|");
    // The raw bytes of the whole connection are counted, so 73 means one padded command and
    // nothing after it.
    EXPECT_EQ(server_.ConnectionBytes().at(0).size(), 73u);
    EXPECT_TRUE(commands[0].padded);
    EXPECT_EQ(calltest::Logs().Count("RECORD SEND STOP MESSAGE SUCCESS:00-1A-2B-3C-4D-5E|"
                                     "RecordServer|stop|",
                                     google::GLOG_INFO),
              1);
}

TEST_F(LeftoverRecordingTest, WithoutAServerTheFlagStays) {
    // No recording server in the room record.
    RoomWithServers("");
    // The room is found but names no server, so no stop can be sent, and the flag has to stay for
    // a later attempt.
    Run(crest::harness::FreeLoopbackPort());
    EXPECT_EQ(Flag(), "1");
    // A server that refuses the connection.
    RoomWithServers("127.0.0.1");
    // Now there is an address, but nobody listens on the port. A stop that was not delivered must
    // not clear the flag either.
    Run(crest::harness::FreeLoopbackPort());
    EXPECT_EQ(Flag(), "1");
    // No flag: not even the room is asked for.
    ASSERT_TRUE(SetRecordingFlag(false));
    // The runs above have already asked for the room. The reset comes after them, so that an empty
    // list of requests speaks for the last run alone.
    ASSERT_TRUE(g_peer->Reset());
    Run(crest::harness::FreeLoopbackPort());
    EXPECT_TRUE(g_peer->Requests().empty());
}

}  // namespace
}  // namespace lectern
