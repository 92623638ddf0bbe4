#include "webservices/curl_request.h"

#include <gtest/gtest.h>

#include "harness/harness.h"

namespace {

using crest::harness::PeerAnswer;

auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

class CurlRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        lectern::SetCurlRequestTimeouts({});
    }
};

TEST_F(CurlRequestTest, DefaultTimeoutsAreThreeSeconds) {
    const auto timeouts = lectern::GetCurlRequestTimeouts();
    EXPECT_EQ(timeouts.connect, std::chrono::seconds(3));
    EXPECT_EQ(timeouts.total, std::chrono::seconds(3));
}

TEST_F(CurlRequestTest, EachFunctionSendsItsRequestAndDecodesTheAnswer) {
    ASSERT_TRUE(g_peer->SetAnswer("*", "/api/x", 200, "a%20b+c%2B"));
    std::string answer;
    ASSERT_TRUE(lectern::HttpGet(g_peer->Url("/api/x?q=1"), answer));
    EXPECT_EQ(answer, "a b+c+");
    ASSERT_TRUE(lectern::HttpGetWithHeader(g_peer->Url("/api/x"), "Authorization: T1", answer));
    ASSERT_TRUE(lectern::HttpPost(g_peer->Url("/api/x"), R"({"a":"中"})", answer));
    ASSERT_TRUE(lectern::BigDataPostMsg(g_peer->Url("/api/x"), R"({"eventType":1})", answer));

    const auto requests = g_peer->RequestsTo("/api/x");
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) EXPECT_EQ(r.headers.at("cache-control"), "no-cache");
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].headers.count("content-type"), 0u);
    EXPECT_EQ(requests[1].headers.at("authorization"), "T1");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[2].body, R"({"a":"中"})");
    EXPECT_EQ(requests[3].body, R"({"eventType":1})");
}

TEST_F(CurlRequestTest, EmptyAnswerWithStatus200IsASuccess) {
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/api/empty", 200, ""));
    std::string answer = "old";
    EXPECT_TRUE(lectern::HttpGet(g_peer->Url("/api/empty"), answer));
    EXPECT_EQ(answer, "");
}

TEST_F(CurlRequestTest, ErrorStatusLeavesTheAnswerAsItWas) {
    for (int status : {404, 500, 201}) {
        ASSERT_TRUE(g_peer->SetAnswer("*", "/api/err", status, "error page"));
        std::string answer = "old";
        EXPECT_FALSE(lectern::HttpGet(g_peer->Url("/api/err"), answer)) << status;
        EXPECT_FALSE(lectern::HttpPost(g_peer->Url("/api/err"), "{}", answer)) << status;
        EXPECT_FALSE(lectern::BigDataPostMsg(g_peer->Url("/api/err"), "{}", answer)) << status;
        EXPECT_EQ(answer, "old") << status;
    }
}

TEST_F(CurlRequestTest, RefusedConnectionFails) {
    std::string answer = "old";
    const int port = crest::harness::FreeLoopbackPort();
    EXPECT_FALSE(lectern::HttpGet("http://127.0.0.1:" + std::to_string(port) + "/api", answer));
    EXPECT_EQ(answer, "old");
}

TEST_F(CurlRequestTest, SlowAnswerFailsAfterTheTotalTimeout) {
    lectern::SetCurlRequestTimeouts(
        {std::chrono::milliseconds(3000), std::chrono::milliseconds(300)});
    PeerAnswer slow;
    slow.method = "*";
    slow.path = "/api/slow";
    slow.body = "late";
    slow.delay_ms = 1500;
    ASSERT_TRUE(g_peer->SetAnswer(slow));
    std::string answer = "old";
    EXPECT_FALSE(lectern::HttpGet(g_peer->Url("/api/slow"), answer));
    EXPECT_FALSE(lectern::HttpPost(g_peer->Url("/api/slow"), "{}", answer));
    EXPECT_EQ(answer, "old");
}

TEST_F(CurlRequestTest, ShippedTimeoutLetsAnAnswerWithinThreeSecondsThrough) {
    PeerAnswer slow;
    slow.path = "/api/second";
    slow.body = "ok";
    slow.delay_ms = 1000;
    ASSERT_TRUE(g_peer->SetAnswer(slow));
    std::string answer;
    EXPECT_TRUE(lectern::HttpGet(g_peer->Url("/api/second"), answer));
    EXPECT_EQ(answer, "ok");
}

}  // namespace
