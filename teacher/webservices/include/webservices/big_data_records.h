#pragma once
// The records of the teaching-event reporter: one per kind of event, kept by
// CBigData between the moment an event starts and the moment it is sent.
// Texts are UTF-8; a new record has empty texts, zero numbers and empty lists.

#include <cstdint>
#include <string>

#include <vector>
#include "common/records/file_item.h"

namespace lectern {

// One lesson material as the main window keeps it for the current lesson.
using FileItem = crest::FileItem;

// The current login; sent at logout.
struct LoginEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    std::string LoginTime;
    std::string LogoutTime;
    std::string Context;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
};

// The last praise given to a student.
struct LikeEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    std::string BehaviorSubject;
    std::string Time;
    bool LikeType = false;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
};

struct StudyModelInfo {
    std::string Model;
    std::string StartTime;
    std::string EndTime;
};

// One material opened in a class.
struct ResourceUseInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    std::string ResourceID;
    std::string Source;
    std::string Format;
    std::string ResoureType;
    std::string DetailLink;
    std::string StartTime;
    float UseTime = 0;
    float Progress = 0;
    std::vector<StudyModelInfo> StudyModels;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string SubjectID;
};

// A material of the lesson record.
struct TeachMaterialInfo {
    std::string ID;
    std::string Name;
    std::string Source;
};

// One use of a classroom tool.
struct ToolUseItem {
    std::string StartTime;
    std::string EndTime;
    std::string Type;
    std::string Remark;
};

// One training (in-class questioning is one).
struct TrainUseItem {
    std::string StartTime;
    std::string EndTime;
    std::string Type;
};

// The lesson record, from a teacher's login to the logout.
struct TeachEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    bool Istourist = false;
    std::string LessonID;
    std::string TeachMode;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string SubjectID;
    std::string ClassRoomID;
    std::string ClassID;
    std::string ClassType;
    std::string StartTime;
    std::string EndTime;
    std::vector<TeachMaterialInfo> Materials;
    std::vector<ToolUseItem> Tools;
    std::vector<TrainUseItem> Trains;
};

// One pupil of the roll-call pupil list file.
struct PupilStateInfo {
    std::string id;
    std::string name;
    std::string sex;
    std::string photo;
    std::string state;
    bool operator==(const PupilStateInfo&) const = default;
};

struct AttendEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    std::string LessonID;
    std::string TeachIP;
    std::string ClassRoomID;
    std::string ClassID;
    std::string ClassType;
    std::int32_t ClassStuNum = 0;
    std::int32_t NormalNum = 0;
    std::int32_t LateNum = 0;
    std::int32_t AbsenceNum = 0;
    std::string NormalStuIDs;
    std::string LateStuIDs;
    std::string AbsenceStuIDs;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string SubjectID;
    std::string StartTime;
    std::string EndTime;
};

struct StuLessonEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    bool Istourist = false;
    std::string LessonID;
    float Attendance = 0;
    std::int32_t SpeakTimes = 0;
    float AttitudeScore = 0;
    float TestScore = 0;
    std::vector<TrainUseItem> Trains;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string SubjectID;
};

struct ClassVideoEventInfo {
    std::string MainEventID;
    std::string IndEventID;
    std::string UserID;
    std::string ResourceID;
    std::string StartTime;
    std::string EndTime;
    std::string EventType;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string SubjectID;
};

struct StudentResultInfo {
    std::string XH;
    std::string Score;
    std::string AddScore;
    std::string ActionCount;
    std::string StartTime;
    std::string EndTime;
    std::string UseTime;
    std::string DetailLink;
    std::string Plagiarize;
    std::string Attendance;
};

struct LearningResultInfo {
    std::string MainEventID;
    std::string EventID;
    std::string RzType;
    std::string ActID;
    std::string ActName;
    std::string FullMarks;
    std::string PublishUserID;
    std::string PublishUserName;
    std::string PublishTime;
    std::string StartTime;
    std::string EndTime;
    std::string ReleaseTime;
    std::string DetailLink;
    std::string IconLink;
    std::string SubjectID;
    std::string CourseNO;
    std::string SchoolID;
    std::string Term;
    std::string SysID;
    std::string FatherActID;
    std::vector<StudentResultInfo> StudentList;
};

}  // namespace lectern
