// Demo answers of the platform's base services (XML): discovery, the login
// server, the user, the classroom, today's schedule, the term,
// the teacher's classes and subjects, and students. The demo teacher is
// "T001" with the token "demo-token"; a token of the user login service
// (endpoints_usermgr.cpp) is its account's.
//
// The teacher program percent-decodes every answer of these services, so
// the answers escape '%' and '+'.
#include <ctime>
#include <string>
#include <vector>

#include "answer_text.h"
#include "demo_class.h"
#include "endpoint_table.h"
#include "login_tokens.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr const char* kTeacher = "T001";

using crest::peer::PercentSafe;

// Works in one pass over the input, so the '&' of an entity just written is not escaped again.
// Quotes stay as they are, which is enough for element text but not for attribute values.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

Response Xml(const std::string& body) {
    Response r;
    // PercentSafe runs last, over the finished document with its declaration and markup. Callers
    // therefore pass plain XML and must not escape '%' or '+' themselves, or they would be escaped
    // twice.
    r.body = PercentSafe("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body);
    r.content_type = kXml;
    return r;
}

// The items have no names, so a reader can tell them apart only by position. An empty item still
// gets its own <string></string> and keeps the later ones in place.
std::string StringArray(const std::vector<std::string>& items) {
    std::string xml = "<ArrayOfString>";
    for (const auto& item : items) xml += "<string>" + XmlEscape(item) + "</string>";
    return xml + "</ArrayOfString>";
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Each item becomes one <anyType> whose child elements follow the order of its pairs. Only the
// values are escaped; the names go into the tags unchanged and must be valid element names.
std::string AnyTypeList(const std::vector<Fields>& items) {
    std::string xml = "<ArrayOfAnyType>";
    for (const auto& item : items) {
        xml += "<anyType>";
        for (const auto& [name, value] : item)
            xml += "<" + name + ">" + XmlEscape(value) + "</" + name + ">";
        xml += "</anyType>";
    }
    return xml + "</ArrayOfAnyType>";
}

// Looks up "host" in lower case, as Request stores header names. The value keeps the port if the
// client sent one, so addresses built from it lead back to where the client connected; the
// fallback has no port.
std::string Host(const Request& req) {
    auto it = req.headers.find("host");
    return it == req.headers.end() ? "127.0.0.1" : it->second;
}

std::string Base64(const std::string& bytes) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // Old bits are never cleared from v. They move up and finally drop off the unsigned value,
        // while the mask with 63 picks out just the six bits wanted.
        v = (v << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += a[(v >> bits) & 63];
        }
    }
    // After the loop 0, 2 or 4 bits are left, and the last ones are filled with zeros on the
    // right. For "M" (77) the loop emits index 19, 'T'; the two bits left give (77 << 4) & 63 =
    // 16, 'Q', and padding makes "TQ==".
    if (bits > 0) out += a[(v << (6 - bits)) & 63];
    while (out.size() % 4 != 0) out += '=';
    return out;
}

// Uses the local time zone and is worked out anew on each call, so a peer running past midnight
// moves on to the new date. tm_year counts from 1900 and tm_mon from 0, hence the two additions.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return text;
}

Response SubSystem(const Request& req) {
    const std::string code = req.Param("sysID");
    const std::string base = "http://" + Host(req) + "/";
    std::string name;
    std::string service = base;
    if (code == "D00") {
        name = "多媒体教室";
    } else if (code == "D32") {
        name = "小组教学";
    } else if (code == "E00") {
        name = "教室设备管理";
        service = base + "DeviceMgr/";
    } else if (code == "300") {
        name = "资源库";
        service = base + "Res/";
    } else if (code == "310") {
        name = "教学方案";
        service = base + "TeachPlan/";
    } else if (code == "A00") {
        name = "数字化资源库";
    } else if (code == "843" || code == "890") {
        name = "教学事件";
    } else {
        // An unknown or absent sysID gets an empty array with status 200, so the caller has to
        // look at the content to notice it.
        return Xml("<ArrayOfString />");
    }
    return Xml(StringArray({code, name, base, service}));
}

// Tokens known to the login service are tried first, then the fixed demo token. Any other token
// gets an empty array with status 200, not an HTTP error.
Response UserInfo(const Request& req) {
    // A token of the user login service is its account's.
    if (auto fields = crest::peer::LoginTokenUser(req.Param("Token")))
        return Xml(StringArray(*fields));
    if (req.Param("Token") != "demo-token") return Xml("<ArrayOfString />");
    // The fields are known by position only, so the empty texts must stay; removing one would
    // shift all that follow.
    return Xml(StringArray({kTeacher, "张老师", "女", "G07", "七年级", "GR01", "语文教研组", "0",
                            "2", "", "2024-09-01 08:00:00", "127.0.0.1", "张老师", "", "S01",
                            "2024-09-01 08:00:00", "S01", "语文", "demo"}));
}

// The hour goes into three fields: "3" gives the schedule "SCH3", the hour number "3" and the name
// "第3节". Everything else but the date and the times is the same for each lesson.
Fields Lesson(const std::string& start, const std::string& end, const std::string& hour) {
    return {{"ClassDate", Today()},
            {"StartTime", start},
            {"EndTime", end},
            {"TeacherID", kTeacher},
            {"TeacherName", "张老师"},
            {"TeacherPhoto", ""},
            {"CourseClassID", "CC701"},
            {"CourseClassName", "七年级1班语文"},
            {"CourseNO", "YW07"},
            {"CourseName", "语文"},
            {"SubjectID", "S01"},
            {"SubjectName", "语文"},
            {"ScheduleID", "SCH" + hour},
            {"GradeID", "G07"},
            {"GradeName", "七年级"},
            {"ClassHourNO", hour},
            {"ClassHourName", "第" + hour + "节"},
            {"ScheduleState", "0"},
            {"ClassID", "C701"},
            {"ClassName", "七年级1班"}};
}

// UserID, UserName and Gender must stay the first three pairs, because the GetStudent handler
// below reads them by index. New fields belong after them.
std::vector<Fields> Students() {
    std::vector<Fields> students;
    for (const crest::peer::DemoPupil& pupil : crest::peer::DemoPupils()) {
        students.push_back({{"UserID", pupil.id},
                            {"UserName", pupil.name},
                            {"Gender", pupil.gender},
                            {"PhotoPath", ""},
                            {"ClassIDQM", "C701"},
                            {"ClassNameQM", "七年级1班"},
                            {"CourseClassID", "CC701"},
                            {"CourseClassName", "七年级1班语文"},
                            {"UpdateTime", "2024-09-01 08:00:00"}});
    }
    return students;
}

}  // namespace

PEER_ENDPOINT_GROUP(base) {
    const std::string basic = "/Base/WS/Service_Basic.asmx/";
    table.add("GET", basic + "WS_G_GetSubSystemServerInfo", SubSystem);
    table.add("GET", basic + "WS_G_GetLoginServer", [](const Request& req) {
        const std::string host = Host(req);
        const std::size_t colon = host.rfind(':');
        const std::string ip = host.substr(0, colon);
        const std::string port = colon == std::string::npos ? "80" : host.substr(colon + 1);
        // Base64 text holds none of the characters XmlEscape replaces, so it goes into the element
        // directly; a '+' in it is dealt with by Xml.
        return Xml("<string>" + Base64(ip + "|" + port + "|1") + "</string>");
    });
    table.add("GET", basic + "WS_G_GetSysConfigInfo", [](const Request&) {
        return Xml(StringArray({"5.3.0.1", "Corvel"}));
    });
    table.add("GET", "/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo", UserInfo);
    // "/UserMgr/Login/Api/Login.ashx" (TokenCheck among its methods) is the user
    // service's group, endpoints_usermgr.cpp.

    table.add("GET",
              "/DeviceMgr/WebService/Mgr_Classroom_PC.asmx/WS_DVMX_Room_Detail_Electric_GetByMac",
              [](const Request&) {
                  // Written out by hand because the answer is a single object with named children,
                  // which neither list helper produces.
                  return Xml(
                      "<RoomInfo><roomId>R101</roomId><roomName>101多媒体教室</roomName>"
                      "<electricType>1</electricType><roomVersion>2</roomVersion>"
                      "<recordServerIp>127.0.0.1</recordServerIp>"
                      "<centralIp>127.0.0.1</centralIp><centralPort>9600</centralPort>"
                      "</RoomInfo>");
              });
    table.add("GET",
              "/DeviceMgr/WebService/Mgr_Classroom_Mobile.asmx/WS_DVMX_Managemer_ElectricRoom",
              [](const Request&) { return Xml("<string>1</string>"); });

    const std::string teach = "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/";
    table.add("GET", teach + "WS_UserMgr_G_GetTodayScheduleByClassRoom", [](const Request&) {
        // The lessons are built inside the handler, so that each request gets the current date.
        return Xml(AnyTypeList({Lesson("08:00", "08:45", "1"), Lesson("10:00", "10:45", "3")}));
    });
    table.add("GET", teach + "WS_UserMgr_G_GetCourseClassByUser", [](const Request&) {
        // The outer braces are the list, the next pair its one item, the innermost the name and
        // value pairs. The course, class and subject codes repeat those in Lesson, so a client can
        // match this class with the schedule.
        return Xml(AnyTypeList({{{"CourseClassID", "CC701"},
                                 {"CourseClassName", "七年级1班语文"},
                                 {"CourseNO", "YW07"},
                                 {"CourseName", "语文"},
                                 {"TeacherID", kTeacher},
                                 {"TeacherName", "张老师"},
                                 {"UpdateTime", "2024-09-01 08:00:00"},
                                 {"GlobalGrade", "G07"},
                                 {"SubjectID", "S01"},
                                 {"StudyLevelID", "L2"},
                                 {"StudyLevelName", "初中"}}}));
    });
    table.add("GET", teach + "WS_UserMgr_G_GetSubjectsByUser", [](const Request&) {
        return Xml(AnyTypeList({{{"SubjectID", "S01"}, {"SubjectName", "语文"}}}));
    });
    // The query is not looked at: whichever course class is asked for, the whole demo class comes
    // back.
    table.add("GET", teach + "WS_UserMgr_G_GetCourseStudents",
              [](const Request&) { return Xml(AnyTypeList(Students())); });
    table.add("GET", "/UserMgr/UserInfoMgr/WS/Service_UserInfo.asmx/WS_UserMgr_G_GetStudent",
              [](const Request& req) {
                  // Searches the same list that GetCourseStudents returns, so an id taken from
                  // there is found here, whatever the class size. The single name serves as both
                  // ShortName and UserName.
                  for (const auto& s : Students()) {
                      if (s[0].second != req.Param("UserID")) continue;
                      return Xml(AnyTypeList({{{"UserID", s[0].second},
                                               {"ShortName", s[1].second},
                                               {"UserName", s[1].second},
                                               {"GradeID", "G07"},
                                               {"GradeName", "七年级"},
                                               {"ClassID", "C701"},
                                               {"ClassName", "七年级1班"},
                                               {"Gender", s[2].second},
                                               {"SchoolID", "S01"}}}));
                  }
                  // No pupil had the id: an empty list, still with status 200.
                  return Xml("<ArrayOfAnyType />");
              });
    table.add("GET", "/SysMgr/SysSetting/WS/Service_SysSetting.asmx/WS_SysMgr_G_GetTermInfo",
              [](const Request&) { return Xml("<string>2024-2025学年第一学期</string>"); });
}
