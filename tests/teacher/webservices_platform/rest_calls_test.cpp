// The REST calls ({"code":..,"message":..,"data":..}) against the platform peer.
#include <gtest/gtest.h>

#include <ctime>

#include "platform_test_support.h"
#include "webservices/web_server.h"

namespace {

namespace ws = lectern::WebServer;
using webtest::B;
using webtest::CallCase;
using webtest::Peer;
using webtest::PeerTarget;
using webtest::Target;

// The code and message are those of a success, but the text ends inside data. A client that looked
// only at the first members would wrongly accept it.
constexpr const char* kBroken = R"({"code":0,"message":"Success","data":{)";
// Here data is null but present, which is enough for calls that expect nothing back. An answer
// without the member fails, as SuccessTest shows.
constexpr const char* kOk = R"({"code":0,"message":"Success","data":null})";

// Empty parts keep their bar, so a value stays at its place: "0", "old", "", "" gives "0|old||".
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

// Uses local time, as the classDate of the FTP call must. tm_year counts from 1900 and tm_mon from
// 0, so 124, 2, 1 becomes 2024-03-01.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::snprintf(text, sizeof(text), "%d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return text;
}

// The values are matched to fields by position alone, so their order must follow the declaration
// of OnlineCourseInfo. The InsertOnlineCourse case below shows which key each one ends up under.
ws::OnlineCourseInfo TestOnlineCourse() {
    return {"10.0.0.8",
            "9520",
            "T001",
            "张老师",
            "p.png",
            "Corvel讲课1班",
            "C1",
            "1",
            "10.0.0.8",
            "8221",
            "crftp",
            "ftp-SECRET-7",
            "CRFTP/T001",
            "1",
            "8002",
            "一号教室",
            "2024-03-01 08:00:00",
            "1234"};
}

class RestCallsTest : public ::testing::Test {
  protected:
    // The tests below count all requests the peer has received, so each must start with none.
    void SetUp() override { ASSERT_TRUE(Peer().Reset()) << Peer().error(); }
};

TEST_F(RestCallsTest, EachCallAgainstThePeer) {
    std::vector<CallCase> cases;
    // The ampersand in the room name must arrive as %26, or it would split the parameter in two.
    // The error answer has complete data but a lower-case "success", which is enough to fail the
    // call, and "old" shows that a failed call leaves the url alone.
    cases.push_back(
        {"GetClassroomFtpInfo", "GET", "/api/pc/getftp",
         // UTF-8, percent-encoded
         "classroomId=R1&classroomName=%E4%B8%80%E5%8F%B7%26%E6%95%99%E5%AE%A4&classDate=" +
             Today(),
         "",
         R"({"code":0,"message":"Success","data":{"url":"ftp://h/","userName":"u","userPwd":"ftp-SECRET-5","path":"/p"}})",
         kBroken,
         R"({"code":0,"message":"success","data":{"url":"ftp://h/","userName":"u","userPwd":"x","path":"/p"}})",
         200,
         [](const Target& t) {
             lectern::ClassroomFtpInfo ftp;
             ftp.url = "old";
             bool ok = ws::GetClassroomFtpInfo(t.base, "R1", "一号&教室", ftp);
             return Join({B(ok), ftp.url, ftp.userName, ftp.path});
         },
         "1|ftp://h/|u|/p", "0|old||", "0|old||", "0|old||"});
    // The number 2048 is read as text, and members missing from the second entry become empty,
    // giving "A2::,". Unlike the FTP call, a failed call empties the list: the "old" entry is gone
    // from all three failure summaries.
    cases.push_back(
        {"GetCourseAttachments", "GET", "/api/common/attachment", "id=L1&classroomId=R1", "",
         R"({"code":0,"message":"Success","data":[{"id":"A1","name":"课件","size":2048},{"id":"A2"}]})",
         kBroken, R"({"code":500,"message":"Error","data":null})", 500,
         [](const Target& t) {
             std::vector<lectern::CourseAttachment> list(1);
             list[0].id = "old";
             bool ok = ws::GetCourseAttachments(t.base, "L1", "R1", list);
             std::string s;
             for (const auto& a : list) s += a.id + ":" + a.name + ":" + a.size + ",";
             return Join({B(ok), s});
         },
         "1|A1:课件:2048,A2::,", "0|", "0|", "0|"});
    // The run passes a real line break, which must arrive as the JSON escape \n. The path contains
    // a backslash followed by the letter n, which must be doubled and not mistaken for such an
    // escape. The members id, pathFlag and resFlag match no argument; the client supplies them.
    // The error answer passes the code and message test, so data:false alone makes the call fail.
    cases.push_back(
        {"AddCourseAttachment", "POST", "/api/common/attachment", "",
         // compact, keys in order, no line break; a "\n" inside a value survives
         R"({"classroomId":"R1","id":"","name":"第一行\n第二行","parentId":"L1","pathFlag":"0",)"
         R"("resFlag":"2","resType":"7","size":"2048","teacherId":"T001","teacherName":"张老师",)"
         R"("time":"2024-03-01 08:00:00","url":"C:\\new\\课件.pptx"})",
         R"({"code":0,"message":"Success.","data":true})", kBroken,
         R"({"code":0,"message":"Success","data":false})", 200,
         [](const Target& t) {
             return B(ws::AddCourseAttachment(t.base, "第一行\n第二行", "C:\\new\\课件.pptx",
                                              "2024-03-01 08:00:00", "7", "L1", "2048", "T001",
                                              "张老师", "R1"));
         },
         "1", "0", "0", "0"});
    // The first identity is not preset and the second is, so the client must look past the first
    // entry to report true.
    cases.push_back(
        {"GetTokenIdentity", "GET", "/api/common/token_identity",
         "token=tok-SECRET-6&moduleId=D00001&sysId=D00", "",
         R"({"code":0,"message":"Success","data":{"statusCode":200,"errCode":0,"msg":"","data":[)"
         R"({"identityCode":"a","isPreset":false},{"identityCode":"b","isPreset":true}]}})",
         kBroken, R"({"code":401,"message":"token invalid","data":null})", 200,
         [](const Target& t) {
             // Starts true, so the 0 in the failure summaries proves that a failed call resets it.
             bool preset = true;
             bool ok = ws::GetTokenIdentity(t.base, "tok-SECRET-6", "D00001", "D00", preset);
             return Join({B(ok), B(preset)});
         },
         "1|1", "0|0", "0|0", "0|0"});
    // The keys are in byte order, where capitals come before small letters; that is why FTPUser
    // stands ahead of Flag. The error answer is plain text with status 500, not JSON at all.
    cases.push_back(
        {"InsertOnlineCourse", "POST", "/api/mediateach/courseonline", "",
         R"({"ClassID":"C1","ClassName":"Corvel讲课1班","ClassType":"1","FTPIP":"10.0.0.8",)"
         R"("FTPPort":"8221","FTPPwd":"ftp-SECRET-7","FTPUser":"crftp","Flag":"1",)"
         R"("FtpPath":"CRFTP/T001","HttpPort":"8002","PadCode":"1234","RoomName":"一号教室",)"
         R"("StartTime":"2024-03-01 08:00:00","TeacherID":"T001","TeacherIP":"10.0.0.8",)"
         R"("TeacherName":"张老师","TeacherPhotoPath":"p.png","TeacherPort":"9520"})",
         kOk, kBroken, "Server Error", 500,
         [](const Target& t) {
             return B(ws::InsertOnlineCourse(t.base, 5302, TestOnlineCourse()));
         },
         "1", "0", "0", "0"});
    // A POST that carries its parameter in the query and has an empty body. The error answer says
    // "Success" with code 1, so the message alone must not be enough.
    cases.push_back(
        {"DeleteOnlineCourse", "POST", "/api/mediateach/delonlinecourse", "TeacherIP=10.0.0.8", "",
         kOk, kBroken, R"({"code":1,"message":"Success","data":null})", 200,
         [](const Target& t) { return B(ws::DeleteOnlineCourse(t.base, 6301, "10.0.0.8")); }, "1",
         "0", "0", "0"});
    webtest::RunCallCases(cases);
}

TEST_F(RestCallsTest, CallsThatSendNothing) {
    const Target t = PeerTarget();
    lectern::ClassroomFtpInfo ftp;
    EXPECT_FALSE(ws::GetClassroomFtpInfo(t.base, "", "一号教室", ftp));
    // Starts true: the call must clear it even though nothing is sent.
    bool preset = true;
    EXPECT_FALSE(ws::GetTokenIdentity(t.base, "", "", "D00", preset));
    EXPECT_FALSE(preset);
    // 6300 is refused although 5302 below is accepted, so the rule is not a single lowest version.
    for (int version : {5101, 5301, 6300}) {
        EXPECT_FALSE(ws::InsertOnlineCourse(t.base, version, TestOnlineCourse())) << version;
        EXPECT_FALSE(ws::DeleteOnlineCourse(t.base, version, "10.0.0.8")) << version;
    }
    // Must come before the next loop, whose calls do reach the peer.
    EXPECT_TRUE(Peer().Requests().empty());
    for (int version : {5302, 6301}) {
        EXPECT_TRUE(ws::InsertOnlineCourse(t.base, version, TestOnlineCourse())) << version;
        EXPECT_TRUE(ws::DeleteOnlineCourse(t.base, version, "10.0.0.8")) << version;
    }
    // Two versions times two calls. The count proves that the requests went out, which the return
    // values alone would not.
    EXPECT_EQ(Peer().Requests().size(), 4u);
}

// A success needs the number 0 as code, the message "Success" with or without a full stop, and a
// data member. Case matters in the message, and the text "0" does not count as the number. An
// empty data array is still a success.
TEST_F(RestCallsTest, SuccessTest) {
    const struct {
        std::string answer;
        bool passes;
    } rows[] = {
        {R"({"code":0,"message":"Success","data":[]})", true},
        {R"({"code":0,"message":"Success.","data":[]})", true},
        {R"({"code":0,"message":"success","data":[]})", false},
        {R"({"code":"0","message":"Success","data":[]})", false},
        {R"({"code":1,"message":"Success","data":[]})", false},
        {R"({"code":0,"message":"Success"})", false},
        {R"({"message":"Success","data":[]})", false},
    };
    const Target t = PeerTarget();
    for (const auto& row : rows) {
        // Replaces the answer of the row before for the same method and path, so no reset is
        // needed between rows.
        ASSERT_TRUE(Peer().SetAnswer("GET", "/api/common/attachment", 200, row.answer));
        std::vector<lectern::CourseAttachment> list;
        EXPECT_EQ(ws::GetCourseAttachments(t.base, "L1", "R1", list), row.passes) << row.answer;
    }
}

}  // namespace
