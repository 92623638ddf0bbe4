// Platform calls against bad answers: an error page is no data however
// well-formed its body; an endless answer ends the call at the size cap and
// a trickling one at the overall limit; running out of memory is a failed
// call, never an exception.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "harness/bad_http_server.h"
#include "harness/memory_limit.h"
#include "platform_test_support.h"
#include "webservices/basic_server.h"
#include "webservices/web_client_context.h"
#include "webservices/web_server.h"

namespace {

using crest::harness::BadHttpServer;
using namespace std::chrono_literals;
namespace ws = lectern::WebServer;

const std::string kDiscovery = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";

// Shorter limits for one test, the suite's own after it.
class AnswerLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(webtest::Peer().Reset()) << webtest::Peer().error(); }
    void TearDown() override { lectern::SetWebHttpSettings(saved_); }
    void Limit(std::chrono::milliseconds total, std::size_t max_bytes) {
        crest::http::HttpServiceSettings settings = saved_;
        settings.total_timeout = total;
        settings.max_answer_bytes = max_bytes;
        lectern::SetWebHttpSettings(settings);
    }
    static bool Discover(int port) {
        std::string address = "old", service = "old";
        const bool ok = lectern::GetSubSystemServerInfo("127.0.0.1", std::to_string(port), "D00",
                                                        "", address, service);
        return ok || address != "old" || service != "old";
    }
    static bool SystemTime(int port) {
        std::string time = "old";
        const bool ok =
            ws::GetServerSystemTime("http://127.0.0.1:" + std::to_string(port) + "/", time);
        return ok || time != "old";
    }

    crest::http::HttpServiceSettings saved_ = lectern::GetWebHttpSettings();
};

TEST_F(AnswerLimitsTest, AnErrorPageIsNoDataHoweverWellFormed) {
    ASSERT_TRUE(webtest::Peer().SetAnswer(
        "GET", kDiscovery, 500,
        "<ArrayOfString><string>D00</string><string>x</string><string>http://h/</string>"
        "<string>http://h/base/</string></ArrayOfString>"));
    ASSERT_TRUE(webtest::Peer().SetAnswer("GET", "/Orbhall/WebApi/Common.ashx", 500,
                                          R"({"error":"0","data":"2024-03-01 10:00:00"})"));
    EXPECT_FALSE(Discover(webtest::Peer().port()));
    EXPECT_FALSE(SystemTime(webtest::Peer().port()));
}

TEST_F(AnswerLimitsTest, EndlessAndTricklingAnswersEndTheCall) {
    Limit(500ms, 1u << 20);
    for (const auto mode : {BadHttpServer::Mode::kEndless, BadHttpServer::Mode::kTrickle}) {
        BadHttpServer server(mode);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Discover(server.port()));
        EXPECT_FALSE(SystemTime(server.port()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_LE(server.sent(), 16u << 20) << "the call stopped reading";
    }
}

TEST_F(AnswerLimitsTest, RunningOutOfMemoryIsAFailedCall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a memory limit";
#endif
    Limit(60s, std::numeric_limits<std::size_t>::max() / 2);
    BadHttpServer endless(BadHttpServer::Mode::kEndless);
    const int result = crest::harness::RunUnderMemoryLimit(
        256u << 20, [&] { return Discover(endless.port()) ? 3 : 0; });
    EXPECT_EQ(result, 0) << "128 + n: ended by signal n";
}

}  // namespace
