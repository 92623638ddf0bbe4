// Learning results of a teaching period.
#include <json/value.h>

#include <cstdio>
#include <random>

#include "big_data_log.h"
#include "webservices/basic_server.h"
#include "webservices/big_data.h"
#include "webservices/big_data_json.h"
#include "webservices/big_data_messages.h"
#include "webservices/big_data_server.h"
#include "webservices/pupil_list.h"

namespace lectern {
namespace {

// 16 hexadecimal digits from the first three fields of a new random GUID
// (version 4): "%08X%04X%04x".
std::string NewActivityId() {
    // Seeded once per thread, so threads share no generator state and no lock is needed.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t bits = generator();
    const auto data1 = static_cast<unsigned>(bits >> 32);
    const auto data2 = static_cast<unsigned>((bits >> 16) & 0xFFFF);
    // Keeps 12 random bits and sets the leading digit to 4, the GUID version. For bits
    // 1234ABCD56789EF0 the parts are 1234ABCD, 5678 and 4ef0, joined as "1234ABCD56784ef0": 16
    // characters, which fit the buffer with their terminator.
    const auto data3 = static_cast<unsigned>((bits & 0x0FFF) | 0x4000);
    char text[20];
    std::snprintf(text, sizeof(text), "%08X%04X%04x", data1, data2, data3);
    return text;
}

// "Z" marks pupils whose list did not come from the file, so no state is known. With a file, any
// state other than late or absent gives "A", even one that RecordAttendEvent would leave out of
// its three groups.
std::string AttendanceCode(const std::string& state, bool from_file) {
    if (!from_file) return "Z";
    if (state == kPupilLate) return "B";
    if (state == kPupilAbsent) return "C";
    return "A";
}

// Joins one pupil's values in their given order: the pairs 7:2, 9:1 and 7:3 give "2@3" for pupil
// 7, and a pupil without points gets an empty text. The flag, not joined.empty(), decides on the
// separator, so an empty first value still keeps its place.
std::string AddScore(const std::vector<std::pair<std::string, std::string>>& points,
                     const std::string& pupil_id) {
    std::string joined;
    bool first = true;
    for (const auto& [id, value] : points) {
        if (id != pupil_id) continue;
        if (!first) joined += '@';
        joined += value;
        first = false;
    }
    return joined;
}

bool IsSchoolLevel(const std::string& level) {
    return level == "小学" || level == "初中" || level == "高中";
}

Json::Value ResultObject(const LearningResultInfo& r) {
    Json::Value inner(Json::objectValue);
    inner["ActID"] = r.ActID;
    inner["ActName"] = r.ActName;
    inner["CourseNO"] = r.CourseNO;
    inner["DetailLink"] = r.DetailLink;
    inner["EndTime"] = r.EndTime;
    inner["EventID"] = r.EventID;
    inner["FatherActID"] = r.FatherActID;
    inner["FullMarks"] = r.FullMarks;
    inner["IconLink"] = r.IconLink;
    inner["MainEventID"] = r.MainEventID;
    inner["PublishTime"] = r.PublishTime;
    inner["PublishUserID"] = r.PublishUserID;
    inner["PublishUserName"] = r.PublishUserName;
    inner["ReleaseTime"] = r.ReleaseTime;
    inner["RzType"] = r.RzType;
    inner["SchoolID"] = r.SchoolID;
    inner["StartTime"] = r.StartTime;
    // StudentList is created by the first append, so a result without pupils has no such key at
    // all rather than an empty array.
    for (const StudentResultInfo& s : r.StudentList) {
        Json::Value item(Json::objectValue);
        item["ActionCount"] = s.ActionCount;
        item["AddScore"] = s.AddScore;
        item["Attendance"] = s.Attendance;
        item["DetailLink"] = s.DetailLink;
        item["EndTime"] = s.EndTime;
        item["Plagiarize"] = s.Plagiarize;
        item["Score"] = s.Score;
        item["StartTime"] = s.StartTime;
        item["UseTime"] = s.UseTime;
        item["XH"] = s.XH;
        inner["StudentList"].append(item);
    }
    inner["SubjectID"] = r.SubjectID;
    inner["SysID"] = r.SysID;
    inner["Term"] = r.Term;
    return inner;
}

}  // namespace

// Builds one result for a whole teaching period, with a line per pupil, and posts it. The pupils
// come from the folder's list file or, if that cannot be loaded, from the platform.
void CBigData::RecordResultEvent(ResultEventInput in) {
    if (!enabled_ || in.course_class_id.empty() || in.subject_id.empty()) return;
    if (!server_found_) {
        // The worker keeps the URL it was started with and looks the service
        // up by itself; this only records where the results would go.
        if (GetBigDataServerUrl(in.platform_ip, in.platform_port, "843", post_url_, server_host_,
                                server_port_)) {
            BIGDATA_LOG(INFO, "获取大数据服务器地址（认知）：成功！" + post_url_);
        } else {
            BIGDATA_LOG(INFO, "获取大数据服务器地址（认知）：失败！");
        }
    }
    const EventTime now = Now();

    const std::string path = PupilListPath(in.folder);
    std::vector<PupilStateInfo> pupils;
    bool from_file = false;
    switch (ReadPupilListFile(path, pupils)) {
        case PupilListResult::kOk:
            from_file = true;
            break;
        case PupilListResult::kEmptyDocument:
            BIGDATA_LOG(INFO, "大数据上传：文件内容为空！" + path);
            // An empty document ends the report with nothing sent; only a file that fails to load
            // leads to the platform's list.
            return;
        case PupilListResult::kLoadFailed: {
            BIGDATA_LOG(INFO, "大数据上传：文件加载失败！" + path);
            std::vector<CourseStudentInfo> students;
            pupils.clear();
            // If this request fails too, pupils stays empty and the result is still posted,
            // without a student list.
            if (WS_UserMgr_G_GetCourseStudents(in.platform_ip, in.platform_port, in.token,
                                               in.course_no, in.course_class_id, students)) {
                for (const CourseStudentInfo& s : students) {
                    // The platform's list has no attendance state, so it is left blank; from_file
                    // stays false and each of these pupils gets "Z".
                    pupils.push_back({s.UserID, s.UserName, s.Gender, s.PhotoPath, ""});
                }
            }
            break;
        }
    }

    LearningResultInfo r;
    for (const PupilStateInfo& pupil : pupils) {
        StudentResultInfo s;
        s.XH = pupil.id;
        s.AddScore = AddScore(in.extra_points, pupil.id);
        s.StartTime = in.start_time;
        s.EndTime = now.text;
        s.Plagiarize = "0";
        s.Attendance = AttendanceCode(pupil.state, from_file);
        r.StudentList.push_back(std::move(s));
    }
    // Drawn once and used in MainEventID, EventID and ActID, which ties the three together.
    // Separate calls would give IDs that no longer match.
    const std::string activity = NewActivityId();
    // Must be set before EventID, which reads it back from the record as its second part.
    r.SysID = EventSysID();
    r.MainEventID = "A1" + activity;
    r.EventID = "R04_V03|" + r.SysID + "|" + in.subject_id + "|" + activity + "|" + now.compact;
    r.RzType = "A1";
    r.ActID = activity;
    r.FullMarks = in.class_hour_no;
    r.PublishUserID = in.teacher_id;
    r.PublishUserName = in.teacher_name;
    r.PublishTime = now.text;
    r.StartTime = in.start_time;
    r.EndTime = now.text;
    r.ReleaseTime = now.text;
    r.SubjectID = in.subject_id;
    // The three school levels replace the course number by -1. With course "55" and class "12", a
    // level of "小学" gives "-1@12", and any level not listed in IsSchoolLevel gives "55@12".
    r.CourseNO = (IsSchoolLevel(in.study_level_name) ? std::string("-1") : in.course_no) + "@" +
                 in.course_class_id;
    r.SchoolID = in.school_id;
    r.Term = term_;

    // Uses PostText directly, so unlike the other events there is no pause afterwards, and a
    // failure is logged here instead of in PostEvent.
    if (!PostText(kSubmitResultEventMsg, WrapEvent("R04_JX_V04", ResultObject(r)))) {
        BIGDATA_LOG(INFO, "学习成绩认知：PostThreadMessage SUBMIT_RESULT_EVENT_MSG 失败！");
    }
}

}  // namespace lectern
