// The base services (XML) against the platform peer.
#include <gtest/gtest.h>

#include "platform/com/runtime.h"
#include "platform/text/codepage.h"
#include "platform_test_support.h"
#include "webservices/basic_server.h"
#include "webservices/web_client_context.h"

namespace {

using webtest::B;
using webtest::CallCase;
using webtest::Peer;
using webtest::PeerTarget;
using webtest::Target;

constexpr const char* kToken = "tok-SECRET-1";
constexpr const char* kPlainError = "Server Error";  // an error page that is no XML
constexpr const char* kBroken = "<ArrayOfString><string>a</string";

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

std::string Strings(const std::vector<std::string>& items) {
    std::string xml = "<ArrayOfString>";
    for (const auto& item : items) xml += "<string>" + item + "</string>";
    return xml + "</ArrayOfString>";
}

std::vector<std::string> UserStrings(std::size_t count) {
    std::vector<std::string> s = {"T001", "张老师", "女",    "G07",  "七年级", "GR1",  "语文组",
                                  "0",    "2",      "p.png", "t0",   "ip0",    "张",   "sign",
                                  "S01",  "u0",     "S01",   "语文", "info",   "extra"};
    s.resize(count);
    return s;
}

std::string Items(const std::vector<std::vector<std::pair<std::string, std::string>>>& items) {
    std::string xml = "<ArrayOfAnyType>";
    for (const auto& item : items) {
        xml += "<anyType>";
        for (const auto& [k, v] : item) xml += "<" + k + ">" + v + "</" + k + ">";
        xml += "</anyType>";
    }
    return xml + "</ArrayOfAnyType>";
}

std::string Room(const std::string& id, const std::string& record_ips, bool with_version = true) {
    return "<RoomInfo><roomId>" + id +
           "</roomId><roomName>一号教室</roomName>"
           "<electricType>1</electricType>" +
           std::string(with_version ? "<roomVersion>2</roomVersion>" : "") + "<recordServerIp>" +
           record_ips +
           "</recordServerIp><centralIp>10.1.1.1</centralIp>"
           "<centralPort>9600</centralPort></RoomInfo>";
}

class BaseServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Peer().Reset()) << Peer().error();
        lectern::SetWebClientContext({false, "00-1A-2B-3C-4D-5E"});
    }
};

std::string UserSummary(bool ok, const lectern::UserInfo& u) {
    return Join({B(ok), u.UserID, u.UserName, std::to_string(u.UserType),
                 std::to_string(u.UserClass), u.Token, u.SubjectNames, u.LoginInfo,
                 std::to_string(u.LoginType)});
}

TEST_F(BaseServicesTest, EachCallAgainstThePeer) {
    const std::string teach = "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/";
    std::vector<CallCase> cases;
    cases.push_back(
        {"GetSubSystemServerInfo", "GET", "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo",
         "sysID=D00&subjectID=", "", Strings({"D00", "多媒体", "http://h/", "http://h/base/"}),
         kBroken, Strings({"D00", "多媒体"}), 200,
         [](const Target& t) {
             std::string a = "old", s = "old";
             bool ok = lectern::GetSubSystemServerInfo(t.ip, t.port, "D00", "", a, s);
             return Join({B(ok), a, s});
         },
         "1|http://h/|http://h/base/", "0|old|old", "0|old|old", "0|old|old"});
    cases.push_back({"GetLoginServer", "GET", "/Base/WS/Service_Basic.asmx/WS_G_GetLoginServer", "",
                     "", "<string>MTAuMC4wLjV8ODA4MHx4</string>", "<string>MTAu",
                     // "no separator": a decoded text without '|' names no server
                     "<string>bm8gc2VwYXJhdG9y</string>", 200,
                     [](const Target& t) {
                         std::string server = "old";
                         bool ok = lectern::GetLoginServer(t.ip, t.port, server);
                         return Join({B(ok), server});
                     },
                     "1|10.0.0.5:8080", "0|old", "0|old", "0|old"});
    cases.push_back(
        {"WS_UserMgr_G_GetUserInfo", "GET", "/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo",
         "Token=tok-SECRET-1&SysID=D00", "", Strings(UserStrings(19)), kBroken,
         Strings(UserStrings(18)), 200,
         [](const Target& t) {
             lectern::UserInfo user;
             user.UserID = "old";
             bool ok = lectern::WS_UserMgr_G_GetUserInfo(t.ip, t.port, kToken, "D00", user);
             return UserSummary(ok, user);
         },
         "1|T001|张老师|0|2|tok-SECRET-1|语文|info|1", "0|old||0|0||||0", "0|old||0|0||||0",
         "0|old||0|0||||0"});
    cases.push_back({"TokenCheck", "GET", "/UserMgr/Login/Api/Login.ashx",
                     "Token=tok-SECRET-1&method=TokenCheck&DataType=string&params=D00", "",
                     "{0},{True}", "{0},{Tr", "{1},{False}", 200,
                     [](const Target& t) { return B(lectern::TokenCheck(t.ip, t.port, kToken)); },
                     "1", "0", "0", "0"});
    cases.push_back({"WS_G_GetSysConfigInfo", "GET",
                     "/Base/WS/Service_Basic.asmx/WS_G_GetSysConfigInfo", "", "",
                     Strings({"5.3.0.1", "x"}), kBroken, "<string>5.3</string>", 200,
                     [](const Target& t) {
                         std::string config = "old";
                         bool ok = lectern::WS_G_GetSysConfigInfo(t.ip, t.port, config);
                         return Join({B(ok), config});
                     },
                     "1|5.3.0.1", "0|old", "0|old", "0|old"});
    cases.push_back(
        {"WS_DVMX_Room_Detail_Electric_GetByMac", "GET",
         "/DeviceMgr/WebService/Mgr_Classroom_PC.asmx/WS_DVMX_Room_Detail_Electric_GetByMac",
         "hostMac=00-1A-2B-3C-4D-5E", "", Room("R1", "10.0.0.1|10.0.0.2"), "<RoomInfo><roomId>",
         Room("", "10.0.0.1"), 200,
         [](const Target& t) {
             lectern::RoomInfo room;
             room.roomName = "old";
             std::string service = "old";
             bool ok = lectern::WS_DVMX_Room_Detail_Electric_GetByMac(t.ip, t.port, room, service);
             std::string ips;
             for (const auto& ip : room.recordServerIp) ips += ip + ",";
             return Join({B(ok), room.roomId, room.roomName, ips, room.centralIp, room.centralPort,
                          room.roomVersion, service == t.base + "DeviceMgr/" ? "svc" : service});
         },
         "1|R1|一号教室|10.0.0.1,10.0.0.2,|10.1.1.1|9600|2|svc", "0|||||||svc",
         // an empty room id fails with the other fields filled
         "0||一号教室|10.0.0.1,|10.1.1.1|9600|2|svc", "0|||||||old"});
    cases.push_back(
        {"SwitchSignalSource", "GET",
         "/DeviceMgr/WebService/Mgr_Classroom_Mobile.asmx/WS_DVMX_Managemer_ElectricRoom",
         "strParam=10%2E1%2E1%2E1%249600%24%E7%AC%94%E8%AE%B0%E6%9C%AC%E7%94%B5%E8%84%91%E5%88%87"
         "%E6%8D%A2%24",
         "", "<string>1</string>", "<str", kPlainError, 500,
         [](const Target& t) {
             return B(lectern::SwitchSignalSource(lectern::kSignalLaptop, "10.1.1.1", "9600",
                                                  t.base + "DeviceMgr/"));
         },
         // the answer is not examined
         "1", "1", "1", "0"});
    cases.push_back(
        {"GetTodayScheduleByClassRoom", "GET", teach + "WS_UserMgr_G_GetTodayScheduleByClassRoom",
         "ClassRoomType=3&ClassRoomID=R1", "",
         Items({{{"TeacherID", "T001"}, {"ScheduleID", "SCH1"}, {"CourseName", "语文"}},
                {{"TeacherID", "T002"}, {"ScheduleID", "SCH2"}},
                {{"TeacherID", "t001"}, {"ScheduleID", "SCH3"}}}),
         kBroken, kPlainError, 500,
         [](const Target& t) {
             std::vector<lectern::TodayScheduleInfo> list(1);
             list[0].TeacherID = "old";
             bool ok = lectern::GetTodayScheduleByClassRoom(t.ip, t.port, "3", "R1", "T001", list);
             std::string ids;
             for (const auto& l : list) ids += l.TeacherID + ":" + l.ScheduleID + ",";
             return Join({B(ok), std::to_string(list.size()), ids});
         },
         // an error page fails like no answer: the list stays
         "1|2|t001:SCH1,t001:SCH3,", "0|0|", "0|1|old:,", "0|1|old:,"});
    cases.push_back({"GetTermInfo", "GET",
                     "/SysMgr/SysSetting/WS/Service_SysSetting.asmx/WS_SysMgr_G_GetTermInfo", "",
                     "", "<string>2024-2025学年第一学期</string>", "<string>2024", kPlainError, 500,
                     [](const Target& t) {
                         std::string term = "old";
                         bool ok = lectern::GetTermInfo(t.ip, t.port, term);
                         return Join({B(ok), term});
                     },
                     "1|2024-2025学年第一学期", "0|", "0|", "0|"});
    cases.push_back(
        {"WS_UserMgr_G_GetCourseClassByUser", "GET", teach + "WS_UserMgr_G_GetCourseClassByUser",
         "Token=tok-SECRET-1&CourseNO=&UserID=T001", "",
         Items({{{"CourseClassID", "CC1"}, {"SubjectID", "S01"}},
                {{"CourseClassID", "CC2"}, {"SubjectID", "s01"}}}),
         kBroken, kPlainError, 500,
         [](const Target& t) {
             std::vector<lectern::CourseClassInfo> list(1);
             bool ok = lectern::WS_UserMgr_G_GetCourseClassByUser(
                 t.ip, t.port, kToken, "T001", {{"S01", "语文"}, {"S02", "数学"}}, list);
             std::string names;
             for (const auto& c : list) names += c.CourseClassID + ":" + c.SubjectName + ",";
             return Join({B(ok), names});
         },
         // subject ids are compared with case
         "1|CC1:语文,CC2:,", "0|", "0|", "0|"});
    cases.push_back(
        {"WS_UserMgr_G_GetSubjectsByUser", "GET", teach + "WS_UserMgr_G_GetSubjectsByUser",
         "Token=tok-SECRET-1&UserID=T001", "",
         Items({{{"SubjectID", "S01"}, {"SubjectName", "语文"}}, {{"SubjectID", "S02"}}}), kBroken,
         kPlainError, 500,
         [](const Target& t) {
             std::vector<lectern::SubjectInfo> list = {{"old", "old"}};
             bool ok = lectern::WS_UserMgr_G_GetSubjectsByUser(t.ip, t.port, kToken, "T001", list);
             std::string s;
             for (const auto& x : list) s += x.SubjectID + ":" + x.SubjectName + ",";
             return Join({B(ok), s});
         },
         "1|S01:语文,S02:,", "0|old:old,", "0|old:old,", "0|old:old,"});
    cases.push_back(
        {"WS_UserMgr_G_GetStudent", "GET",
         "/UserMgr/UserInfoMgr/WS/Service_UserInfo.asmx/WS_UserMgr_G_GetStudent",
         "Token=tok-SECRET-1&UserID=ST1&UserName=&ClassID=&GradeID=&SchoolID=&UserClass=&"
         "TeacherID=&UpdateTime=&DataModel=",
         "",
         Items({{{"UserID", "ST1"}, {"UserName", "李明"}, {"QQ", "1"}},
                {{"UserID", "ST2"}, {"UserName", "王芳"}}}),
         kBroken, kPlainError, 500,
         [](const Target& t) {
             lectern::StudentInfo student;
             student.UserID = "old";
             bool ok = lectern::WS_UserMgr_G_GetStudent(t.ip, t.port, kToken, "ST1", student);
             return Join({B(ok), student.UserID, student.UserName, student.QQ});
         },
         // the last item stands, fields it lacks included
         "1|ST2|王芳|", "0|old||", "0|old||", "0|old||"});
    cases.push_back({"WS_UserMgr_G_GetCourseStudents", "GET",
                     teach + "WS_UserMgr_G_GetCourseStudents",
                     "Token=tok-SECRET-1&CourseNO=YW07&CourseClassIDs=CC1%2CCC2&UpdateTime=", "",
                     Items({{{"UserID", "ST1"}, {"CourseClassID", "CC1"}},
                            {{"UserID", "ST2"}, {"CourseClassID", "CC2"}}}),
                     kBroken, kPlainError, 500,
                     [](const Target& t) {
                         std::vector<lectern::CourseStudentInfo> list(1);
                         list[0].UserID = "old";
                         bool ok = lectern::WS_UserMgr_G_GetCourseStudents(t.ip, t.port, kToken,
                                                                           "YW07", "CC1,CC2", list);
                         std::string s;
                         for (const auto& x : list) s += x.UserID + ":" + x.CourseClassID + ",";
                         return Join({B(ok), s});
                     },
                     "1|ST1:CC1,ST2:CC2,", "0|old:,", "0|old:,", "0|old:,"});
    webtest::RunCallCases(cases);
}

TEST_F(BaseServicesTest, DiscoveryNeedsFourStringsUnderArrayOfString) {
    const std::string path = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";
    const struct {
        std::string body;
        std::string expected;
    } rows[] = {
        {Strings({"a", "b", "c"}), "0|old|old"},
        {Strings({"a", "b", "", ""}), "1||"},
        {Strings({"a", "b", "c", "d", "e"}), "1|c|d"},
        {"<ArrayOfAnyType><string>a</string><string>b</string><string>c</string><string>d</string>"
         "</ArrayOfAnyType>",
         "0|old|old"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, row.body));
        std::string a = "old", s = "old";
        const Target t = PeerTarget();
        const bool ok = lectern::GetSubSystemServerInfo(t.ip, t.port, "E00", "", a, s);
        EXPECT_EQ(Join({B(ok), a, s}), row.expected) << row.body;
    }
}

TEST_F(BaseServicesTest, UserAnswerNeedsNineteenItemsAndReadsLeadingDigits) {
    const std::string path = "/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo";
    const struct {
        std::size_t count;
        std::string type;
        std::string expected;
    } rows[] = {
        {18, "0", "0|old||0|0||||0"},
        {19, "abc", "1|T001|张老师|0|2|tok-SECRET-1|语文|info|1"},
        {20, "12ab", "1|T001|张老师|12|2|tok-SECRET-1|语文|info|1"},
    };
    for (const auto& row : rows) {
        auto items = UserStrings(row.count);
        items[7] = row.type;
        ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, Strings(items)));
        lectern::UserInfo user;
        user.UserID = "old";
        const Target t = PeerTarget();
        const bool ok = lectern::WS_UserMgr_G_GetUserInfo(t.ip, t.port, kToken, "D00", user);
        EXPECT_EQ(UserSummary(ok, user), row.expected) << row.count;
    }
}

TEST_F(BaseServicesTest, TokenCheckWantsTheExactAnswerAndTheRunningProduct) {
    const std::string path = "/UserMgr/Login/Api/Login.ashx";
    for (const std::string body : {"{0},{true}", "{0},{True}\r\n", " {0},{True}"}) {
        ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, body));
        const Target t = PeerTarget();
        EXPECT_FALSE(lectern::TokenCheck(t.ip, t.port, kToken)) << body;
    }
    ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, "{0},{True}"));
    lectern::SetWebClientContext({true, ""});
    const Target t = PeerTarget();
    EXPECT_TRUE(lectern::TokenCheck(t.ip, t.port, "tok-SECRET-other"));
    const auto requests = Peer().RequestsTo(path);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().query.at("params"), "D32");
}

TEST_F(BaseServicesTest, LoginServerDecoding) {
    const std::string path = "/Base/WS/Service_Basic.asmx/WS_G_GetLoginServer";
    const Target t = PeerTarget();
    // "10.0.0.5|8080" and an encoded text the decoder refuses
    const struct {
        std::string body;
        std::string expected;
    } rows[] = {{"<string>MTAuMC4wLjV8ODA4MA==</string>", "1|10.0.0.5:8080"},
                {"<string>not base64!</string>", "0|old"},
                {"<other>MTAuMC4wLjV8ODA4MA==</other>", "0|old"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, row.body));
        std::string server = "old";
        const bool ok = lectern::GetLoginServer(t.ip, t.port, server);
        EXPECT_EQ(Join({B(ok), server}), row.expected) << row.body;
    }

    // Without a decoder the call fails cleanly.
    ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, rows[0].body));
    std::string server = "old";
    EXPECT_FALSE(lectern::GetLoginServer(t.ip, t.port, server, [] { return nullptr; }));
    ASSERT_EQ(crest::com::UnregisterServer(std::getenv("DECODER_LIB")), crest::com::HResult::kOk);
    EXPECT_EQ(lectern::CreateLoginServerDecoder(), nullptr);
    EXPECT_FALSE(lectern::GetLoginServer(t.ip, t.port, server));
    EXPECT_EQ(server, "old");
    ASSERT_EQ(crest::com::RegisterServer(std::getenv("DECODER_LIB")), crest::com::HResult::kOk);
    EXPECT_TRUE(lectern::GetLoginServer(t.ip, t.port, server));
}

TEST_F(BaseServicesTest, SysConfigWithAnEmptyListKeepsTheText) {
    ASSERT_TRUE(Peer().SetAnswer("GET", "/Base/WS/Service_Basic.asmx/WS_G_GetSysConfigInfo", 200,
                                 "<ArrayOfString />"));
    std::string config = "old";
    const Target t = PeerTarget();
    EXPECT_TRUE(lectern::WS_G_GetSysConfigInfo(t.ip, t.port, config));
    EXPECT_EQ(config, "old");
}

TEST_F(BaseServicesTest, RoomNeedsAllSevenElements) {
    const std::string path =
        "/DeviceMgr/WebService/Mgr_Classroom_PC.asmx/WS_DVMX_Room_Detail_Electric_GetByMac";
    const Target t = PeerTarget();
    lectern::RoomInfo room;
    std::string service;
    ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, Room("R1", "10.0.0.1", false)));
    EXPECT_FALSE(lectern::WS_DVMX_Room_Detail_Electric_GetByMac(t.ip, t.port, room, service));
    ASSERT_TRUE(Peer().SetAnswer("GET", path, 200, Room("R1", "")));
    EXPECT_TRUE(lectern::WS_DVMX_Room_Detail_Electric_GetByMac(t.ip, t.port, room, service));
    EXPECT_TRUE(room.recordServerIp.empty());
}

TEST_F(BaseServicesTest, ScheduleWithoutClassroomSendsNothing) {
    std::vector<lectern::TodayScheduleInfo> list(1);
    const Target t = PeerTarget();
    EXPECT_FALSE(lectern::GetTodayScheduleByClassRoom(t.ip, t.port, "3", "", "T001", list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(Peer().Requests().empty());
}

TEST_F(BaseServicesTest, CourseStudentsTwiceDoesNotDoubleTheList) {
    const Target t = PeerTarget();  // the demo platform's three students
    std::vector<lectern::CourseStudentInfo> list;
    ASSERT_TRUE(
        lectern::WS_UserMgr_G_GetCourseStudents(t.ip, t.port, kToken, "YW07", "CC701", list));
    ASSERT_TRUE(
        lectern::WS_UserMgr_G_GetCourseStudents(t.ip, t.port, kToken, "YW07", "CC701", list));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(BaseServicesTest, QueryValuesArriveAsTheyWereGiven) {
    const Target t = PeerTarget();
    // A token that would rewrite the request if put in as it is.
    const std::string token = "a&SysID=D32#x y+z%20-SECRET";
    lectern::UserInfo user;
    lectern::WS_UserMgr_G_GetUserInfo(t.ip, t.port, token, "D00", user);
    auto requests = Peer().RequestsTo("/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query.size(), 2u);
    EXPECT_EQ(requests[0].query.at("Token"), token);
    EXPECT_EQ(requests[0].query.at("SysID"), "D00");

    // ANSI text goes in the ANSI code page.
    std::vector<lectern::SubjectInfo> subjects;
    lectern::WS_UserMgr_G_GetSubjectsByUser(t.ip, t.port, kToken, "张三&1", subjects);
    requests = Peer().RequestsTo(
        "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/WS_UserMgr_G_GetSubjectsByUser");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query_bytes.at("UserID"), crest::text::Utf8ToAnsi("张三&1"));
    EXPECT_EQ(requests[0].query.at("UserID"), "张三&1");
}

}  // namespace
