// The web API ({"error":..,"data":..}) against the platform peer.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "webservices/web_server.h"

namespace {

namespace ws = lectern::WebServer;
using webtest::B;
using webtest::CallCase;
using webtest::Peer;
using webtest::PeerTarget;
using webtest::Target;

// Reports no error but ends inside the data array, so only a failed parse can reject it.
constexpr const char* kBroken = R"({"error":"0","data":[)";
// The parameters travel as one text joined by bars, each bar sent as %7C. The hyphens of the
// password are sent as %2D here, while the AlterEndTime query below keeps the hyphens of its date
// as they are.
constexpr const char* kSetupQuery =
    "method=InsertTeacherSetup&params=T001%7CCorvel%E8%AE%B2%E8%AF%BE1%E7%8F%AD%7Cwifi%2DSECRET%2D4"
    "%7C1%7C2%7C%E5%A4%87%E6%B3%A8";
// Sixteen fields joined by bars. Empty ones keep their place: four lie between the subject name
// and CC1, and two between CC1 and the closing 3, which matches the lesson kind a free lesson gets
// in the last test. Dropping an empty field would shift all that follow it.
constexpr const char* kScheduleQuery =
    "method=InsertSchedule&params=L1%7CCorvel%E8%AE%B2%E8%AF%BE1%E7%8F%AD%7CT001%7C%E5%BC%A0%E8%80"
    "%81%E5%B8%88%7CR1%7C%E4%B8%80%E5%8F%B7%E6%95%99%E5%AE%A4%7CS01%7C%E8%AF%AD%E6%96%87%7C%7C%7C"
    "%7C%7CCC1%7C%7C%7C3";

// An empty part still gets its bar, so "old||" reads as one old value followed by two empty ones.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

lectern::RoomInfo TestRoom() {
    lectern::RoomInfo room;
    room.roomId = "R1";
    room.roomName = "一号教室";
    return room;
}

// An empty name makes InsertSchedule fall back on its default course name; the id stays CC1 in
// both uses.
lectern::CourseClassInfo TestClass(const std::string& name) {
    lectern::CourseClassInfo c;
    c.CourseClassID = "CC1";
    c.CourseClassName = name;
    return c;
}

class WebApiTest : public ::testing::Test {
  protected:
    // A clean peer is needed by the tests that check that no request, or an exact number of them,
    // was sent.
    void SetUp() override { ASSERT_TRUE(Peer().Reset()) << Peer().error(); }
};

TEST_F(WebApiTest, EachCallAgainstThePeer) {
    const std::string server = "/Orbhall/WebApi/Server.ashx";
    const std::string course = "/Orbhall/WebApi/Course.ashx";
    const std::string teach = "/Orbhall/WebApi/Teach.ashx";
    const std::string no_data = R"({"error":"1","data":[]})";
    std::vector<CallCase> cases;
    // Each out value starts as "old", so a summary shows whether a failed call touched it.
    cases.push_back({"GetServerSystemTime", "GET", "/Orbhall/WebApi/Common.ashx",
                     "method=getsystemtime&params=1", "",
                     R"({"error":"0","data":"2024-03-01 10:00:00"})", kBroken, R"({"error":"1"})",
                     200,
                     [](const Target& t) {
                         std::string time = "old";
                         bool ok = ws::GetServerSystemTime(t.base, time);
                         return Join({B(ok), time});
                     },
                     "1|2024-03-01 10:00:00", "0|old", "0|old", "0|old"});
    // Two entries come back and only the first is used. The call returns nothing, so its failure
    // shows only in the old Url being kept.
    cases.push_back(
        {"GetFtpServerInfo", "GET", server, "method=GetFtpServerInfo&params=0", "",
         R"({"error":"0","data":[{"Url":"ftp://h/","UserName":"u1","UserPwd":"ftp-SECRET-3"},{"Url":"x"}]})",
         kBroken, no_data, 200,
         [](const Target& t) {
             lectern::FtpServerInfo ftp{"old", "", ""};
             ws::GetFtpServerInfo(t.base, ftp);
             return Join({ftp.Url, ftp.UserName, ftp.UserPwd});
         },
         "ftp://h/|u1|ftp-SECRET-3", "old||", "old||", "old||"});
    // The query names the room alone, so the choice of teacher is made by the client. It ignores
    // case: T001 matches both T001 and t001, and the ids come out in small letters. L2 belongs to
    // T002 and is dropped. The number 1 in LiveStatus becomes text, and a missing one stays empty.
    cases.push_back(
        {"GetTodayCourseByRoomID", "GET", course, "method=GetTodayCourseByRoomID&params=R1", "",
         R"({"error":"0","data":[)"
         R"({"CourseID":"L1","TeacherID":"T001","StartTime":"14:00","ListenClass":[{"ListenClassID":"C2","ListenClassName":"二班"}]},)"
         R"({"CourseID":"L2","TeacherID":"T002","ListenClass":[{"ListenClassID":"C3"}]},)"
         R"({"CourseID":"L3","TeacherID":"t001","ListenClass":[{"ListenClassID":"C4"}],"LiveStatus":1}]})",
         kBroken, no_data, 200,
         [](const Target& t) {
             std::vector<lectern::TodayCourseInfo> list(1);
             list[0].CourseID = "old";
             int r = ws::GetTodayCourseByRoomID(t.base, "R1", "T001", list);
             std::string s;
             for (const auto& c : list) {
                 s += c.CourseID + ":" + c.TeacherID + ":" + c.LiveStatus + ":";
                 for (const auto& l : c.ListenClass) s += l.ListenClassID + l.ListenClassName;
                 s += ",";
             }
             return Join({std::to_string(r), s});
         },
         // each course keeps only its own listen classes
         "0|L1:t001::C2二班,L3:t001:1:C4,", "-1|", "0|", "-1|old:::,"});
    // The port arrives as the number 5555 and must be read as text. An empty data array counts as
    // not found and leaves the old values.
    cases.push_back(
        {"GetServerInfo", "GET", server, "method=GetServerInfo&params=ZmqSend", "",
         R"({"error":"0","data":[{"ServerNo":"ZmqSend","ServerIP":"10.0.0.2","ServerPort":5555,"UserPwd":"srv-SECRET-8"}]})",
         kBroken, no_data, 200,
         [](const Target& t) {
             lectern::ServerInfo s;
             s.ServerNo = "old";
             bool ok = ws::GetServerInfo(t.base, "ZmqSend", s);
             return Join({B(ok), s.ServerNo, s.ServerIP, s.ServerPort});
         },
         "1|ZmqSend|10.0.0.2|5555", "0|old||", "0|old||", "0|old||"});
    // The result is the platform's own error number, here 3, and -1 when no readable answer
    // arrived. A caller can so tell a refusal by the platform from a failed call.
    cases.push_back({"InsertTeacherSetup", "GET", teach, kSetupQuery, "",
                     R"({"error":"0","data":"True"})", kBroken, R"({"error":"3","data":"False"})",
                     200,
                     [](const Target& t) {
                         // no course name: the default one goes; the teacher's name never does
                         lectern::TeacherSetupInfo setup{"T001", "张老师", "",    "wifi-SECRET-4",
                                                         "1",    "2",      "备注"};
                         return std::to_string(ws::InsertTeacherSetup(t.base, setup));
                     },
                     "0", "-1", "3", "-1"});
    cases.push_back(
        {"GetTeacherSetup", "GET", teach, "method=GetTeacherSetup&params=T001", "",
         R"({"error":"0","data":[{"TeacherID":"T001","CourseName":"Corvel讲课1班","WIFIPassword":"wifi-SECRET-4"}]})",
         kBroken, no_data, 200,
         [](const Target& t) {
             lectern::TeacherSetupInfo setup;
             setup.TeacherID = "old";
             bool ok = ws::GetTeacherSetup(t.base, "T001", setup);
             return Join({B(ok), setup.TeacherID, setup.CourseName, setup.WIFIPassword});
         },
         "1|T001|Corvel讲课1班|wifi-SECRET-4", "0|old||", "0|old||", "0|old||"});
    // The version arrives as text and is turned into a number. An empty text with error "0" still
    // fails the call and must leave 5101 in place, not turn it into 0.
    cases.push_back({"GetPackageVersion", "GET", server, "method=GetPackageVersion&params=1", "",
                     R"({"error":"0","data":"5300"})", kBroken, R"({"error":"0","data":""})", 200,
                     [](const Target& t) {
                         int version = 5101;
                         bool ok = ws::GetPackageVersion(t.base, version);
                         return Join({B(ok), std::to_string(version)});
                     },
                     "1|5300", "0|5101", "0|5101", "0|5101"});
    // With error 2 the address is still set to "x", so the out value is taken from any readable
    // answer and the result must be checked before it is used.
    cases.push_back(
        {"GetOpenfireServerInfo", "GET", server, "method=GetOpenfireServerInfo&params=Openfire", "",
         R"({"error":"0","data":"10.0.0.9"})", kBroken, R"({"error":"2","data":"x"})", 200,
         [](const Target& t) {
             std::string chat = "old";
             int r = ws::GetOpenfireServerInfo(t.base, chat);
             return Join({std::to_string(r), chat});
         },
         "0|10.0.0.9", "-1|old", "2|x", "-1|old"});
    // Only the text "True" counts; the JSON value true in the error answer does not. The id C&1
    // must be sent as C%261, or its second half would be read as another parameter.
    cases.push_back({"IsCourseExist", "GET", course, "method=IsCourseExist&params=C%261", "",
                     R"({"error":"0","data":"True"})", kBroken, R"({"error":"0","data":true})", 200,
                     [](const Target& t) { return B(ws::IsCourseExist(t.base, "C&1")); }, "1", "0",
                     "0", "0"});
    // The four minutes are added before the request is sent, so end is changed in all four runs:
    // 09:40 becomes 09:44 even when the connection is refused.
    cases.push_back({"AlterEndTime", "GET", course,
                     "method=alterendtime&params=LIVE1%7C2024-03-01%2009%3A44%3A00", "",
                     R"({"error":"0","data":"True"})", kBroken, R"({"error":"0","data":"False"})",
                     200,
                     [](const Target& t) {
                         std::string end = "2024-03-01 09:40:00";
                         bool ok = ws::AlterEndTime(t.base, "LIVE1", end);
                         return Join({B(ok), end});
                     },
                     "1|2024-03-01 09:44:00", "0|2024-03-01 09:44:00", "0|2024-03-01 09:44:00",
                     "0|2024-03-01 09:44:00"});
    // The lesson id and the default course name are in the schedule whether or not the platform
    // accepts it, so they are settled on the client's side. This call needs no data member in the
    // answer, only the error number, which it returns.
    cases.push_back(
        {"InsertSchedule", "GET", course, kScheduleQuery, "", R"({"error":"0"})", kBroken,
         R"({"error":"5"})", 200,
         [](const Target& t) {
             lectern::ScheduleInfo schedule;
             schedule.LessonID = "L1";
             int r = ws::InsertSchedule(t.base, false, TestRoom(), false, "T001", "张老师", "S01",
                                        "语文", {}, schedule, {}, TestClass(""));
             return Join({std::to_string(r), schedule.LessonID, schedule.CourseName});
         },
         "0|L1|Corvel讲课1班", "-1|L1|Corvel讲课1班", "5|L1|Corvel讲课1班", "-1|L1|Corvel讲课1班"});
    // True, false, false is the combination of flags that sends; the last test changes them one at
    // a time. The schedule has no end time, so the parameter ends right after the bar.
    cases.push_back(
        {"InsertScheduleEndTime", "GET", course, "method=InsertScheduleEndTime&params=L1%7C", "",
         R"({"error":"0"})", kBroken, R"({"error":"4"})", 200,
         [](const Target& t) {
             lectern::ScheduleInfo schedule;
             schedule.LessonID = "L1";
             return std::to_string(ws::InsertScheduleEndTime(t.base, true, false, false, schedule));
         },
         "0", "-1", "4", "-1"});
    webtest::RunCallCases(cases);
}

// All four answers are valid JSON, but each has a value of the wrong kind: an object where text
// belongs, an object in place of the data array, text in place of the listen classes, and an array
// as the whole answer. Each must be reported as a failure and not as an exception or an empty
// result.
TEST_F(WebApiTest, MembersOfTheWrongKindFailTheCall) {
    const Target t = PeerTarget();
    ASSERT_TRUE(Peer().SetAnswer("GET", "/Orbhall/WebApi/Server.ashx", 200,
                                 R"({"error":"0","data":[{"ServerIP":{"a":1}}]})"));
    lectern::ServerInfo server;
    EXPECT_FALSE(ws::GetServerInfo(t.base, "ZmqSend", server));
    ASSERT_TRUE(Peer().SetAnswer("GET", "/Orbhall/WebApi/Server.ashx", 200,
                                 R"({"error":"0","data":{"ServerIP":"x"}})"));
    EXPECT_FALSE(ws::GetServerInfo(t.base, "ZmqSend", server));
    ASSERT_TRUE(Peer().SetAnswer("GET", "/Orbhall/WebApi/Course.ashx", 200,
                                 R"({"error":"0","data":[{"CourseID":"L1","ListenClass":"C2"}]})"));
    std::vector<lectern::TodayCourseInfo> courses;
    EXPECT_EQ(ws::GetTodayCourseByRoomID(t.base, "R1", "", courses), -1);
    ASSERT_TRUE(Peer().SetAnswer("GET", "/Orbhall/WebApi/Server.ashx", 200, R"(["5300"])"));
    int version = 5101;
    EXPECT_FALSE(ws::GetPackageVersion(t.base, version));
    // The failed call must not have changed the version.
    EXPECT_EQ(version, 5101);
}

// An empty data array with error "1" means that nothing is stored. The same error without data, or
// the same body with status 500, is a failed call. GetTeacherSetup returns false for both, so a
// caller that needs the difference must use this lookup.
TEST_F(WebApiTest, TeacherSetupLookupTellsNoneStoredFromAFailedCall) {
    using Lookup = ws::TeacherSetupLookup;
    const struct {
        int status;
        const char* body;
        Lookup result;
    } rows[] = {
        {200, R"({"error":"0","data":[{"TeacherID":"T001","Remark":"1#3#2#1"}]})", Lookup::kFound},
        {200, R"({"error":"1","data":[]})", Lookup::kNone},
        {200, R"({"error":"0","data":[)", Lookup::kFailed},
        {200, R"({"error":"1"})", Lookup::kFailed},
        {200, R"({"error":"0","data":"x"})", Lookup::kFailed},
        {200, R"({"error":"0","data":[{"Remark":{"a":1}}]})", Lookup::kFailed},
        {500, R"({"error":"1","data":[]})", Lookup::kFailed},
    };
    const Target t = PeerTarget();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        ASSERT_TRUE(Peer().SetAnswer("GET", "/Orbhall/WebApi/Teach.ashx", row.status, row.body));
        // Made anew for each row, so a Remark found in the first row cannot show up in a later
        // one.
        lectern::TeacherSetupInfo setup;
        EXPECT_EQ(ws::LookUpTeacherSetup(t.base, "T001", setup), row.result);
        EXPECT_EQ(setup.Remark, row.result == Lookup::kFound ? "1#3#2#1" : "");
    }
}

TEST_F(WebApiTest, AlterEndTimeAddsFourMinutes) {
    // The seconds are dropped: 09:56:30 gives 10:00:00, not 10:00:30. A time without seconds is
    // accepted and completed, and 09:58 carries over into the next hour. A text without a date is
    // not changed but is still sent.
    const struct {
        std::string given;
        std::string sent;
    } rows[] = {
        {"2024-03-01 09:40:00", "2024-03-01 09:44:00"},
        {"2024-03-01 09:56:30", "2024-03-01 10:00:00"},
        {"2024-03-01 09:58", "2024-03-01 10:02:00"},
        {"09:40", "09:40"},
    };
    const Target t = PeerTarget();
    for (const auto& row : rows) {
        // Without the reset the request count would grow by one with each row.
        ASSERT_TRUE(Peer().Reset());
        std::string end = row.given;
        ws::AlterEndTime(t.base, "LIVE1", end);
        EXPECT_EQ(end, row.sent);
        const auto requests = Peer().RequestsTo("/Orbhall/WebApi/Course.ashx");
        ASSERT_EQ(requests.size(), 1u);
        // The peer's query map holds the decoded value, so the bar is compared as such and not as
        // %7C.
        EXPECT_EQ(requests[0].query.at("params"), "LIVE1|" + row.sent);
    }
}

TEST_F(WebApiTest, InsertScheduleSendsOnlyLessonsThePlatformDoesNotKnow) {
    const Target t = PeerTarget();
    lectern::TodayScheduleInfo lesson;
    lesson.ScheduleID = "SCH1";
    lesson.CourseName = "语文";
    lesson.ClassDate = "2024-03-01";
    lesson.StartTime = "08:00";
    lesson.EndTime = "08:45";
    lectern::ScheduleInfo schedule;
    // The second argument is true and a lesson of today's schedule is given. The call copies that
    // lesson into the schedule and returns 0 without sending. Date, start time and ":00" are put
    // together to 2024-03-01 08:00:00.
    EXPECT_EQ(ws::InsertSchedule(t.base, true, TestRoom(), false, "T001", "张老师", "S01", "语文",
                                 {}, schedule, lesson, TestClass("一班")),
              0);
    EXPECT_EQ(schedule.LessonID, "SCH1");
    EXPECT_EQ(schedule.StartTime, "2024-03-01 08:00:00");
    EXPECT_EQ(schedule.LessonKind, "1");
    EXPECT_TRUE(Peer().Requests().empty());

    // A free lesson gets a new id once and keeps it.
    lectern::ScheduleInfo free_lesson;
    EXPECT_EQ(ws::InsertSchedule(t.base, false, TestRoom(), false, "T001", "张老师", "S01", "语文",
                                 {}, free_lesson, {}, TestClass("")),
              0);
    // Kept to compare with the id after the second call.
    const std::string id = free_lesson.LessonID;
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(free_lesson.CourseName, "Corvel讲课1班");
    EXPECT_EQ(free_lesson.LessonKind, "3");
    // The same lesson again, now with a class name and the fourth argument true: the kind changes
    // from 3 to 2, but the id must not, or the platform would see two lessons.
    ws::InsertSchedule(t.base, false, TestRoom(), true, "T001", "张老师", "S01", "语文", {},
                       free_lesson, {}, TestClass("一班"));
    EXPECT_EQ(free_lesson.LessonID, id);
    EXPECT_EQ(free_lesson.LessonKind, "2");
    const auto requests = Peer().RequestsTo("/Orbhall/WebApi/Course.ashx");
    ASSERT_EQ(requests.size(), 2u);
    // The bar is included in the comparison, so the id must be the whole first field and not just
    // the beginning of a longer one.
    EXPECT_EQ(requests[1].query.at("params").substr(0, id.size() + 1), id + "|");

    // Ending it is sent only for such a lesson, and only when logged in.
    EXPECT_EQ(ws::InsertScheduleEndTime(t.base, false, false, false, free_lesson), -1);
    EXPECT_EQ(ws::InsertScheduleEndTime(t.base, true, true, false, free_lesson), -1);
    EXPECT_EQ(ws::InsertScheduleEndTime(t.base, true, false, true, free_lesson), -1);
    // Still the two requests of InsertSchedule: the -1 results above came without a request, not
    // from a failed one.
    EXPECT_EQ(Peer().RequestsTo("/Orbhall/WebApi/Course.ashx").size(), 2u);
}

}  // namespace
