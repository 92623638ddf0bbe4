// The bounds of every HTTP answer: a size cap, an overall time limit, bodies
// streamed to a sink, and no exception out of HttpPerform, even when memory
// runs out.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "harness/bad_http_server.h"
#include "harness/memory_limit.h"
#include "harness/platform_peer_fixture.h"

namespace {

using crest::harness::BadHttpServer;
using crest::net::HttpError;
using crest::net::HttpPerform;
using crest::net::HttpRequest;
using namespace std::chrono_literals;

auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

HttpRequest Request(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.max_body_bytes = 1u << 20;
    request.timeouts.total = 500ms;
    return request;
}

TEST(HttpPerform, EndlessAnswersStopAtTheCapAndTricklingOnesAtTheOverallLimit) {
    struct Case {
        const char* what;
        BadHttpServer::Mode mode;
        HttpError error;
        const char* message;
    } cases[] = {
        {"endless", BadHttpServer::Mode::kEndless, HttpError::kTooLarge, "longer than 1048576"},
        {"announced too long", BadHttpServer::Mode::kHugeSize, HttpError::kTooLarge, ""},
        // A byte every 50 ms never trips the one-second receive time-out.
        {"trickling", BadHttpServer::Mode::kTrickle, HttpError::kTimeout, "did not end within"},
    };
    for (const Case& c : cases) {
        BadHttpServer server(c.mode);
        HttpRequest request = Request(server.Url("/answer"));
        request.timeouts.receive = 1000ms;
        const auto start = std::chrono::steady_clock::now();
        const auto response = HttpPerform(request);
        EXPECT_EQ(response.error, c.error) << c.what << ": " << response.message;
        EXPECT_NE(response.message.find(c.message), std::string::npos) << response.message;
        EXPECT_TRUE(response.body.empty()) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.what;
    }
}

TEST(HttpPerform, BodiesStreamToTheSinkWithinTheCap) {
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/file", 200, std::string(300000, 'f')));
    HttpRequest request = Request(g_peer->Url("/file"));
    std::string streamed;
    int pieces = 0;
    request.body_sink = [&](std::string_view piece) {
        streamed.append(piece);
        ++pieces;
        return true;
    };
    auto response = HttpPerform(request);
    ASSERT_TRUE(response.answered()) << response.message;
    EXPECT_EQ(streamed, std::string(300000, 'f'));
    EXPECT_GT(pieces, 1);
    EXPECT_TRUE(response.body.empty());

    // The cap holds for a sink too, and a sink that stops ends the transfer.
    BadHttpServer endless(BadHttpServer::Mode::kEndless);
    request.url = endless.Url("/file");
    std::size_t taken = 0;
    request.body_sink = [&](std::string_view piece) {
        taken += piece.size();
        return true;
    };
    EXPECT_EQ(HttpPerform(request).error, HttpError::kTooLarge);
    EXPECT_LE(taken, request.max_body_bytes);
    request.body_sink = [](std::string_view) { return false; };
    response = HttpPerform(request);
    EXPECT_EQ(response.error, HttpError::kOther);
    EXPECT_EQ(response.message, "the answer could not be taken");
}

// With no cap to stop it, an endless answer meets a memory limit: the
// allocation that fails is a failed request, not an exception thrown through
// libcurl (which would end the process).
TEST(HttpPerform, RunningOutOfMemoryIsAFailureNotAnException) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a memory limit";
#endif
    BadHttpServer endless(BadHttpServer::Mode::kEndless);
    HttpRequest request = Request(endless.Url("/answer"));
    request.max_body_bytes = std::numeric_limits<std::size_t>::max() / 2;
    request.timeouts.total = 60s;
    const int result = crest::harness::RunUnderMemoryLimit(
        256u << 20, [&] { return HttpPerform(request).error == HttpError::kOther ? 0 : 3; });
    EXPECT_EQ(result, 0) << "128 + n: ended by signal n";
    EXPECT_GT(endless.sent(), 64u << 20);
}

}  // namespace
