// Starts each server the harness offers and talks to it as a client would.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "harness/base64.h"
#include "harness/harness.h"

namespace crest::harness {
namespace {

// The peer runs once for the whole program, as a GoogleTest environment.
PlatformPeerFixture* const g_peer =
    static_cast<PlatformPeerFixture*>(::testing::AddGlobalTestEnvironment(new PlatformPeerFixture));

// Starts out as a failure: code reads as an error until a transfer has run, and status stays 0
// when no HTTP answer came, so neither can pass for a good reply.
struct CurlAnswer {
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    std::string body;
};

// libcurl write callback. One body may come in several pieces, so each is appended, with its
// length, which keeps zero bytes. Returning a count other than the one handed in would make curl
// abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// GET, or POST when `post_body` is given.
CurlAnswer Fetch(const std::string& url, const std::string* post_body = nullptr,
                 long timeout_ms = 10000) {
    CurlAnswer a;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The "*" turns proxies off for every host; otherwise an http_proxy in the environment could
    // divert these loopback requests away from the peer.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a.body);
    if (post_body) {
        // Setting the fields is what turns the request into a POST. curl keeps the pointer and
        // does not copy the bytes, so the caller's string must live until the transfer ends. The
        // explicit size on the next line lets a body hold zero bytes, where curl would otherwise
        // stop at the first.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post_body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post_body->size()));
    }
    a.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &a.status);
    curl_easy_cleanup(curl);
    return a;
}

// All tests of this suite share the one peer, so each begins by clearing its answers and its
// record. Without that, standing answers of an earlier test would still apply and the exact
// request counts below would depend on test order.
class PlatformPeerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(g_peer->Reset()) << g_peer->error(); }
};

TEST_F(PlatformPeerTest, ServesBuiltInAndSetAnswersAndRecordsRequests) {
    CurlAnswer health = Fetch(g_peer->Url("/health"));
    ASSERT_EQ(health.code, CURLE_OK);
    EXPECT_EQ(health.status, 200);
    EXPECT_NE(health.body.find("ok"), std::string::npos);

    PeerAnswer answer;
    answer.method = "POST";
    answer.path = "/api/login";
    answer.body = R"({"code":0})";
    ASSERT_TRUE(g_peer->SetAnswer(answer)) << g_peer->error();
    // "%D6%D0" is GBK for the character below: the record shows it as UTF-8.
    std::string body = "user=t1&pass=\x01\xff";
    // The body ends in the bytes 0x01 and 0xFF, which are not valid UTF-8, so the comparison of
    // r.body further down shows that the record keeps bodies byte for byte.
    CurlAnswer login = Fetch(g_peer->Url("/api/login?school=7&name=%D6%D0"), &body);
    ASSERT_EQ(login.code, CURLE_OK);
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.body, R"({"code":0})");

    auto requests = g_peer->RequestsTo("/api/login");
    ASSERT_EQ(requests.size(), 1u);
    const PeerRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.raw_query, "school=7&name=%D6%D0");
    EXPECT_EQ(r.query.at("school"), "7");
    EXPECT_EQ(r.query.at("name"), "中");
    // The same value before conversion: %D6%D0 decodes to these two GBK bytes, while query holds
    // the UTF-8 form.
    EXPECT_EQ(r.query_bytes.at("name"), "\xD6\xD0");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.headers.at("host"), "127.0.0.1:" + std::to_string(g_peer->port()));
    EXPECT_EQ(g_peer->Requests().size(), 2u);  // /health too
}

// Sets three answers for one path and checks which wins: the queued one first, then the one whose
// query matches, then the plain standing one.
TEST_F(PlatformPeerTest, QueuedAndQueryMatchedAnswersComeFirst) {
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/api/list", 200, "standing"));
    PeerAnswer by_query;
    by_query.path = "/api/list";
    by_query.query = "page=2";
    by_query.status = 404;
    by_query.body = "page two";
    ASSERT_TRUE(g_peer->SetAnswer(by_query));
    PeerAnswer once;
    once.path = "/api/list";
    once.status = 500;
    once.body = "{broken";
    once.times = 1;
    ASSERT_TRUE(g_peer->SetAnswer(once));

    // This request fits all three answers. The queued one is used although another matches the
    // query, and with times = 1 it is then spent.
    CurlAnswer first = Fetch(g_peer->Url("/api/list?page=2"));
    EXPECT_EQ(first.status, 500);
    EXPECT_EQ(first.body, "{broken");
    // The extra x=1 does not spoil the match, since the answer asks for at least page=2. The body
    // is compared too, because a path without an answer also gives 404, as the last check shows.
    CurlAnswer second = Fetch(g_peer->Url("/api/list?page=2&x=1"));
    EXPECT_EQ(second.status, 404);
    EXPECT_EQ(second.body, "page two");
    // page=3 fails the query match and the queue is empty, so the standing answer is what remains.
    CurlAnswer third = Fetch(g_peer->Url("/api/list?page=3"));
    EXPECT_EQ(third.status, 200);
    EXPECT_EQ(third.body, "standing");
    EXPECT_EQ(Fetch(g_peer->Url("/api/unknown")).status, 404);
}

TEST_F(PlatformPeerTest, DelayedAnswerMakesClientTimeOutAndBinaryBodySurvives) {
    PeerAnswer slow;
    slow.path = "/api/slow";
    // The wait is five times the 300 ms the client allows below, so the client gives up well
    // before the answer is due.
    slow.delay_ms = 1500;
    ASSERT_TRUE(g_peer->SetAnswer(slow));
    EXPECT_EQ(Fetch(g_peer->Url("/api/slow"), nullptr, 300).code, CURLE_OPERATION_TIMEDOUT);

    PeerAnswer binary;
    binary.path = "/file.bin";
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty: 4 bytes, then 5 for " GBK " with its spaces, then 2, makes 11.
    binary.body = std::string("\x00\xff\xfe\x80 GBK \xd6\xd0", 11);
    binary.content_type = "application/octet-stream";
    ASSERT_TRUE(g_peer->SetAnswer(binary));
    CurlAnswer got = Fetch(g_peer->Url("/file.bin"));
    EXPECT_EQ(got.body, binary.body);
}

// Uses a peer of its own, since stopping the shared one would break the other tests. The 503 set
// for /health replaces the built-in 200; seeing 200 again after the restart shows that set answers
// do not outlive the process.
TEST(PlatformPeerFixtureTest, RestartKeepsPortAndForgetsAnswers) {
    PlatformPeerFixture peer;
    ASSERT_TRUE(peer.Start()) << peer.error();
    int port = peer.port();
    ASSERT_TRUE(peer.SetAnswer("GET", "/health", 503, "down"));
    EXPECT_EQ(Fetch(peer.Url("/health")).status, 503);
    ASSERT_TRUE(peer.Restart()) << peer.error();
    EXPECT_EQ(peer.port(), port);
    EXPECT_EQ(Fetch(peer.Url("/health")).status, 200);
    peer.Stop();
    EXPECT_FALSE(PortAccepts(port));
}

TEST(PlatformPeerFixtureTest, LoadsFixtureFolderAndRecordsToFile) {
    TempDir dir("peerfix");
    // The first entry names no method and is fetched with GET; its body is a JSON value, served in
    // compact form without the space after the colon. The second takes its body from a file in the
    // same folder.
    ASSERT_TRUE(WriteFile(dir.File("answers.json"),
                          R"([{"path": "/api/school", "body": {"name": "一中"}},
                              {"method": "POST", "path": "/api/file", "body_file": "file.xml",
                               "content_type": "text/xml", "status": 201}])"));
    ASSERT_TRUE(WriteFile(dir.File("file.xml"), "<a/>"));
    PlatformPeerFixture::Options options;
    options.fixtures_dir = dir.path();
    options.record_file = dir.File("record.jsonl");
    PlatformPeerFixture peer(options);
    ASSERT_TRUE(peer.Start()) << peer.error();

    EXPECT_EQ(Fetch(peer.Url("/api/school")).body, R"({"name":"一中"})");
    std::string none;
    // Fetch chooses POST because the pointer is not null, whatever the string holds; the answer
    // for /api/file is set for POST.
    CurlAnswer file = Fetch(peer.Url("/api/file"), &none);
    EXPECT_EQ(file.status, 201);
    EXPECT_EQ(file.body, "<a/>");
    std::string record = ReadFile(options.record_file);
    // One line for each of the two requests made so far.
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 2) << record;
    EXPECT_NE(record.find("/api/file"), std::string::npos);

    // A control request that is not an answer is refused and changes nothing.
    std::string bad = R"({"path": "no-slash"})";
    EXPECT_EQ(Fetch(peer.Url("/__peer/answer"), &bad).status, 400);
    // Still the two fetches from above: the refused control request was not recorded either.
    EXPECT_EQ(peer.Requests().size(), 2u);
}

// --- FTP -----------------------------------------------------------------

struct Upload {
    // Borrowed, not owned: the string must outlive the transfer. offset counts the bytes already
    // handed out and never passes the string's size.
    const std::string* data;
    size_t offset = 0;
};

// libcurl read callback: copies as much as fits and moves the offset on. For the 12-byte "lesson
// plan\n" a large enough buffer takes all 12 at once; a further call would return 0, which curl
// takes as the end of the data.
size_t ReadUpload(char* buf, size_t size, size_t n, void* arg) {
    auto* up = static_cast<Upload*>(arg);
    size_t len = std::min(size * n, up->data->size() - up->offset);
    std::memcpy(buf, up->data->data() + up->offset, len);
    up->offset += len;
    return len;
}

// The two pointers choose the transfer: with upload it stores that string at the URL, with listing
// it collects the names in a folder. The result is curl's own code, so callers can tell a refused
// login from a failed connection.
CURLcode FtpCall(const FtpFixture& ftp, const std::string& url, const std::string* upload,
                 std::string* listing) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, ftp.user().c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, ftp.password().c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Lives on this stack frame, which is enough because the transfer runs to its end before the
    // function returns. Without an upload its data pointer is null, and the read callback is not
    // installed.
    Upload up{upload};
    if (upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &up);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->size()));
        // Lets an upload to Teacher/plan.txt create the Teacher folder on the server when it is
        // not there yet.
        curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, CURLFTP_CREATE_DIR);
    }
    std::string sink;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    // Collect casts this pointer to a string, so it must never be null; sink takes the output when
    // the caller wants none.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, listing ? listing : &sink);
    if (listing) curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return rc;
}

TEST(FtpFixtureTest, UploadsAndLists) {
    FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    std::string content = "lesson plan\n";
    ASSERT_EQ(FtpCall(ftp, ftp.Url("Teacher/plan.txt"), &content, nullptr), CURLE_OK)
        << ftp.StderrLog();
    EXPECT_EQ(ReadFile(ftp.root() + "/Teacher/plan.txt"), content);

    std::string listing;
    ASSERT_EQ(FtpCall(ftp, ftp.Url("Teacher/"), nullptr, &listing), CURLE_OK);
    EXPECT_NE(listing.find("plan.txt"), std::string::npos) << listing;

    std::string none;
    // Built by hand because FtpCall logs in with the fixture's right password. Expecting the login
    // error in particular keeps a server that is merely down from passing this check.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, ftp.Url().c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, ftp.user().c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "not-the-password");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &none);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_LOGIN_DENIED);
    curl_easy_cleanup(curl);
}

// --- MQTT ----------------------------------------------------------------

std::vector<std::string> BrokerArgs(const MosquittoFixture& broker, const std::string& tool,
                                    const std::string& password) {
    // Publisher and subscriber share these arguments, the topic included, so the two meet on one
    // topic. The password is a parameter so that a test can also try a wrong one.
    return {tool,
            "-h",
            broker.host(),
            "-p",
            std::to_string(broker.port()),
            "-u",
            broker.user(),
            "-P",
            password,
            "-t",
            "class/1/notice"};
}

// Publishes one retained message, then reads it back as a subscriber.
std::string PublishAndReceive(MosquittoFixture& broker, const std::string& message) {
    auto pub = BrokerArgs(broker, "mosquitto_pub", broker.password());
    // The message is retained (-r) because the publisher has finished before the subscriber
    // connects; the broker would not deliver an ordinary message to such a latecomer.
    pub.insert(pub.end(), {"-r", "-m", message});
    CommandResult r = RunCommand(pub, std::chrono::seconds(15));
    if (r.exit_code != 0) return "mosquitto_pub failed: " + r.output;
    auto sub = BrokerArgs(broker, "mosquitto_sub", broker.password());
    // The subscriber leaves after one message, or after 15 seconds without one. RunCommand's limit
    // of 20 seconds is longer, so the tool normally ends by itself.
    sub.insert(sub.end(), {"-C", "1", "-W", "15"});
    return RunCommand(sub, std::chrono::seconds(20)).output;
}

TEST(MosquittoFixtureTest, PublishesToSubscriberAndSurvivesRestart) {
    MosquittoFixture broker;
    ASSERT_TRUE(broker.Start()) << broker.error();
    std::string got = PublishAndReceive(broker, "hello class");
    EXPECT_NE(got.find("hello class"), std::string::npos) << got << broker.StderrLog();

    auto denied = BrokerArgs(broker, "mosquitto_pub", "wrong");
    denied.insert(denied.end(), {"-m", "x"});
    EXPECT_NE(RunCommand(denied, std::chrono::seconds(15)).exit_code, 0);

    int port = broker.port();
    ASSERT_TRUE(broker.Restart()) << broker.error();
    EXPECT_EQ(broker.port(), port);
    // A new text, so that a retained "hello class" from before the restart could not satisfy the
    // check.
    got = PublishAndReceive(broker, "after restart");
    EXPECT_NE(got.find("after restart"), std::string::npos) << got << broker.StderrLog();
    EXPECT_NE(broker.StderrLog().find("mosquitto version"), std::string::npos);
}

// --- XMPP ----------------------------------------------------------------

// Reads from `fd` until `needle` (or a failure or close) appears; returns all read.
std::string ReadUntil(int fd, const std::string& needle, const std::string& fail) {
    // Each round searches everything read so far, so a needle split over two reads is still found.
    // The text returned may run past the needle, and it is also returned when the wait fails, so
    // callers must look at what it holds.
    std::string got;
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (got.find(needle) == std::string::npos && got.find(fail) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero means that the server closed the connection; a negative value is an error or the
        // socket's receive time-out.
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

// A plain-text client login with SASL PLAIN; true on <success/>. With
// `disco_to`, it then binds a resource and asks that address for its
// disco#info, appending the answer to `transcript`.
bool XmppLogin(const ProsodyFixture& server, const std::string& user, const std::string& password,
               std::string& transcript, const std::string& disco_to = "") {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Bounds each recv to 5 seconds. ReadUntil checks its 15-second deadline between reads, so
    // with a silent server and no receive time-out it would block for good.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    auto say = [fd](const std::string& xml) { ::send(fd, xml.data(), xml.size(), 0); };
    std::string open = "<?xml version='1.0'?><stream:stream to='" + server.domain() +
                       "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'"
                       " version='1.0'>";
    say(open);
    // Assigned, not appended: each login that connects starts the transcript afresh. After a
    // failed connect it still holds the caller's earlier text.
    transcript = ReadUntil(fd, "</stream:features>", "</stream:stream>");
    say("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" +
        Base64Encode(std::string("\0", 1) + user + std::string("\0", 1) + password) + "</auth>");
    std::string answer = ReadUntil(fd, "success", "failure");
    transcript += answer;
    bool ok = answer.find("<success") != std::string::npos;
    if (ok && !disco_to.empty()) {
        // XMPP requires a new stream after a successful login, and the server then offers a new
        // set of features, resource binding among them.
        say(open);
        transcript += ReadUntil(fd, "</stream:features>", "</stream:stream>");
        say("<iq type='set' id='b1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>");
        // The bind answer is read to its end before the next request, so that the following wait
        // for "</iq>" meets the disco answer and not this one.
        transcript += ReadUntil(fd, "</iq>", "</stream:stream>");
        say("<iq type='get' id='d1' to='" + disco_to +
            "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>");
        transcript += ReadUntil(fd, "</iq>", "</stream:stream>");
    }
    ::close(fd);
    return ok;
}

// Adds one account before the server starts and one while it runs, and logs in with both; the
// wrong password in between shows that logins are really checked.
TEST(ProsodyFixtureTest, AccountLogsInWithPlainAuth) {
    ProsodyFixture xmpp;
    ASSERT_TRUE(xmpp.AddAccount("teacher1", "s3cret")) << xmpp.error();
    ASSERT_TRUE(xmpp.Start()) << xmpp.error();
    std::string transcript;
    EXPECT_TRUE(XmppLogin(xmpp, "teacher1", "s3cret", transcript)) << transcript;
    EXPECT_FALSE(XmppLogin(xmpp, "teacher1", "wrong", transcript)) << transcript;
    ASSERT_TRUE(xmpp.AddAccount("student1", "pw2")) << xmpp.error();  // while running
    EXPECT_TRUE(XmppLogin(xmpp, "student1", "pw2", transcript, xmpp.muc_domain())) << transcript;
    // The chat-room service answers as a conference component.
    EXPECT_NE(transcript.find("category='conference'"), std::string::npos) << transcript;
}

// --- helpers -------------------------------------------------------------

TEST(HarnessHelpersTest, RunCommandAndPorts) {
    CommandResult ok = RunCommand({"sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(ok.exit_code, 3);
    EXPECT_NE(ok.output.find("out"), std::string::npos);
    EXPECT_NE(ok.output.find("err"), std::string::npos);
    // The command would run 10 seconds but may take 200 ms, so it has to be killed and reported as
    // timed out.
    CommandResult slow = RunCommand({"sleep", "10"}, std::chrono::milliseconds(200));
    EXPECT_TRUE(slow.timed_out);

    int a = FreeLoopbackPort();
    int b = FreeLoopbackPort();
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(PortAccepts(a));
    int range = FreeLoopbackPortRange(5);
    EXPECT_GT(range, 0);
}

}  // namespace
}  // namespace crest::harness
