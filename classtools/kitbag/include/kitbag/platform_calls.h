#pragma once
// The subject tools' calls to the school platform when the question window
// opens: the roster of a course class, the students of a class as a fallback,
// and the teacher's token check. Each call makes its own web client on the
// calling thread and blocks it for at most the web client's time limits.

#include <string>
#include <string_view>

#include "kitbag/question_context.h"

namespace kitbag {

// Result codes of the roster calls besides the student count (0 or more).
inline constexpr int kRosterParameterError = -2;  // the platform's "error" "1"
inline constexpr int kRosterOtherError = -3;      // any other "error" code
inline constexpr int kRosterNoJson = -4;          // no answer, or not of the roster's shape

// GET "UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx" with method
// GetCourseStudents and the parameters "|<id>|". On success `list` is
// replaced by the roster and its length returned.
int GetCourseStudents(const std::string& platform_url, const std::string& token,
                      const std::string& course_class_id, StudentList& list);

// GET "UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx" with method GetStudent
// and the parameters "||<id>||||||". The student count, or kRosterNoJson for
// every failure.
int GetStudent(const std::string& platform_url, const std::string& token,
               const std::string& class_id, StudentList& list);

// GET "UserMgr/Login/Api/Login.ashx" with method TokenCheck: true only when
// the (decoded) answer is exactly "{0},{True}".
bool TokenCheck(const std::string& platform_url, const std::string& token);

// The query-value form of a text's UTF-8 bytes: letters, digits and "-._~"
// stay, a space becomes '+', every other byte '%' and two upper-case
// hexadecimal digits; so a value holding '&', '=' or '#' stays one value.
std::string UrlEncodeKeepPunct(std::string_view text);

}  // namespace kitbag
