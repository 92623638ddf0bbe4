#pragma once
// The questioning state that the question windows share: the class's
// students, the questions being asked, the platform and the host thread. One
// context per process (TheQuestionContext), reloaded by every opening of the
// question window and read and written on the UI thread; the two mutexes are
// held by the windows around each incoming payload.
//
// The daily log's folder, which the start text also sets, is kept by the log
// itself (LogFolder in operation_log.h).

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace kitbag {

// The picture a student shows until his photo is fetched.
inline constexpr const char* kDefaultStudentPhoto = "image/随堂提问/待定.png";

// One stored answer of one student.
struct AnswerEntry {
    int Position = 0;  // position in the answers array of the message that made it
    int Index = 0;     // 1-based question number
    int QueType = 0;   // 0 single choice, 1 multiple choice, 2 short answer, 3 yes/no
    int Choice = 6;    // single choice: 0..5 for "A".."F", 6 none
    int Judge = 2;     // yes/no: 1 right, 0 wrong, 2 none
    std::string Text;  // multiple choice and short answer
};

struct StudentRecord {
    int Index = 0;                             // position in the list when the record was added
    std::string StudentID;                     // the student's user id
    std::string StudentIP;                     // the client's address; empty while not connected
    std::string StudentName;                   // display name
    std::string PhotoPath;                     // photo address from the platform
    std::string Photo = kDefaultStudentPhoto;  // image shown for the student
    std::vector<AnswerEntry> Answers;
};

// The class's students in display order. The list owns its records; a record
// taken out or cleared is freed with it.
class StudentList {
  public:
    using Records = std::vector<std::unique_ptr<StudentRecord>>;

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    StudentRecord& operator[](std::size_t i) const { return *records_[i]; }
    Records::const_iterator begin() const { return records_.begin(); }
    Records::const_iterator end() const { return records_.end(); }

    // The first record whose id equals `id` exactly (letter case counts).
    StudentRecord* FindById(std::string_view id) const;
    // Appends a record with Index = the list's length before it.
    StudentRecord& Add(std::string id, std::string name, std::string address = {},
                       std::string photo_path = {});
    // Appends a record made elsewhere (its Index as it was set).
    StudentRecord& Adopt(std::unique_ptr<StudentRecord> record);
    // Takes the record out of the list and frees it; false when it is not listed.
    bool Remove(const StudentRecord* record);
    void Clear() { records_.clear(); }
    // Orders the records by `less` (on records); equal ones keep their order.
    template <class Less>
    void Sort(Less less) {
        std::stable_sort(records_.begin(), records_.end(),
                         [&less](const auto& a, const auto& b) { return less(*a, *b); });
    }

  private:
    Records records_;
};

// One question being asked.
struct QuestionRecord {
    int Index = 0;  // 1-based position after every add or delete
    bool EditOpen = false;
    bool Finished = false;
    int QueType = 0;  // 0 single choice, 1 multiple choice, 2 short answer, 3 yes/no
    bool HasOptionE = false;
    bool HasOptionF = false;
    std::string QueTitle;
    int OptionsNum = 4;
};

// The classroom texts of the start text, in their order there.
struct ClassroomInfo {
    static constexpr std::size_t kCount = 11;
    static constexpr std::array<const char*, kCount> kNames = {
        "courseId",        "courseNO",    "courseName",   "subjectId",
        "subjectName",     "teacherId",   "teacherName",  "courseClassId",
        "courseClassName", "classHourNo", "classHourName"};
    std::array<std::string, kCount> values;

    std::string& courseId() { return values[0]; }
    const std::string& courseId() const { return values[0]; }
    const std::string& courseClassId() const { return values[7]; }
    const std::string& Get(std::string_view name) const;
};

struct QuestionContext {
    std::string PlatformUrl;                // ends in '/'; service paths are appended
    crest::win::ThreadId HostThreadId = 0;  // the teacher program's message thread
    std::string LastQuestionFile;           // the last questions of the course class
    bool ShowLastQuestion = false;          // the question window offers that file
    ClassroomInfo Classroom;
    bool RosterLoaded = true;  // the roster came from the platform
    StudentList Students;
    std::vector<QuestionRecord> QuestionList;
    std::string AnswerMode;         // "1" all, "2" race, "3" one chosen student
    std::string AskTempFolder;      // work folder of the question windows
    std::mutex AskMessageMutex;     // held while the composing window handles a payload
    std::mutex AnswerMessageMutex;  // held while the answer window handles a payload
};

// The process's context.
QuestionContext& TheQuestionContext();

}  // namespace kitbag
