/*
 * Drives CHttpService against a local peer with prepared answers and against servers that
 * misbehave. A call hands back a result code and fills the caller's body, which ends up empty on
 * failure or time-out; the HTTP status is read separately from last_status. Failed transfers may
 * also leave a line in the operation log, which the fixture places in a temporary folder under a
 * fixed clock so that its text can be compared. The settings decide the time-outs, the size cap
 * and whether such a line is written.
 */
#include "common/http/http_service.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/log/daily_log_kinds.h"
#include "harness/bad_http_server.h"
#include "harness/harness.h"

namespace {

using crest::harness::PeerAnswer;
using crest::http::CHttpService;
using crest::http::HttpServiceSettings;

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// owns the fixture from then on; this pointer just borrows it.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

class HttpServiceTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a peer
    // that failed to reset.
    void SetUp() override { ASSERT_TRUE(g_peer->Reset()) << g_peer->error(); }

    // A client whose operation log lies in this test's folder, on a fixed date.
    HttpServiceSettings Settings() {
        HttpServiceSettings settings = HttpServiceSettings::Default();
        settings.operation_log = log_;
        // Short, so that the slow-answer test ends quickly; tests that need another limit override
        // it.
        settings.receive_timeout = std::chrono::milliseconds(300);
        return settings;
    }
    std::string OperationLogText() const { return crest::harness::ReadFile(log_->CurrentFile()); }

    // The order of these members matters: log_ is built from dir_ and clock_, so both must be
    // declared before it.
    crest::harness::TempDir dir_;
    std::shared_ptr<crest::log::FixedClock> clock_ =
        std::make_shared<crest::log::FixedClock>(crest::log::LocalTime{2024, 3, 3, 10, 0, 0, 0});
    std::shared_ptr<const crest::log::DailyLog> log_ = std::make_shared<crest::log::DailyLog>(
        crest::log::OperationLogOptions(dir_.path()), clock_);
};

TEST_F(HttpServiceTest, GetsTheAnswerWithTheAgentAndHeaders) {
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/Base/WS/Service_Basic.asmx/Get", 200, "<r>ok</r>"));
    CHttpService service(Settings());
    std::string body = "stale";
    EXPECT_EQ(service.SendGetRequest(g_peer->Url("/Base/WS/Service_Basic.asmx/Get?a=1"), body),
              crest::http::kHttpOk);
    EXPECT_EQ(body, "<r>ok</r>");
    const auto requests = g_peer->RequestsTo("/Base/WS/Service_Basic.asmx/Get");
    ASSERT_EQ(requests.size(), 1u);
    const auto& headers = requests[0].headers;
    EXPECT_EQ(headers.at("user-agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)");
    EXPECT_EQ(headers.at("accept"), "*, */*");
    EXPECT_EQ(headers.at("accept-language"), "zh-cn");
    EXPECT_EQ(headers.at("content-type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[0].query.at("a"), "1");
}

TEST_F(HttpServiceTest, GetResponseDecodesTheAnswer) {
    struct Case {
        std::string sent;
        std::string decoded;
    };
    // The plus becomes a space while %2B stays a plus, so both must be decoded in one pass or the
    // plus first. The UTF-8 bytes E4 B8 AD then come back as D6 D0, the same character in GBK,
    // whether they were sent escaped or raw.
    for (const Case& c : {Case{"a+b%2Bc", "a b+c"}, Case{"%E4%B8%AD", "\xD6\xD0"},
                          Case{"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"}}) {
        ASSERT_TRUE(g_peer->SetAnswer("GET", "/codec", 200, c.sent));
        CHttpService service(Settings());
        std::string body;
        EXPECT_EQ(service.GetResponse(g_peer->Url("/codec"), body), crest::http::kHttpOk);
        EXPECT_EQ(body, c.decoded) << c.sent;
    }
}

TEST_F(HttpServiceTest, ErrorPagesComeBackWithCodeZero) {
    for (int status : {404, 500}) {
        ASSERT_TRUE(g_peer->SetAnswer("GET", "/broken", status,
                                      "<h1>page " + std::to_string(status) + "</h1>"));
        CHttpService service(Settings());
        std::string body;
        // An error page counts as a completed transfer, so callers must ask last_status to tell a
        // 404 from a 200. It is not recorded in the log either.
        EXPECT_EQ(service.GetResponse(g_peer->Url("/broken"), body), crest::http::kHttpOk);
        EXPECT_EQ(body, "<h1>page " + std::to_string(status) + "</h1>");
        EXPECT_EQ(service.last_status(), status) << "for callers that parse the answer";
    }
    EXPECT_FALSE(std::filesystem::exists(log_->CurrentFile()));
}

TEST_F(HttpServiceTest, RefusedConnectionFailsAndIsRecorded) {
    const int port = crest::harness::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    CHttpService service(Settings());
    std::string body = "stale";
    const std::string url =
        "http://127.0.0.1:" + std::to_string(port) + "/api/x?token=SECRET1&id=2";
    EXPECT_EQ(service.GetResponse(url, body), crest::http::kHttpFailed);
    EXPECT_EQ(body, "");
    const std::string log = OperationLogText();
    // rfind from position 0 can match at the very start alone, so this checks the beginning of the
    // log.
    EXPECT_EQ(log.rfind("2024-03-03 10:00:00.000(OPS): dwError = ", 0), 0u) << log;
    // The token's value is masked before the address is logged, while the harmless id stays
    // readable.
    EXPECT_NE(log.find("token=***&id=2"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET1"), std::string::npos) << log;
}

TEST_F(HttpServiceTest, SlowAnswerTimesOut) {
    PeerAnswer slow;
    slow.path = "/slow";
    slow.body = "late";
    // Far beyond the 300 ms receive limit from Settings, so a time-out is certain to come before
    // the answer.
    slow.delay_ms = 2500;
    ASSERT_TRUE(g_peer->SetAnswer(slow));
    CHttpService service(Settings());
    std::string body = "stale";
    EXPECT_EQ(service.GetResponse(g_peer->Url("/slow"), body), crest::http::kHttpTimeout);
    EXPECT_EQ(body, "");
    EXPECT_NE(OperationLogText().find("(OPS): dwError = "), std::string::npos);
}

TEST_F(HttpServiceTest, DefaultTimeoutsWaitForASecondLongAnswer) {
    // The shipped time-outs are 5 seconds, not 5 milliseconds.
    PeerAnswer slow;
    slow.path = "/second";
    slow.body = "fine";
    slow.delay_ms = 1000;
    ASSERT_TRUE(g_peer->SetAnswer(slow));
    HttpServiceSettings settings = Settings();
    // Puts the default back in place of the fixture's 300 ms, which would end this call before the
    // one-second answer.
    settings.receive_timeout = HttpServiceSettings::Default().receive_timeout;
    EXPECT_EQ(settings.connect_timeout, std::chrono::seconds(5));
    EXPECT_EQ(settings.send_timeout, std::chrono::seconds(5));
    EXPECT_EQ(settings.receive_timeout, std::chrono::seconds(5));
    CHttpService service(settings);
    std::string body;
    EXPECT_EQ(service.GetResponse(g_peer->Url("/second"), body), crest::http::kHttpOk);
    EXPECT_EQ(body, "fine");
}

TEST_F(HttpServiceTest, OtherSchemesFailAtOnceWithoutARecord) {
    CHttpService service(Settings());
    std::string body = "stale";
    EXPECT_EQ(service.GetResponse("ftp://127.0.0.1/a.txt", body), crest::http::kHttpFailed);
    EXPECT_EQ(body, "");
    // Unlike the refused connection, an unsupported scheme leaves no line in the log.
    EXPECT_FALSE(std::filesystem::exists(log_->CurrentFile()));
}

TEST_F(HttpServiceTest, PlainBuildWritesNoRecord) {
    HttpServiceSettings settings = HttpServiceSettings::Plain();
    // A log is supplied on purpose: the missing record then comes from the Plain settings and not
    // from having nowhere to write.
    settings.operation_log = log_;
    CHttpService service(settings);
    std::string body;
    const int port = crest::harness::FreeLoopbackPort();
    EXPECT_EQ(service.GetResponse("http://127.0.0.1:" + std::to_string(port) + "/", body),
              crest::http::kHttpFailed);
    EXPECT_FALSE(std::filesystem::exists(log_->CurrentFile()));
}

// Both builds, time-outs or not, end an answer that never ends at the size
// cap and one that trickles at the overall limit.
TEST_F(HttpServiceTest, EndlessAndTricklingAnswersEndInEveryBuild) {
    using crest::harness::BadHttpServer;
    for (HttpServiceSettings settings : {Settings(), HttpServiceSettings::Plain()}) {
        settings.operation_log = log_;
        settings.receive_timeout = std::chrono::milliseconds(1000);
        // Below the 1000 ms receive limit, so the trickling answer runs into the overall limit
        // first.
        settings.total_timeout = std::chrono::milliseconds(400);
        settings.max_answer_bytes = 1u << 20;
        BadHttpServer endless(BadHttpServer::Mode::kEndless);
        BadHttpServer trickle(BadHttpServer::Mode::kTrickle);
        CHttpService service(settings);
        std::string body = "stale";
        // The two limits have different results: passing the 1 MiB cap is a failure, running past
        // 400 ms is a time-out. The endless server must therefore deliver 1 MiB within 400 ms for
        // this line to hold.
        EXPECT_EQ(service.GetResponse(endless.Url("/x"), body), crest::http::kHttpFailed);
        EXPECT_EQ(body, "");
        EXPECT_EQ(service.GetResponse(trickle.Url("/x"), body), crest::http::kHttpTimeout);
        EXPECT_EQ(body, "");
    }
}

}  // namespace
