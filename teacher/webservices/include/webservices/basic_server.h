#pragma once
// The platform's base services (XML answers): sub-system discovery, the login
// server, the user and the token, the classroom, today's schedule, the term,
// the teacher's classes and subjects, and students.
//
// Every call is synchronous on the caller's thread, returns true on success,
// never throws and never shows a window. It logs its URL (secrets masked) and
// the answer to the main log. On failure the out arguments keep their values
// unless the call says otherwise. `ip` and `port` are the platform's address
// (the registry's WebServiceIP and WebServicePort). Every query value is
// percent-encoded in the ANSI code page.

#include <string>
#include <vector>

#include "webservices/basic_records.h"
#include "webservices/login_server_decoder.h"

namespace lectern {

// Resolves a sub-system code ("D00", "D32", "E00", "310", "843", "890") to its
// addresses: the answer's third and fourth strings. The second is the
// sub-system's service address, ending in "/"; for "D00" it is the platform
// base address of the web API.
bool GetSubSystemServerInfo(std::string ip, std::string port, std::string system_code,
                            std::string subject_code, std::string& address,
                            std::string& service_address);

// The login server as "address:port", decoded by the decoder component
// (or by `decoders`). Fails when the decoded text holds no '|'.
bool GetLoginServer(std::string ip, std::string port, std::string& login_server);
bool GetLoginServer(std::string ip, std::string port, std::string& login_server,
                    const LoginServerDecoderFactory& decoders);

// The logged-in user's record for `token`; `system_code` is the running product's.
bool WS_UserMgr_G_GetUserInfo(std::string ip, std::string port, std::string token,
                              std::string system_code, UserInfo& user);

// The platform's word on a token: valid (it answered exactly "{0},{True}"),
// refused (any other answer), or none (it could not be reached, or answered
// with an error status).
enum class TokenState { kValid, kRefused, kNoAnswer };
TokenState CheckToken(std::string ip, std::string port, std::string token);

// True only when the platform answers exactly "{0},{True}".
bool TokenCheck(std::string ip, std::string port, std::string token);

// What the teacher is told when a token was not confirmed: the login expired,
// or the platform could not be reached (no login is to blame then).
inline constexpr const char* kLoginExpiredText = "用户登录已失效，请重新登录！";
inline constexpr const char* kPlatformUnreachableText = "无法连接平台服务器，请检查网络后重试！";
inline const char* TokenRefusalText(TokenState state) {
    return state == TokenState::kNoAnswer ? kPlatformUnreachableText : kLoginExpiredText;
}

// The base platform's configuration text (its version): the first string.
bool WS_G_GetSysConfigInfo(std::string ip, std::string port, std::string& config);

// This PC's classroom, found by the context's MAC address in the device
// management sub-system ("E00"), whose service address goes to
// `service_address`. The room is emptied first; true when its id is not empty.
bool WS_DVMX_Room_Detail_Electric_GetByMac(std::string ip, std::string port, RoomInfo& room,
                                           std::string& service_address);

// Kinds of SwitchSignalSource.
enum SignalSource : int {
    kSignalDisplay = 1,
    kSignalLaptop = 2,
    kSignalDocumentCamera = 3,
};

// Switches the classroom's signal source through its central control; the
// answer is not examined. False for an unknown kind or a transport failure.
bool SwitchSignalSource(int kind, std::string central_ip, std::string central_port,
                        std::string service_address);

// Today's lessons of the classroom that belong to `teacher_id` (compared
// without regard to case; the kept TeacherID is in lower case). An empty
// classroom id fails at once.
bool GetTodayScheduleByClassRoom(std::string ip, std::string port, std::string room_type,
                                 std::string room_id, std::string teacher_id,
                                 std::vector<TodayScheduleInfo>& schedule);

// The current term (emptied first).
bool GetTermInfo(std::string ip, std::string port, std::string& term);

// The teacher's teaching classes (emptied first); each SubjectName comes from
// `subjects` by SubjectID.
bool WS_UserMgr_G_GetCourseClassByUser(std::string ip, std::string port, std::string token,
                                       std::string user_id,
                                       const std::vector<SubjectInfo>& subjects,
                                       std::vector<CourseClassInfo>& classes);

// The teacher's subjects (replaced once an answer arrived).
bool WS_UserMgr_G_GetSubjectsByUser(std::string ip, std::string port, std::string token,
                                    std::string user_id, std::vector<SubjectInfo>& subjects);

// One student's record: the last item of the answer stands.
bool WS_UserMgr_G_GetStudent(std::string ip, std::string port, std::string token,
                             std::string user_id, StudentInfo& student);

// The students of teaching classes; the list is replaced by the answer's.
bool WS_UserMgr_G_GetCourseStudents(std::string ip, std::string port, std::string token,
                                    std::string course_no, std::string course_class_ids,
                                    std::vector<CourseStudentInfo>& students);

}  // namespace lectern
