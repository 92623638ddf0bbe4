// The demo platform's own answers (what the run command starts) read by the
// client: a teacher, today's schedule, a course and its students.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "webservices/basic_server.h"
#include "webservices/web_client_context.h"
#include "webservices/web_server.h"

namespace {

namespace ws = lectern::WebServer;
using webtest::Peer;
using webtest::PeerTarget;
using webtest::Target;

// The steps form one chain and must stay in this order: the user found first gives the id for the
// schedule and subject calls, the room gives the id for the course and attachment calls, and the
// package version gates the online-course calls at the end. No answer is set on the peer here, so
// each reply is the one it gives by itself.
TEST(DemoPlatformTest, ATeachersLoginDay) {
    ASSERT_TRUE(Peer().Reset()) << Peer().error();
    // The room lookup by MAC below has no parameter for an address, so the one it needs must be
    // set in the client context first.
    lectern::SetWebClientContext({false, "00-1A-2B-3C-4D-5E"});
    const Target t = PeerTarget();

    std::string address, base;
    ASSERT_TRUE(lectern::GetSubSystemServerInfo(t.ip, t.port, "D00", "", address, base));
    EXPECT_EQ(base, t.base);
    std::string login_server;
    ASSERT_TRUE(lectern::GetLoginServer(t.ip, t.port, login_server));
    // The login server comes back as plain "ip:port", while the base address above has the scheme
    // and a closing slash.
    EXPECT_EQ(login_server, t.ip + ":" + t.port);
    lectern::UserInfo user;
    ASSERT_TRUE(lectern::WS_UserMgr_G_GetUserInfo(t.ip, t.port, "demo-token", "D00", user));
    EXPECT_EQ(user.UserID, "T001");
    EXPECT_EQ(user.UserName, "张老师");

    lectern::RoomInfo room;
    std::string device_service;
    // ASSERT, because the signal switch, the schedule and the later room calls all use what this
    // lookup fills in.
    ASSERT_TRUE(lectern::WS_DVMX_Room_Detail_Electric_GetByMac(t.ip, t.port, room, device_service));
    EXPECT_TRUE(lectern::SwitchSignalSource(lectern::kSignalDisplay, room.centralIp,
                                            room.centralPort, device_service));
    std::vector<lectern::TodayScheduleInfo> schedule;
    ASSERT_TRUE(lectern::GetTodayScheduleByClassRoom(t.ip, t.port, "3", room.roomId, user.UserID,
                                                     schedule));
    EXPECT_EQ(schedule.size(), 2u);
    std::vector<lectern::SubjectInfo> subjects;
    ASSERT_TRUE(
        lectern::WS_UserMgr_G_GetSubjectsByUser(t.ip, t.port, "demo-token", user.UserID, subjects));
    std::vector<lectern::CourseClassInfo> classes;
    ASSERT_TRUE(lectern::WS_UserMgr_G_GetCourseClassByUser(t.ip, t.port, "demo-token", user.UserID,
                                                           subjects, classes));
    // ASSERT stops the test here on an empty list, since classes[0] is read next and its two ids
    // select the students.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].SubjectName, "语文");
    std::vector<lectern::CourseStudentInfo> students;
    ASSERT_TRUE(lectern::WS_UserMgr_G_GetCourseStudents(
        t.ip, t.port, "demo-token", classes[0].CourseNO, classes[0].CourseClassID, students));
    ASSERT_EQ(students.size(), 3u);
    lectern::StudentInfo student;
    ASSERT_TRUE(
        lectern::WS_UserMgr_G_GetStudent(t.ip, t.port, "demo-token", students[1].UserID, student));
    // The course list and the single lookup must agree on the same student.
    EXPECT_EQ(student.UserName, students[1].UserName);
    std::string term;
    EXPECT_TRUE(lectern::GetTermInfo(t.ip, t.port, term));

    // 5101 is a version for which the online-course calls send nothing and return false, so the
    // last two checks pass only if the platform's answer has replaced it.
    int version = 5101;
    ASSERT_TRUE(ws::GetPackageVersion(base, version));
    EXPECT_GT(version, 5302);
    // Starts false, so the true checked below can come only from the answer.
    bool preset = false;
    EXPECT_TRUE(ws::GetTokenIdentity(base, "demo-token", "D00001", "D00", preset));
    EXPECT_TRUE(preset);
    std::vector<lectern::TodayCourseInfo> courses;
    // Success is 0 here, not true; the same holds for InsertTeacherSetup and
    // GetOpenfireServerInfo.
    EXPECT_EQ(ws::GetTodayCourseByRoomID(base, room.roomId, user.UserID, courses), 0);
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0].ListenClass.size(), 1u);
    EXPECT_TRUE(ws::IsCourseExist(base, courses[0].CourseID));
    lectern::FtpServerInfo ftp;
    // The call returns nothing, so a filled Url is the sign that it worked.
    ws::GetFtpServerInfo(base, ftp);
    EXPECT_FALSE(ftp.Url.empty());
    lectern::ServerInfo zmq;
    EXPECT_TRUE(ws::GetServerInfo(base, "ZmqSend", zmq));
    lectern::TeacherSetupInfo setup;
    EXPECT_TRUE(ws::GetTeacherSetup(base, user.UserID, setup));
    // Writes back the setup just read, so the stored values must be accepted again as they are.
    EXPECT_EQ(ws::InsertTeacherSetup(base, setup), 0);
    std::string time, chat;
    EXPECT_TRUE(ws::GetServerSystemTime(base, time));
    EXPECT_EQ(ws::GetOpenfireServerInfo(base, chat), 0);
    lectern::ClassroomFtpInfo share;
    EXPECT_TRUE(ws::GetClassroomFtpInfo(base, room.roomId, room.roomName, share));
    std::vector<lectern::CourseAttachment> attachments;
    EXPECT_TRUE(ws::GetCourseAttachments(base, schedule[0].ScheduleID, room.roomId, attachments));
    EXPECT_EQ(attachments.size(), 1u);
    // The time is the server time read above, and the schedule id is the one whose attachments
    // were just listed.
    EXPECT_TRUE(ws::AddCourseAttachment(base, "板书.png", "/CRFTP/R101/板书.png", time, "4",
                                        schedule[0].ScheduleID, "1024", user.UserID, user.UserName,
                                        room.roomId));
    EXPECT_TRUE(ws::InsertOnlineCourse(base, version, {}));
    EXPECT_TRUE(ws::DeleteOnlineCourse(base, version, "127.0.0.1"));
}

}  // namespace
