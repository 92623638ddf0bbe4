#pragma once
// The teachers' saved-lesson records ("Teach.ashx" InsertTeacherStatus,
// GetTeacherStatus, DeleteTeacherStatus), one per teacher and teaching
// class, kept while the peer runs and emptied by its reset.

#include <optional>
#include <string>

namespace crest::peer {

struct TeacherStatus {
    std::string course_name;    // "CourseName": the teaching class
    std::string file_ftp_path;  // "FileFtpPath": the lesson's first material
    std::string store_point;    // "StorePoint": the lesson's time text
    std::string remark;         // "Remark": the saved lesson's list file
};

void PutTeacherStatus(const std::string& teacher, const std::string& klass, TeacherStatus status);
std::optional<TeacherStatus> FindTeacherStatus(const std::string& teacher,
                                               const std::string& klass);
void DeleteTeacherStatus(const std::string& teacher, const std::string& klass);
void ClearTeacherStatuses();

}  // namespace crest::peer
