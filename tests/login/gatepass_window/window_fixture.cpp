#include "window_fixture.h"

#include "gatepass/service_codec.h"
#include "platform/net/adapters.h"

namespace gatepass_window_test {

crest::harness::PlatformPeerFixture& Peer() {
    // Held by pointer because googletest takes ownership of a registered environment and deletes
    // it itself.
    static auto* peer = [] {
        auto* fixture = new crest::harness::PlatformPeerFixture;
        ::testing::AddGlobalTestEnvironment(fixture);
        return fixture;
    }();
    return *peer;
}

// Registered before main runs, so the peer starts with the test program.
[[maybe_unused]] static crest::harness::PlatformPeerFixture& g_peer = Peer();

gatepass::TextSize FixedMeasure(const std::string&, const std::string& text) {
    int points = 0;
    // Counts the bytes that are not UTF-8 continuation bytes: "登录" is six bytes but two
    // characters, so it measures 20 wide.
    for (unsigned char c : text) points += (c & 0xC0) != 0x80;
    return {10 * points, 16};
}

std::vector<std::string> RecordingView::Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
}

gatepass::AccountLoginResult StubHost::LoginWithAccount(const std::string& account,
                                                        const std::string& digest, bool remember) {
    logins.push_back(account + "|" + digest + "|" + (remember ? "1" : "0"));
    // Only a logged-in answer touches the state; for other outcomes the call is recorded and the
    // state stays as it was.
    if (answer.outcome == gatepass::AccountLoginOutcome::kLoggedIn) state_.SetLoginSucceeded(true);
    return answer;
}

void SessionTest::SetUp() {
    ASSERT_TRUE(Peer().Reset()) << Peer().error();
    static int serial = 0;
    crest::net::Adapter adapter;
    adapter.name = "eth0";
    // The static counter gives successive tests different MAC addresses, ending in 01, 02 and so
    // on; the cast to one byte makes them repeat after 256 tests.
    adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x5D, static_cast<std::uint8_t>(++serial)};
    adapter.addresses = {{"10.0.0.7", "255.255.255.0"}};
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});

    gatepass::SessionOptions options;
    options.login_info = gatepass::LoginInfoFile(dir_.File("LoginInfo.dat"), dir_.File("key"));
    options.component_folder = dir_.path();
    options.wall_clock =
        std::make_shared<crest::log::FixedClock>(crest::log::LocalTime{2024, 3, 9, 10, 6, 30, 0});
    session_ = std::make_unique<gatepass::LoginSession>(std::move(options));
    std::string address = Peer().BaseUrl() + "/";
    ASSERT_TRUE(session_->InitDLL(&address, "D00", "Aulora教学系统登录"));
}

void SessionTest::TearDown() {
    session_.reset();
    crest::net::SetAdapterTableForTesting(std::nullopt);
}

void SessionTest::Answer(const std::string& method, const std::string& body) {
    crest::harness::PeerAnswer answer;
    answer.path = kServicePath;
    answer.query = "method=" + method;
    answer.body = body;
    answer.content_type = "text/plain; charset=utf-8";
    ASSERT_TRUE(Peer().SetAnswer(answer)) << Peer().error();
}

std::vector<crest::harness::PeerRequest> SessionTest::Calls(const std::string& method) {
    std::vector<crest::harness::PeerRequest> calls;
    for (auto& request : Peer().RequestsTo(kServicePath)) {
        auto found = request.query.find("method");
        if (found != request.query.end() && found->second == method) calls.push_back(request);
    }
    return calls;
}

std::vector<std::string> SessionTest::LastLoginParams() {
    auto calls = Calls("Login");
    if (calls.empty()) return {};
    std::string raw = calls.back().raw_query;
    std::size_t at = raw.find("params=");
    if (at == std::string::npos) return {};
    raw = raw.substr(at + 7);
    // Without a further "&", find gives npos and the whole rest is kept.
    raw = raw.substr(0, raw.find('&'));
    std::vector<std::string> out;
    // Splits while the text is still encoded, at both "%7C" and a bare "|", and decodes the pieces
    // afterwards. A piece that cannot be decoded shows up as "?", so the positions of the others
    // hold.
    for (const std::string& piece : gatepass::SplitText(raw, "%7C")) {
        for (const std::string& p : gatepass::SplitText(piece, "|"))
            out.push_back(gatepass::DecodeComponent(p).value_or("?"));
    }
    return out;
}

}  // namespace gatepass_window_test
