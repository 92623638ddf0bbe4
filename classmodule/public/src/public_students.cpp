// Public's pupil and class lists of the base platform's user management.
#include <json/value.h>

#include "deskpanel/codecs.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "json_reply.h"

namespace deskpanel {
namespace {

// The state each pupil starts with, so someone nobody marks during the roll call counts as absent.
constexpr const char* kAbsent = "缺勤";

// A text member of an ANSI reply, as UTF-8.
std::string Member(const Json::Value& value, const char* name) {
    return AnsiToCString(TextOf(value, name));
}

// The reply's "data" once the call passed; false when it failed.
bool UserMgrReply(const std::string& url, Json::Value* reply) {
    std::string text;
    return Public::GetHttpServerInfo(text, {url}) == 1 && ParseJson(text, reply);
}

// Holds what differs between the two pupil calls: the reply's names for the class members, and
// whether one missing photo ends the whole call. The pointers are kept, not copied, so they must
// refer to lasting text such as literals.
struct PupilCall {
    const char* class_id_member;
    const char* class_name_member;
    bool photo_failure_fails;
};

// Fills the pupils of a reply, makes their photos and writes student.xml.
int FillPupils(const RoutineLog& log, const PupilCall& call, const Json::Value& reply,
               const std::string& folder, std::vector<RollCallStudent>& pupils) {
    // Pupils are appended to the caller's list as they are read. If the loop is left early, those
    // already added stay in it although student.xml has not been written.
    for (const Json::Value& entry : ArrayOf(reply, "data")) {
        RollCallStudent pupil;
        pupil.UserID = Member(entry, "UserID");
        pupil.UserName = Member(entry, "UserName");
        pupil.Gender = Member(entry, "Gender");
        pupil.PhotoPath = Member(entry, "PhotoPath");
        // A fresh copy for each pupil, because DownloadHeadPicAndCut replaces the directory it is
        // given with the finished picture's path.
        std::string photo = folder;
        if (Public::DownloadHeadPicAndCut(pupil.PhotoPath, pupil.UserID, photo) == 1) {
            // Only a successful download swaps the address for a local path. Where failures are
            // tolerated, the pupil keeps the address from the reply.
            pupil.PhotoPath = photo;
        } else {
            log.Text("头像下载处理失败！");
            // Leaves before this pupil is added and before the file is written, so an existing
            // student.xml is not changed.
            if (call.photo_failure_fails) return 0;
        }
        pupil.ClassID = Member(entry, call.class_id_member);
        pupil.ClassName = Member(entry, call.class_name_member);
        pupil.State = kAbsent;
        pupils.push_back(std::move(pupil));
    }
    // The file receives the complete `pupils` list, including any entries the caller had in it
    // before the call.
    const std::string path = folder + "/student.xml";
    if (Public::WriteXmlFile(pupils, path) != 1) {
        log.Text(path + "写入失败！");
        return 0;
    }
    log.Text(path + "写入成功！");
    log.Exit();
    return 1;
}

// Token and parameters are encoded, while service and method go in unchanged and must therefore be
// fixed texts that are valid in a URL. `base` needs its closing slash, since the service path
// follows it directly.
std::string UserMgrUrl(const std::string& base, const std::string& service, const char* method,
                       const std::string& token, const std::string& params) {
    return base + service + "?method=" + method + "&token=" + QueryValue(token) +
           "&params=" + QueryValue(params);
}

}  // namespace

int Public::GetCourseStudentInfo(std::string base, std::string token, std::string courseID,
                                 std::string courseClassID, std::string folder,
                                 std::vector<RollCallStudent>& pupils) {
    const RoutineLog log("获取教学班学生信息函数", "GetCourseStudentInfo");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    log.Value("课程ID:", courseID);
    log.Value("教学班ID:", courseClassID);
    log.Value("头像保存路径:", folder);
    // Without both IDs there is nothing to ask for. This counts as success: no request is sent,
    // `pupils` stays as it is and student.xml is neither written nor renewed.
    if (courseID.empty() || courseClassID.empty()) return 1;
    // The parameters are joined by bars with one at the end, so course 12 and class 7 give 12|7|
    // before encoding.
    const std::string url =
        UserMgrUrl(base, "UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx", "GetCourseStudents",
                   token, courseID + "|" + courseClassID + "|");
    Json::Value reply;
    if (!UserMgrReply(url, &reply)) {
        log.Text("获取教学班学生信息失败！");
        return 0;
    }
    // The last flag makes this the strict call: the first photo that cannot be fetched or cut ends
    // it with 0.
    return FillPupils(log, {"CourseClassID", "CourseClassName", true}, reply, folder, pupils);
}

int Public::GetClassStudentInfo(std::string base, std::string token, std::string classID,
                                std::string folder, std::vector<RollCallStudent>& pupils) {
    const RoutineLog log("获取行政班学生信息函数", "GetClassStudentInfo");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    log.Value("班级ID:", classID);
    log.Value("头像保存路径:", folder);
    // The class ID is the third of nine fields divided by bars, the rest being empty. The number
    // of bars fixes its position, so class 7 must be sent as ||7||||||.
    const std::string url = UserMgrUrl(base, "UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx",
                                       "GetStudent", token, "||" + classID + "||||||");
    Json::Value reply;
    if (!UserMgrReply(url, &reply)) {
        log.Text("获取行政班学生信息失败！");
        return 0;
    }
    // Unlike the course call, this one goes on after a photo failure, so a result of 1 does not
    // promise that every pupil has a local picture.
    return FillPupils(log, {"ClassID", "ClassName", false}, reply, folder, pupils);
}

// Reads the administrative classes, not just grades, and appends one entry for each. A failed call
// gives 0 and leaves `classes` unchanged.
int Public::GetGradeList(std::string base, std::string token,
                         std::vector<AdminClassInfo>& classes) {
    const RoutineLog log("获取行政班信息函数", "GetGradeList");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    const std::string url =
        UserMgrUrl(base, "UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx", "GetClass", token, "|||");
    Json::Value reply;
    if (!UserMgrReply(url, &reply)) {
        log.Text("获取教学班信息失败！");
        return 0;
    }
    for (const Json::Value& entry : ArrayOf(reply, "data")) {
        AdminClassInfo info;
        info.ClassID = Member(entry, "ClassID");
        info.ClassName = Member(entry, "ClassName");
        info.ClassNameQM = Member(entry, "ClassNameQM");
        info.GradeID = Member(entry, "GradeID");
        info.OrderNo = Member(entry, "OrderNo");
        info.UpdateTime = Member(entry, "UpdateTime");
        info.GlobalGrade = Member(entry, "GlobalGrade");
        classes.push_back(std::move(info));
    }
    log.Exit();
    return 1;
}

}  // namespace deskpanel
