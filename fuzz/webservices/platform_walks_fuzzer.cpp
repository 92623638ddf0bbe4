// The platform calls' walks over their answers: the first byte picks a
// call, the rest is the answer's body, served on loopback for every request
// the call makes, so it passes the HTTP client's percent and code-page
// decoding and the JSON or XML readers before the walk. A call gives a
// result or fails; lists keep only what they promise.

#include <glog/logging.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/answer_server.h"
#include "webservices/basic_server.h"
#include "webservices/web_client_context.h"
#include "webservices/web_server.h"

namespace {

using namespace lectern;

// Aborts rather than using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// records the input that broke one.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Mixed case on purpose of the checks below: they compare with Lower(kTeacher), "tea01", so a walk
// that kept the id as passed in would fail them.
constexpr const char* kTeacher = "Tea01";

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Platform {
    // The members are built before this body runs, so the server already has its port here. The
    // settings are process-wide and hold for every later call.
    Platform() {
        // Every call logs its address and answer; a million runs need none of it.
        FLAGS_minloglevel = google::GLOG_FATAL;
        // Starts from the current settings and changes three fields, so the others keep their
        // values.
        crest::http::HttpServiceSettings settings = GetWebHttpSettings();
        settings.operation_log = nullptr;
        settings.log_failures = false;
        settings.total_timeout = std::chrono::seconds(5);
        SetWebHttpSettings(settings);
        SetWebClientContext({false, "00-11-22-33-44-55"});
    }
    crest::fuzz::AnswerServer server;
    std::string ip = "127.0.0.1";
    // Must stay declared after `server`: members are initialized in declaration order, and this
    // one reads the server's port.
    std::string port = std::to_string(server.port());
};

using Call = std::function<void(const Platform&)>;

const std::vector<Call>& Calls() {
    // Built once, on first use. Inputs pick an entry by position, so adding, removing or
    // reordering entries changes which call a saved input reaches.
    static const std::vector<Call> calls = {
        [](const Platform& p) {
            std::vector<TodayCourseInfo> courses;
            WebServer::GetTodayCourseByRoomID(p.server.Base(), "R1", kTeacher, courses);
            // The call's result is ignored: whatever rows it leaves, even on failure, must belong
            // to the teacher asked for. An empty list passes.
            for (const auto& course : courses) Check(course.TeacherID == Lower(kTeacher));
        },
        [](const Platform& p) {
            ServerInfo server;
            WebServer::GetServerInfo(p.server.Base(), "ZmqSend", server);
        },
        [](const Platform& p) {
            TeacherSetupInfo setup;
            WebServer::GetTeacherSetup(p.server.Base(), kTeacher, setup);
        },
        [](const Platform& p) {
            int version = 5101;
            WebServer::GetPackageVersion(p.server.Base(), version);
        },
        [](const Platform& p) {
            ClassroomFtpInfo ftp;
            WebServer::GetClassroomFtpInfo(p.server.Base(), "R1", "Room", ftp);
        },
        [](const Platform& p) {
            std::vector<CourseAttachment> attachments(1);  // emptied first
            // The list starts with one element, so a call that fails without clearing it is caught
            // here. A successful call may leave any number of rows.
            if (!WebServer::GetCourseAttachments(p.server.Base(), "L1", "R1", attachments))
                Check(attachments.empty());
        },
        [](const Platform& p) {
            bool preset = false;
            WebServer::GetTokenIdentity(p.server.Base(), "token", "M1", "S1", preset);
        },
        [](const Platform& p) {
            // The calls in this entry all get the same body, so one input is read as four
            // different answers.
            FtpServerInfo ftp;
            WebServer::GetFtpServerInfo(p.server.Base(), ftp);
            std::string text;
            WebServer::GetServerSystemTime(p.server.Base(), text);
            WebServer::GetOpenfireServerInfo(p.server.Base(), text);
            WebServer::IsCourseExist(p.server.Base(), "C1");
        },
        [](const Platform& p) {
            std::string address, service;
            GetSubSystemServerInfo(p.ip, p.port, "D00", "", address, service);
        },
        [](const Platform& p) {
            UserInfo user;
            WS_UserMgr_G_GetUserInfo(p.ip, p.port, "token", "D00", user);
        },
        [](const Platform& p) {
            RoomInfo room;
            std::string service;
            // Only a reported success promises a room id; after a failure `room` is not looked at.
            if (WS_DVMX_Room_Detail_Electric_GetByMac(p.ip, p.port, room, service))
                Check(!room.roomId.empty());
        },
        [](const Platform& p) {
            std::vector<TodayScheduleInfo> lessons;
            GetTodayScheduleByClassRoom(p.ip, p.port, "1", "R1", kTeacher, lessons);
            for (const auto& lesson : lessons) Check(lesson.TeacherID == Lower(kTeacher));
        },
        [](const Platform& p) {
            std::vector<SubjectInfo> subjects;
            WS_UserMgr_G_GetSubjectsByUser(p.ip, p.port, "token", kTeacher, subjects);
            std::vector<CourseClassInfo> classes;
            // Takes `subjects` as the call above left it, whether or not that call succeeded, so
            // values from the input also reach this walk as an argument.
            WS_UserMgr_G_GetCourseClassByUser(p.ip, p.port, "token", kTeacher, subjects, classes);
        },
        [](const Platform& p) {
            StudentInfo student;
            WS_UserMgr_G_GetStudent(p.ip, p.port, "token", "S1", student);
            std::vector<CourseStudentInfo> students;
            WS_UserMgr_G_GetCourseStudents(p.ip, p.port, "token", "C1", "K1,K2", students);
        },
        [](const Platform& p) {
            std::string text;
            GetTermInfo(p.ip, p.port, text);
            WS_G_GetSysConfigInfo(p.ip, p.port, text);
            TokenCheck(p.ip, p.port, "token");
        },
    };
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lives for the whole run, so inputs share one server and one port; only the body changes
    // between them.
    static Platform platform;
    // An empty input has no byte to pick a call. With port 0 there is no server to ask, so every
    // input returns here untested.
    if (size == 0 || platform.server.port() == 0) return 0;
    // Has to come before the call, which fetches this body while it runs. An input of one byte
    // gives an empty body.
    platform.server.SetBody(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // The remainder keeps any byte in range: with the 15 entries above, 20 gives 20 % 15 = 5, the
    // sixth entry, GetCourseAttachments.
    Calls()[data[0] % Calls().size()](platform);
    return 0;
}
