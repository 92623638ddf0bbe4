// The platform calls of the questioning window against the platform peer.

#include <gtest/gtest.h>

#include "harness/free_port.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "kitbag/platform_calls.h"
#include "kitbag/web_client.h"
#include "platform/registry/registry.h"
#include "question_support.h"

namespace kitbag {
namespace {

using crest::harness::PeerAnswer;
using test::LogText;

// Registered during static initialisation, so the peer is set up once before the first test and
// shared by all of them. GoogleTest owns the environment and deletes it, so this pointer must not
// be deleted.
auto* const peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

constexpr const char* kCourse = "/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx";
constexpr const char* kUserInfo = "/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx";
constexpr const char* kLogin = "/UserMgr/Login/Api/Login.ashx";

// The web client's limits for the next calls (0: the default).
void SetRequestTimeout(std::uint32_t ms) {
    using namespace crest::registry;
    // The limit is a registry setting and stays in force after the test that set it, so every
    // change has to be followed by a call with 0, which removes the value again.
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, kSettingsKey, Access::kWrite, &key)));
    if (ms == 0) {
        key.DeleteValue("WebRequestTimeoutMs");
    } else {
        ASSERT_TRUE(Ok(key.SetDword("WebRequestTimeoutMs", ms)));
    }
}

// Calls the platform functions directly against the shared peer, with the log in a folder of the
// test's own so that its lines can be searched.
class Roster : public ::testing::Test {
  protected:
    void SetUp() override {
        // The peer outlives each test; without the reset, answers and recorded requests of an
        // earlier test would still be there.
        ASSERT_TRUE(peer->Reset()) << peer->error();
        SetLogFolder(logs.path());
        base = peer->BaseUrl() + "/";
    }
    // Sets the body the peer gives for a path. A delay makes the peer slow, and query names the
    // parameters of the request that is meant, which only StartTextAgainstThePlatform uses.
    void Answer(const std::string& path, const std::string& body, int delay_ms = 0,
                const std::string& query = "") {
        PeerAnswer a;
        a.path = path;
        a.query = query;
        a.body = body;
        a.delay_ms = delay_ms;
        ASSERT_TRUE(peer->SetAnswer(a)) << peer->error();
    }
    crest::harness::TempDir logs;
    std::string base;
};

TEST_F(Roster, CourseStudentsAnswers) {
    struct Case {
        std::string name;
        std::string body;
        // The number of students when zero or more, otherwise one of the negative roster codes.
        int result;
        // A piece of the expected log line, looked for anywhere in the log.
        std::string line;
    };
    // The cases fall into three groups. Error 0, as text or as a number, gives the count, and a
    // missing data member counts as no students. Another error code gives the parameter error for
    // "1" and the other error for the rest. Anything of the wrong shape gives kRosterNoJson, down
    // to a single student's UserID being a number, or 5000 open brackets that the parser has to
    // refuse without failing itself.
    const std::vector<Case> cases = {
        {"two students",
         R"({"error":"0","data":[{"UserID":"ST001","UserName":"%E6%9D%8E%E6%98%8E",)"
         R"("PhotoPath":"http%3A%2F%2Fh%2Fp.png?id=1"},{"UserID":"ST002","UserName":"王芳"}]})",
         2, "执行Exp_GetStuInfoList成功！返回学生个数为2"},
        {"no students", R"({"error":"0","data":[]})", 0, "返回学生个数为0"},
        {"no data member", R"({"error":0})", 0, "返回学生个数为0"},
        {"parameter error", R"({"error":"1"})", kRosterParameterError, "错误码为1，参数有误"},
        {"no such function", R"({"error":"2","data":[]})", kRosterOtherError,
         "错误码为2，函数不存在"},
        {"another code", R"({"error":"E17"})", kRosterOtherError, "错误码为E17，函数不存在"},
        {"no JSON", "<html>busy</html>", kRosterNoJson,
         "执行Exp_GetStuInfoList失败！返回Json有误！"},
        {"nested too deeply", std::string(5000, '['), kRosterNoJson, "返回Json有误"},
        {"top level array", R"([{"error":"0"}])", kRosterNoJson, "返回Json有误"},
        {"error is an object", R"({"error":{"code":0}})", kRosterNoJson, "返回Json有误"},
        {"data is an object", R"({"error":"0","data":{"UserID":"A"}})", kRosterNoJson,
         "返回Json有误"},
        {"entry is a number", R"({"error":"0","data":[7]})", kRosterNoJson, "返回Json有误"},
        {"member is a number", R"({"error":"0","data":[{"UserID":7}]})", kRosterNoJson,
         "返回Json有误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer->Reset());
        // Emptied for each case, so that the line found below was written by this one.
        test::ClearLog(logs.path());
        Answer(kCourse, c.body);
        StudentList list;
        // An entry from before the call shows whether the list was replaced: two students leave
        // exactly 2 entries, an error leaves OLD alone.
        list.Add("OLD", "旧");
        EXPECT_EQ(GetCourseStudents(base, "tk1", "C01", list), c.result);
        EXPECT_NE(LogText().find(c.line), std::string::npos) << LogText();
        // Only an answer of the roster's shape replaces the list.
        if (c.result >= 0) {
            EXPECT_EQ(list.size(), static_cast<std::size_t>(c.result));
        } else {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].StudentID, "OLD");
        }
    }
    // The first case's texts, decoded.
    ASSERT_TRUE(peer->Reset());
    Answer(kCourse, cases[0].body);
    StudentList list;
    // The first name and photo path arrive percent-encoded and the second name as plain text; both
    // must come out readable.
    ASSERT_EQ(GetCourseStudents(base, "tk1", "C01", list), 2);
    EXPECT_EQ(list[0].StudentName, "李明");
    EXPECT_EQ(list[0].PhotoPath, "http://h/p.png?id=1");
    // A photo path alone does not change Photo, which keeps the default picture.
    EXPECT_EQ(list[0].Photo, kDefaultStudentPhoto);
    // Index counts from 0 in the order of the answer, so the second student has 1.
    EXPECT_EQ(list[1].Index, 1);
    EXPECT_EQ(list[1].StudentName, "王芳");
    // The roster carries no addresses; they come from the list of students online.
    EXPECT_EQ(list[1].StudentIP, "");
}

TEST_F(Roster, QueryValuesReachThePlatformAsSent) {
    // These characters all have a meaning in a query. Sent as they are, "&" would start a new
    // parameter and "#" would cut the query off.
    const std::string id = "C&1 x#=";
    const std::string token = "t&k=1";
    StudentList list;
    // The results do not matter here; only the requests the peer recorded are compared.
    GetCourseStudents(base, token, id, list);
    GetStudent(base, token, id, list);
    TokenCheck(base, token);

    const auto course = peer->RequestsTo(kCourse);
    ASSERT_EQ(course.size(), 1u);
    // The whole text is compared, so the order of the parameters counts too. "C&1 x#=" becomes
    // "C%261+x%23%3D", with the space as "+" and the bars around it as %7C.
    EXPECT_EQ(course[0].raw_query,
              "token=t%26k%3D1&method=GetCourseStudents&params=%7CC%261+x%23%3D%7C");
    EXPECT_EQ(course[0].query.at("params"), "|C&1 x#=|");
    EXPECT_EQ(course[0].query.at("token"), token);
    const auto students = peer->RequestsTo(kUserInfo);
    ASSERT_EQ(students.size(), 1u);
    // The class id sits in the second place of a row of bar-separated fields, two bars before it
    // and six after, and here the method comes before the token.
    EXPECT_EQ(students[0].raw_query,
              "method=GetStudent&token=t%26k%3D1&params=%7C%7CC%261+x%23%3D%7C%7C%7C%7C%7C%7C");
    const auto login = peer->RequestsTo(kLogin);
    ASSERT_EQ(login.size(), 1u);
    // This call spells its first parameter "Token", unlike the other two.
    EXPECT_EQ(login[0].raw_query, "Token=t%26k%3D1&method=TokenCheck&DataType=string&params=D00");
    // The token is masked in every logged address.
    EXPECT_EQ(LogText().find("t%26k%3D1"), std::string::npos);
    // The address is still logged, so the missing token above is due to the masking and not to a
    // missing line.
    EXPECT_NE(LogText().find("令牌认证 URL："), std::string::npos);
}

TEST_F(Roster, SilentOrAbsentPlatformTakesTheFailurePath) {
    const std::string roster = R"({"error":"0","data":[{"UserID":"ST001","UserName":"A"}]})";
    // The peer answers after 3000 ms, ten times this limit. The bodies themselves are good
    // answers, so only the limit can make the calls fail.
    SetRequestTimeout(300);
    Answer(kCourse, roster, 3000);
    Answer(kUserInfo, roster, 3000);
    Answer(kLogin, "{0},{True}", 3000);
    StudentList list;
    // A timeout gives the same code as an unreadable answer, so callers cannot tell the two apart.
    EXPECT_EQ(GetCourseStudents(base, "tk1", "C01", list), kRosterNoJson);
    EXPECT_EQ(GetStudent(base, "tk1", "C01", list), kRosterNoJson);
    EXPECT_FALSE(TokenCheck(base, "tk1"));
    // Back to the default, for the calls below and for the tests that follow.
    SetRequestTimeout(0);

    // Nothing listens there.
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()) + "/";
    EXPECT_EQ(GetCourseStudents(closed, "tk1", "C01", list), kRosterNoJson);
    EXPECT_EQ(GetStudent(closed, "tk1", "C01", list), kRosterNoJson);
    EXPECT_FALSE(TokenCheck(closed, "tk1"));
    EXPECT_NE(LogText().find("令牌认证失败！"), std::string::npos);
}

TEST_F(Roster, ClassStudentsAndTokenCheck) {
    // The platform's own class-students answer.
    StudentList list;
    ASSERT_EQ(GetStudent(base, "tk1", "C01", list), 1);
    EXPECT_EQ(list[0].StudentID, "ST101");
    EXPECT_EQ(list[0].StudentName, "陈静");
    EXPECT_EQ(GetStudent(base, "", "C01", list), kRosterNoJson);
    EXPECT_NE(LogText().find("获取行政班学生列表失败！错误码为：token invalid"), std::string::npos);
    // The refused call leaves the student from the first call in place.
    EXPECT_EQ(list.size(), 1u);

    struct Case {
        std::string reply;
        bool valid;
    };
    // The reply is percent-decoded and then compared exactly: the encoded form of "{0},{True}" is
    // accepted, while one trailing space is enough to fail.
    for (const Case& c : {Case{"{0},{True}", true}, Case{"{0},{True} ", false},
                          Case{"{1},{False}", false}, Case{"%7B0%7D%2C%7BTrue%7D", true}}) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(peer->Reset());
        Answer(kLogin, c.reply);
        EXPECT_EQ(TokenCheck(base, "tk1"), c.valid);
    }
}

// Loading the context with the real platform calls: the course roster in the
// form the subject tools send ("|id|"), the class-students fallback, and the
// token check when both give nothing.
TEST_F(Roster, StartTextAgainstThePlatform) {
    // One context is loaded four times, so each successful load also shows that the roster is
    // replaced and not added to: 2 students, then 3, then 1.
    QuestionContext context;
    std::vector<std::string> prompts, posts;
    // The platform calls stay real; only the prompt and the posted commands are caught, so that
    // they can be compared.
    StartServices services = StartServices::Default();
    services.prompt = [&](const std::string& m) { prompts.push_back(m); };
    services.post = [&](std::string command, std::string) { posts.push_back(command); };
    const std::string text = base + "$tk1$C01$7$" + logs.path();
    // Only ST002 is online, so its address must end up with the second student of the roster.
    const std::string online = R"([{"StudentIP":"127.0.0.9","StudentID":"ST002"}])";

    Answer(
        kCourse,
        R"({"error":"0","data":[{"UserID":"ST001","UserName":"A"},{"UserID":"ST002","UserName":"B"}]})",
        0, "method=GetCourseStudents&params=|C01|");
    ASSERT_EQ(LoadStartParameters(context, text, online, services), 0);
    EXPECT_TRUE(context.RosterLoaded);
    ASSERT_EQ(context.Students.size(), 2u);
    EXPECT_EQ(context.Students[1].StudentIP, "127.0.0.9");

    // The platform's own course answer: the course class's pupils.
    ASSERT_TRUE(peer->Reset());
    // The reset removed the answer set above, so the peer's own roster of three is used.
    ASSERT_EQ(LoadStartParameters(context, text, online, services), 0);
    EXPECT_TRUE(context.RosterLoaded);
    EXPECT_EQ(context.Students.size(), 3u);

    // The course roster refused; the class students stand in.
    Answer(kCourse, R"({"error":"1"})");
    ASSERT_EQ(LoadStartParameters(context, text, online, services), 0);
    EXPECT_TRUE(context.RosterLoaded);
    ASSERT_EQ(context.Students.size(), 1u);
    EXPECT_EQ(context.Students[0].StudentID, "ST101");

    // Both refuse and the platform does not know the token.
    Answer(kUserInfo, R"({"error":"3"})");
    // No answer is set for the login path, so the peer's own check refuses tk1. The load then
    // fails with -1, one prompt and one finish command.
    EXPECT_EQ(LoadStartParameters(context, text, online, services), -1);
    EXPECT_EQ(prompts, std::vector<std::string>{"用户登录已失效，请重新登录！"});
    EXPECT_EQ(posts, std::vector<std::string>{"T|PT_QuestionFinish"});
    // Counted since the last reset, so the two loads that found students did not check the token
    // at all.
    EXPECT_EQ(peer->RequestsTo(kLogin).size(), 1u);
}

}  // namespace
}  // namespace kitbag
