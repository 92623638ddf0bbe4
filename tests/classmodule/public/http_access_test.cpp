// The module's three GET routines against the platform peer: the address
// they send, the reply they hand back, and their result rules.
#include <gtest/gtest.h>

#include "common/log/operation_log.h"
#include "deskpanel/codecs.h"
#include "deskpanel/module_http_service.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "peer_env.h"

namespace deskpanel {
namespace {

using testing::Peer;

class HttpAccessTest : public testing::PeerTest {};

enum class Routine { kErrorData, kCode, kMsg };

// Lets the table below name a routine as data. The token routine gets a constant token, as its
// rule looks at the reply alone. The -1 matches no expected result, so a value outside the enum
// fails the comparison.
int Call(Routine routine, std::string& reply, const std::vector<std::string>& parts) {
    switch (routine) {
        case Routine::kErrorData:
            return Public::GetHttpServerInfo(reply, parts);
        case Routine::kCode:
            return Public::GetHttpServerInfoEx(reply, parts);
        case Routine::kMsg:
            return Public::GetHttpServerInfoEx_(reply, parts, "tk-123");
    }
    return -1;
}

// The body serves twice, as the peer's answer and as the reply the caller must get back.
struct RuleCase {
    Routine routine;
    int status;
    std::string body;
    int result;
    const char* failure_text;  // logged when the rule fails, or nullptr
};

TEST_F(HttpAccessTest, EachRoutineAppliesItsRule) {
    // kErrorData needs both keys in a top-level object, whatever their values, so null passes and
    // an array around the object fails. kCode accepts a missing code or the number 0, but not the
    // string "0" or a reply that is no object. kMsg wants exactly "success", with case and
    // trailing space counting. The 404 and 500 bodies still reach the JSON parser, so their
    // failure is logged as a parse error.
    const std::vector<RuleCase> cases = {
        {Routine::kErrorData, 200, R"({"error": null, "data": 0})", 1, nullptr},
        {Routine::kErrorData, 200, R"({"error": 1, "data": null})", 1, nullptr},
        {Routine::kErrorData, 200, R"({"data": []})", 0, "未知错误！"},
        {Routine::kErrorData, 200, R"([{"error": 0, "data": 0}])", 0, "未知错误！"},
        {Routine::kErrorData, 404, "<html>Not Found</html>", 0, "Json解析失败！"},
        {Routine::kErrorData, 200, R"({"error": 0, "data": [)", 0, "Json解析失败！"},
        {Routine::kCode, 200, R"({"msg": "x"})", 1, nullptr},
        {Routine::kCode, 200, R"({"code": 0, "data": []})", 1, nullptr},
        {Routine::kCode, 200, R"({"code": 1})", 0, "未知错误！"},
        {Routine::kCode, 200, R"({"code": "0"})", 0, "未知错误！"},
        {Routine::kCode, 200, R"("text")", 0, "未知错误！"},
        {Routine::kMsg, 200, R"({"Msg": "success"})", 1, nullptr},
        {Routine::kMsg, 200, R"({"Msg": "Success"})", 0, nullptr},
        {Routine::kMsg, 200, R"({"Msg": "success "})", 0, nullptr},
        {Routine::kMsg, 200, R"({"Msg": 1})", 0, nullptr},
        {Routine::kMsg, 500, "{broken", 0, "Json解析失败！"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.body);
        // Each round sets a new answer on the same path. The answer is registered without the
        // query that the request carries.
        ASSERT_TRUE(Peer().SetAnswer("GET", "/t/rule", c.status, c.body));
        std::string reply;
        EXPECT_EQ(Call(c.routine, reply, {Peer().Url("/t/rule?x=1")}), c.result);
        EXPECT_EQ(reply, c.body);  // handed back even when the rule fails
        if (c.failure_text) {
            EXPECT_TRUE(log().Has(c.failure_text));
        }
    }
}

TEST_F(HttpAccessTest, LaterPartsAreEncodedAndTheFirstSentAsItStands) {
    Answer("/t/enc", R"({"error":0,"data":0})");
    std::string reply;
    // The first part goes out byte for byte, with its bare | and its ready-made %7C side by side.
    // The second is encoded: the space becomes +, | becomes %7C and 文 becomes %E6%96%87.
    ASSERT_EQ(Public::GetHttpServerInfo(reply, {Peer().Url("/t/enc?a=%7C|x&params="), "a b|文"}),
              1);
    auto requests = Peer().RequestsTo("/t/enc");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].raw_query, "a=%7C|x&params=a+b%7C%E6%96%87");
    // The peer's decoded view must give back the original text, which shows that the encoding
    // loses nothing.
    EXPECT_EQ(requests[0].query.at("params"), "a b|文");
    // The log shows the later part as it was before encoding.
    EXPECT_TRUE(log().Has("获取网络数据地址:" + Peer().Url("/t/enc?a=%7C|x&params=") + "a b|文"));
}

TEST_F(HttpAccessTest, DecodingRoutinesHandBackAnsiAndTheTokenRoutineTheBytes) {
    const std::string body = R"({"error":0,"data":"a+b%2B中","Msg":"success"})";
    Answer("/t/text", body);
    std::string decoded;
    ASSERT_EQ(Public::GetHttpServerInfo(decoded, {Peer().Url("/t/text")}), 1);
    // Decoding runs over the whole reply: + turns into a space, %2B into + and 中 into its ANSI
    // bytes D6 D0. An unescaped plus sign in a reply is therefore lost to callers of this routine.
    EXPECT_EQ(decoded,
              R"({"error":0,"data":"a b+)" + std::string("\xD6\xD0") + R"(","Msg":"success"})");
    std::string raw;
    ASSERT_EQ(Public::GetHttpServerInfoEx_(raw, {Peer().Url("/t/text")}, "tk-123"), 1);
    EXPECT_EQ(raw, body);
    // The log line holds the decoded text in UTF-8, not in the ANSI form handed to the caller.
    EXPECT_TRUE(log().Has("返回的网络数据:" +
                          std::string(R"({"error":0,"data":"a b+中","Msg":"success"})")));
}

TEST_F(HttpAccessTest, TokenRequestCarriesItsHeadersAndKeepsTheTokenOutOfTheLog) {
    Answer("/t/token", R"({"Msg":"success"})");
    std::string reply;
    ASSERT_EQ(
        Public::GetHttpServerInfoEx_(reply, {Peer().Url("/t/token?UserID=T1")}, "tk-secret-77"), 1);
    auto requests = Peer().RequestsTo("/t/token");
    ASSERT_EQ(requests.size(), 1u);
    const auto& headers = requests[0].headers;
    // The token travels behind an X-Token= prefix inside the authorization header.
    EXPECT_EQ(headers.at("authorization"), "X-Token=tk-secret-77");
    EXPECT_EQ(headers.at("accept"), "*, */*");
    EXPECT_EQ(headers.at("accept-language"), "zh-cn");
    EXPECT_EQ(headers.at("content-type"), "application/json;charset=utf-8");
    // rfind with position 0 matches only at the start, so the rest of the agent text is left open.
    EXPECT_EQ(headers.at("user-agent").rfind("Mozilla/4.0 (compatible; MSIE 6.0;", 0), 0u);
    // Searches the whole file text rather than single messages, so the token may not show up
    // inside a longer line either.
    EXPECT_EQ(log().Text().find("tk-secret-77"), std::string::npos);
}

TEST_F(HttpAccessTest, RefusedAndTimedOutRequestsFailWithTheirCodeAndNoExitLine) {
    // The old content shows that a failed request empties the reply instead of leaving it alone.
    std::string reply = "stale";
    EXPECT_EQ(Public::GetHttpServerInfo(reply, {RefusedBase() + "x.ashx"}), 0);
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(log().Has("网络请求返回的数值:1"));
    EXPECT_FALSE(log().Has("结束获取网络数据函数<-<-<-<-<-<-<-<-<-<-<-<-<-GetHttpServerInfo"));

    crest::http::HttpServiceSettings fast = crest::http::HttpServiceSettings::Plain();
    // The client gives up after 300 ms while the peer waits 3000 ms, so the timeout comes first by
    // a wide margin. The body would pass the Msg rule if it arrived, so a result of 0 can only
    // mean that it did not.
    fast.use_timeouts = true;
    fast.receive_timeout = std::chrono::milliseconds(300);
    SetModuleHttpSettings(fast);
    crest::harness::PeerAnswer slow;
    slow.path = "/t/slow";
    slow.body = R"({"Msg":"success"})";
    slow.delay_ms = 3000;
    ASSERT_TRUE(Peer().SetAnswer(slow));
    EXPECT_EQ(Public::GetHttpServerInfoEx_(reply, {Peer().Url("/t/slow")}, "tk"), 0);
    EXPECT_TRUE(log().Has("网络请求返回的数值:2"));
    // The token request records its failure in the host's operation log.
    const std::string operations =
        crest::harness::ReadFile(crest::log::OperationLog().CurrentFile());
    // The operation log uses a different number for this timeout than the module log, which has 2.
    EXPECT_NE(operations.find("dwError = 12002"), std::string::npos) << operations;

    EXPECT_EQ(Public::GetHttpServerInfoEx(reply, {"ftp://127.0.0.1/x"}), 0);
    EXPECT_TRUE(log().Has("网络请求返回的数值:1"));
}

TEST_F(HttpAccessTest, PartsTooLongAreNeverSent) {
    Answer("/t/long", R"({"error":0,"data":0})");
    std::string reply;
    // The letter a encodes to itself, so raw and encoded length are equal and the limit shows
    // exactly: 20479 characters are refused and 20478 are sent.
    EXPECT_EQ(Public::GetHttpServerInfo(reply, {Peer().Url("/t/long?p="), std::string(20479, 'a')}),
              0);
    // 7000 Chinese characters fit as ANSI (14000 bytes) but not encoded (42000).
    std::string chinese;
    for (int i = 0; i < 7000; ++i) chinese += "文";
    EXPECT_EQ(Public::GetHttpServerInfo(reply, {Peer().Url("/t/long?p="), chinese}), 0);
    // This check has to come before the accepted call below, which leaves a request on the same
    // path.
    EXPECT_TRUE(Peer().RequestsTo("/t/long").empty());
    EXPECT_EQ(Public::GetHttpServerInfo(reply, {Peer().Url("/t/long?p="), std::string(20478, 'a')}),
              1);
}

TEST_F(HttpAccessTest, JsonPostSendsTheBodyAsJson) {
    ASSERT_TRUE(Peer().SetAnswer("POST", "/t/post", 200, R"({"code":0})"));
    ModuleHttpService service;
    std::string reply;
    // Success is 0 here and a refused connection gives 1, the reverse of the GET routines, where 1
    // means success.
    EXPECT_EQ(service.SendJsonPost(Peer().Url("/t/post"), R"({"Name":"课堂"})", reply), 0);
    EXPECT_EQ(reply, R"({"code":0})");
    auto requests = Peer().RequestsTo("/t/post");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The body arrives as the same UTF-8 bytes, with no ANSI or URL conversion on the way.
    EXPECT_EQ(requests[0].body, R"({"Name":"课堂"})");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json;charset=utf-8");
    EXPECT_EQ(service.SendJsonPost(RefusedBase(), "{}", reply), 1);
}

}  // namespace
}  // namespace deskpanel
