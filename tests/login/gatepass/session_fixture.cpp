/*
 * Builds the surroundings of a session test: one peer shared by the whole test program, a fake
 * adapter table, and a LoginSession whose files lie in the test's own folder. SetUp resets the
 * peer before it creates the session, so requests and answers of earlier tests do not carry over.
 * During a test, Answer fixes what the peer replies to one method and Calls lists what the session
 * sent to it.
 */
#include "session_fixture.h"

#include "gatepass/md5_helper.h"
#include "gatepass/service_codec.h"

namespace gatepass_test {

crest::harness::PlatformPeerFixture& Peer() {
    // GoogleTest takes ownership of a registered environment and deletes it, so the fixture is
    // made with new and must not be deleted here.
    static auto* peer = [] {
        auto* fixture = new crest::harness::PlatformPeerFixture;
        ::testing::AddGlobalTestEnvironment(fixture);
        return fixture;
    }();
    return *peer;
}

// Registered before main runs, so the peer starts with the test program.
[[maybe_unused]] static crest::harness::PlatformPeerFixture& g_peer = Peer();

std::string UserPayload(std::size_t count) {
    const std::string values[] = {"T01",
                                  "王老师",
                                  "男",
                                  "g7",
                                  "初中>七年级",
                                  "tg1/tg2",
                                  "语文组/备课组",
                                  "1",
                                  "100000",
                                  "http://p/1.png",
                                  "2024-03-01 08:00:00",
                                  "10.0.0.9",
                                  "wang",
                                  "签名",
                                  "s001",
                                  "2024-03-01",
                                  "c01",
                                  "语文",
                                  "info"};
    std::string payload;
    // Each value is encoded before the commas are added, so the separators stay bare. A count of
    // 18 drops "info"; a count above 19 still gives 19 values.
    for (std::size_t i = 0; i < count && i < 19; ++i)
        payload += (i == 0 ? "" : ",") + gatepass::EncodeComponent(values[i]).value();
    return payload;
}

void SessionTest::SetUp() {
    ASSERT_TRUE(Peer().Reset()) << Peer().error();
    // A MAC of its own per test, so tokens the peer handed out earlier stay out.
    static int serial = 0;
    // The cast wraps after 255, so the 257th set-up in one run gets the first MAC again.
    std::uint8_t last = static_cast<std::uint8_t>(++serial);
    crest::net::Adapter adapter;
    adapter.name = "eth0";
    adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    adapter.addresses = {{"10.0.0.5", "255.255.255.0"}};
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});
    mac_ = crest::net::MacText(adapter.mac);

    gatepass::SessionOptions options;
    options.login_info = gatepass::LoginInfoFile(dir_.File("LoginInfo.dat"), dir_.File("key"));
    options.component_folder = dir_.path();
    options.wall_clock = wall_;
    options.launcher = &launcher_;
    session_ = std::make_unique<gatepass::LoginSession>(std::move(options));
}

void SessionTest::TearDown() {
    // The session goes first, while the fake adapter table is still in place.
    session_.reset();
    crest::net::SetAdapterTableForTesting(std::nullopt);
}

bool SessionTest::Init() {
    // InitDLL writes the trimmed address back through the pointer, so it needs a string it may
    // change.
    std::string address = Peer().BaseUrl() + "/";
    return session_->InitDLL(&address, "D00", "title");
}

void SessionTest::Answer(const std::string& method, const std::string& body, int times) {
    crest::harness::PeerAnswer answer;
    answer.path = kServicePath;
    answer.query = "method=" + method;
    answer.body = body;
    answer.content_type = "text/plain; charset=utf-8";
    answer.times = times;
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(Peer().SetAnswer(answer)) << Peer().error();
}

std::vector<crest::harness::PeerRequest> SessionTest::Calls(const std::string& method) {
    std::vector<crest::harness::PeerRequest> calls;
    for (auto& request : Peer().RequestsTo(kServicePath)) {
        auto found = request.query.find("method");
        if (found != request.query.end() && found->second == method) calls.push_back(request);
        // An empty method name selects requests without a method parameter, such as the probe
        // InitDLL sends.
        if (method.empty() && found == request.query.end()) calls.push_back(request);
    }
    return calls;
}

bool SessionTest::LoginAsTeacher(bool remember) {
    // The script stays in launcher_ after this function returns, so remember is captured by value.
    launcher_.script = [remember](gatepass::LoginWindowHost& host, std::string*) {
        host.LoginWithAccount("teacher01", host.PasswordDigest("123456"), remember);
        return true;
    };
    std::optional<bool> ok = session_->DoLogin(1, "", nullptr);
    // A window that could not be shown counts as not logged in here.
    return ok.value_or(false);
}

}  // namespace gatepass_test
