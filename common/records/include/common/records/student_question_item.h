#pragma once
// One pupil's question: the teacher program posts it with WM_TOOL_WND_MSG to
// "StudentQuestionWnd" (the receiver frees it) and hands its list of them to
// the class module's students' questions window.

#include <string>

namespace crest {

struct StudentQuestionItem {
    std::string sStudentIP;
    std::string sStudentName;
    std::string sStudentID;
    std::string sStudentPhoto;  // local path of the downloaded photo, or empty
    std::string sQuestion;
    std::string sImage1;
    std::string sImage2;
    std::string sTime;  // "%d-%02d-%02d %02d:%02d:%02d"
    bool operator==(const StudentQuestionItem&) const = default;
};

}  // namespace crest
