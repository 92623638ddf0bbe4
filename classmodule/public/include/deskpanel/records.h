#pragma once
// Records the class module's shared routines fill from the platform's answers.
// Texts are UTF-8. Lists of these records belong to their caller; the routines
// append to them and never empty them.

#include <string>

#include <vector>
#include "common/records/file_item.h"

namespace deskpanel {

// One lesson material; the teacher program hands its own list of these across
// the library boundary, so both use the suite's one record.
using FileItem = crest::FileItem;

// One pupil of the roll call.
struct RollCallStudent {
    std::string UserID;
    std::string UserName;
    std::string Gender;
    std::string PhotoPath;  // the local round photo, or the platform's address when none was made
    std::string Spare1;
    std::string Spare2;
    std::string ClassID;
    std::string ClassName;
    std::string Spare3;
    std::string State;  // "出勤", "迟到" or "缺勤"
    bool operator==(const RollCallStudent&) const = default;
};

// One administrative class of the school.
struct AdminClassInfo {
    std::string ClassID;
    std::string ClassName;
    std::string ClassNameQM;
    std::string GradeID;
    std::string OrderNo;
    std::string UpdateTime;
    std::string GlobalGrade;
    bool operator==(const AdminClassInfo&) const = default;
};

struct TextbookInfo {
    std::string BookId;
    std::string BookName;
    std::string GradeId;
    bool IsCurrentTermBook = false;
    bool operator==(const TextbookInfo&) const = default;
};

struct BookChapterInfo {
    std::string UnionId;
    std::string UnionName;
    bool operator==(const BookChapterInfo&) const = default;
};

struct BookUnitInfo {
    std::string UnionId;
    std::string UnionName;
    std::vector<BookChapterInfo> chapters;
    bool operator==(const BookUnitInfo&) const = default;
};

// Kind codes of a teaching-plan list entry.
inline constexpr int kTeachPlanFolder = 3;
inline constexpr int kTeachPlanPackage = 1;

struct TeachPlanListItem {
    std::string ID;
    int Type = 0;  // kTeachPlanFolder, kTeachPlanPackage, anything else a file
    std::string Name;
    std::string Reserved;
    std::string ResourceTypeName;
    std::string DownloadUrl;  // the resource root address followed by the file's path
    bool operator==(const TeachPlanListItem&) const = default;
};

struct TeachPlanPackageFile {
    std::string FileID;
    std::string FileName;
    std::string FileUrl;
    bool operator==(const TeachPlanPackageFile&) const = default;
};

// The platform's FTP server. RootDir begins with "/" when the address had a folder.
struct FtpServerSettings {
    std::string Host;
    std::string Port;
    std::string RootDir;
    std::string UserName;
    std::string UserPwd;
    bool operator==(const FtpServerSettings&) const = default;
};

}  // namespace deskpanel
