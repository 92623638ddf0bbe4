// The answer upload against the platform peer: the sub-system lookup, the
// POST and its body bytes, a lookup of three texts, the real five-second
// wait and a slow platform.

#include <gtest/gtest.h>

#include <chrono>

#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "kitbag/answer_upload.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "question_support.h"

namespace kitbag {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLookup = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";
constexpr const char* kReport = "/api/mediateach/question/";

// Gives each test its own platform peer and log folder, and an upload with two students who
// answered and one who did not.
class Upload : public ::testing::Test {
  protected:
    void SetUp() override {
        // If the peer cannot start, the fatal failure here keeps the test body from running.
        ASSERT_TRUE(peer.Start()) << peer.error();
        SetLogFolder(logs.path());
        // Ends in '/', as the address taken from a start text does, and the lookup path begins
        // with one too; joining them must not double it.
        content.platform_url = peer.BaseUrl() + "/";
        content.question_type = 3;
        // Positions 7 and 8 are the course class id and name, counted from 0 in the same order as
        // the '#' values of a start text.
        content.classroom.values[7] = "C01";
        content.classroom.values[8] = "七年级1班";
        content.answered = {{"ST001", "李明"}, {"ST002", "王芳"}};
        content.unanswered = {{"ST003", "赵磊"}};
    }
    crest::harness::PlatformPeerFixture peer;
    crest::harness::TempDir logs;
    UploadContent content;
};

TEST_F(Upload, ThePostGoesToTheLookedUpServiceWithTheReportsBytes) {
    // With no wait given, the upload runs on the calling thread, so its requests can be checked as
    // soon as it returns.
    UploadAnswers(content, std::nullopt);
    const auto lookups = peer.RequestsTo(kLookup);
    ASSERT_EQ(lookups.size(), 1u);  // one '/' between the platform and the path
    EXPECT_EQ(lookups[0].query.at("sysID"), "D00");
    EXPECT_EQ(lookups[0].query.at("subjectID"), "");
    const auto posts = peer.RequestsTo(kReport);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].headers.at("content-type"), "application/json; charset=utf-8");
    const std::string& body = posts[0].body;
    // rfind at position 0 tests for a prefix. Students are written as id$name and joined by
    // commas, and an unset classroom value is sent as an empty text.
    EXPECT_EQ(body.rfind(R"({"answeredStudents":"ST001$李明,ST002$王芳","classHourName":"",)", 0),
              0u)
        << body;
    EXPECT_NE(body.find(R"("courseClassName":"七年级1班")"), std::string::npos);
    // The stored type 3 is sent as 4, one higher, and as a string.
    EXPECT_NE(body.find(R"("questionType":"4")"), std::string::npos);
    EXPECT_NE(body.find(R"("unAnswerStudents":"ST003$赵磊"})"), std::string::npos);
    // Chinese text goes out as plain UTF-8 and not as escapes.
    EXPECT_EQ(body.find("\\u"), std::string::npos);
    EXPECT_EQ(body.back(), '\n');
    const std::string log = test::LogText();
    EXPECT_NE(log.find("上传作答数据(结果)：{\"code\":0,\"msg\":\"ok\"}"), std::string::npos)
        << log;
}

TEST_F(Upload, ALookupOfThreeTextsLeavesTheBarePathAndALoggedFailure) {
    ASSERT_TRUE(peer.SetAnswer(
        "GET", kLookup, 200,
        "<?xml version=\"1.0\"?><ArrayOfString><string>D00</string><string>多媒体</string>"
        "<string>http://a/</string></ArrayOfString>"));
    UploadAnswers(content, std::nullopt);
    // Three strings do not yield a server address, so no POST is sent, and the logged interface is
    // the path without a host.
    EXPECT_TRUE(peer.RequestsTo(kReport).empty());
    const std::string log = test::LogText();
    EXPECT_NE(log.find("获取服务器信息失败！"), std::string::npos);
    EXPECT_NE(log.find("上传作答数据(接口)：api/mediateach/question/"), std::string::npos);
}

TEST_F(Upload, TheRealWaitAndASlowPlatformStayOnTheUploadsThread) {
    crest::harness::PeerAnswer slow;
    slow.method = "POST";
    slow.path = kReport;
    slow.body = R"({"code":0})";
    // Longer than an instant but finite, so a caller that waited for the answer would be noticed.
    slow.delay_ms = 1500;
    ASSERT_TRUE(peer.SetAnswer(slow));
    // Taken before the thread starts, so the measured time includes the whole wait.
    const auto started = std::chrono::steady_clock::now();
    StartUploadThread(content, LoadUploadWait());
    // The caller is back at once: neither the wait nor the POST has happened.
    EXPECT_TRUE(peer.RequestsTo(kReport).empty());
    EXPECT_EQ(test::LogText().find("上传作答数据(结果)"), std::string::npos);
    // Joins in the upload before the checks and before the fixture's peer goes away.
    WaitForUploads();
    // The bound covers only the five-second wait; the delayed answer comes on top of it.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 5000ms);
    EXPECT_EQ(peer.RequestsTo(kReport).size(), 1u);
    EXPECT_NE(test::LogText().find("上传作答数据(上一题) --> 等待5秒...."), std::string::npos);
}

}  // namespace
}  // namespace kitbag
