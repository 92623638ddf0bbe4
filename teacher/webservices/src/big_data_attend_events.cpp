// Attendance and per-student lesson records.
#include <json/value.h>

#include "big_data_log.h"
#include "webservices/big_data.h"
#include "webservices/big_data_messages.h"
#include "webservices/pupil_list.h"

namespace lectern {
namespace {

// Count and ID text grow together, and each ID leaves a trailing separator: adding "7" and then
// "9" gives count 2 and "7|9|", which DropLastSeparator later turns into "7|9".
void AddId(std::int32_t& count, std::string& ids, const std::string& id) {
    ++count;
    ids += id;
    ids += '|';
}

void DropLastSeparator(std::string& ids) {
    // The test is needed because pop_back on an empty string is undefined, and a group stays empty
    // whenever no pupil has that state.
    if (!ids.empty()) ids.pop_back();
}

}  // namespace

// Sorts the pupils of the lesson folder's list file into present, late and absent, keeps the
// finished record in attend_ and posts it to the worker as one message.
void CBigData::RecordAttendEvent(std::string user_id, std::string folder, std::string lesson_id,
                                 std::string class_room_id, std::string class_id,
                                 std::string class_type, std::string school_id,
                                 std::string subject_id, std::string start_time) {
    if (!Gate()) return;
    // Taken before the file is read, so the lesson's end does not include the reading time. The
    // IDs further down use a second reading of the clock and may show a slightly later moment than
    // EndTime.
    const EventTime end = Now();
    const std::string path = PupilListPath(folder);
    std::vector<PupilStateInfo> pupils;
    switch (ReadPupilListFile(path, pupils)) {
        case PupilListResult::kLoadFailed:
            BIGDATA_LOG(INFO, "大数据上传：文件加载失败！" + path);
            // A list that cannot be loaded, or is empty, does not stop the report. Clearing drops
            // anything the reader left behind, and the record goes out with no pupils counted.
            // RecordResultEvent differs: it gives up on an empty document.
            pupils.clear();
            break;
        case PupilListResult::kEmptyDocument:
            BIGDATA_LOG(INFO, "大数据上传：文件内容为空！" + path);
            pupils.clear();
            break;
        case PupilListResult::kOk:
            break;
    }
    AttendEventInfo a;
    for (const PupilStateInfo& pupil : pupils) {
        // Counted before the state is looked at, so a pupil with any other state raises only the
        // total. With 30 pupils, 27 present, 1 late, 1 absent and 1 in another state, ClassStuNum
        // is 30 while the three groups add up to 29.
        ++a.ClassStuNum;
        if (pupil.state == kPupilPresent) {
            AddId(a.NormalNum, a.NormalStuIDs, pupil.id);
        } else if (pupil.state == kPupilLate) {
            AddId(a.LateNum, a.LateStuIDs, pupil.id);
        } else if (pupil.state == kPupilAbsent) {
            AddId(a.AbsenceNum, a.AbsenceStuIDs, pupil.id);
        }
    }
    DropLastSeparator(a.NormalStuIDs);
    DropLastSeparator(a.LateStuIDs);
    DropLastSeparator(a.AbsenceStuIDs);

    // Read once for both IDs, so the main and the individual event ID end in the same digits and
    // can be matched by them.
    const EventTime ids = Now();
    a.MainEventID = "C1" + ids.compact;
    a.IndEventID = "S29" + ids.compact;
    a.UserID = std::move(user_id);
    a.LessonID = std::move(lesson_id);
    a.TeachIP = local_ip_;
    a.ClassRoomID = std::move(class_room_id);
    a.ClassID = std::move(class_id);
    a.ClassType = std::move(class_type);
    a.SchoolID = std::move(school_id);
    a.Term = term_;
    a.SysID = EventSysID();
    a.SubjectID = std::move(subject_id);
    a.StartTime = std::move(start_time);
    a.EndTime = end.text;
    // The record is completed in a local and replaces the previous lesson's in one step, so no ID
    // or count carries over. From here on only attend_ may be read, because a has been moved from.
    attend_ = std::move(a);

    Json::Value inner(Json::objectValue);
    inner["AbsenceNum"] = attend_.AbsenceNum;
    inner["AbsenceStuIDs"] = attend_.AbsenceStuIDs;
    inner["ClassID"] = attend_.ClassID;
    inner["ClassRoomID"] = attend_.ClassRoomID;
    inner["ClassStuNum"] = attend_.ClassStuNum;
    inner["ClassType"] = attend_.ClassType;
    inner["EndTime"] = attend_.EndTime;
    inner["IndEventID"] = attend_.IndEventID;
    inner["LateNum"] = attend_.LateNum;
    inner["LateStuIDs"] = attend_.LateStuIDs;
    inner["LessonID"] = attend_.LessonID;
    inner["MainEventID"] = attend_.MainEventID;
    inner["NormalNum"] = attend_.NormalNum;
    inner["NormalStuIDs"] = attend_.NormalStuIDs;
    inner["SchoolID"] = attend_.SchoolID;
    inner["StartTime"] = attend_.StartTime;
    inner["SubjectID"] = attend_.SubjectID;
    inner["SysID"] = attend_.SysID;
    inner["TeachIP"] = attend_.TeachIP;
    inner["Term"] = attend_.Term;
    inner["UserID"] = attend_.UserID;
    // The result is not used: PostEvent logs a failed post and the record is not sent again. A
    // positive event_pause also blocks the calling thread here.
    PostEvent(kBigDataAttendMsg, "S29", inner, options_.event_pause);
}

// Reports one pupil per call. Only the IDs, time, term and system code vary; attendance, speaking
// count and scores are fixed values set below.
void CBigData::RecordStuLessonEvent(std::string pupil_id, std::string lesson_id,
                                    std::string school_id, std::string subject_id) {
    if (!Gate()) return;
    const EventTime now = Now();
    // A reference to the member, not a fresh record, so each call writes over the previous
    // pupil's. A field added to the struct must also be assigned here, or it would keep the
    // earlier pupil's value.
    StuLessonEventInfo& s = stu_lesson_;
    s.MainEventID = "C2" + now.compact;
    s.IndEventID = "S31" + now.compact;
    s.UserID = std::move(pupil_id);
    s.Istourist = false;
    s.LessonID = std::move(lesson_id);
    s.Attendance = 1.0f;
    s.SpeakTimes = 0;
    s.AttitudeScore = 0.0f;
    s.TestScore = 0.0f;
    s.Trains.clear();
    s.SchoolID = std::move(school_id);
    s.Term = term_;
    s.SysID = EventSysID();
    s.SubjectID = std::move(subject_id);

    Json::Value inner(Json::objectValue);
    inner["Attendance"] = static_cast<double>(s.Attendance);
    inner["AttitudeScore"] = static_cast<double>(s.AttitudeScore);
    inner["IndEventID"] = s.IndEventID;
    inner["Istourist"] = s.Istourist;
    inner["LessonID"] = s.LessonID;
    inner["MainEventID"] = s.MainEventID;
    inner["SchoolID"] = s.SchoolID;
    inner["SpeakTimes"] = s.SpeakTimes;
    inner["SubjectID"] = s.SubjectID;
    inner["SysID"] = s.SysID;
    inner["Term"] = s.Term;
    inner["TestScore"] = static_cast<double>(s.TestScore);
    // Sent as null whatever the record holds. Filling s.Trains alone would not change the message.
    inner["Trains"] = Json::Value(Json::nullValue);
    inner["UserID"] = s.UserID;
    PostEvent(kBigDataStuLessonMsg, "S31", inner, options_.event_pause);
}

}  // namespace lectern
