/*
 * Gives other threads copies of lesson data that stay valid after the lock is released. The
 * student list is read under a global mutex, while the materials list is tied to the state's own
 * mutex for as long as the state lives.
 */
#include "comm/classroom_state.h"

#include <algorithm>

#include "common/records/file_list_guard.h"
#include "shell/startup_globals.h"

namespace crest::comm {

// The order is fixed and empty texts are skipped: with only a login and a question start set, the
// result is those two, login first.
std::vector<std::string> ClassStateTexts::NonEmpty() const {
    std::vector<std::string> texts;
    for (const std::string* text :
         {&m_strDataShowText, &m_strStartLoginText, &m_strFileListText, &m_strQuestionStartText,
          &m_strQuestionSwitchText, &m_strQuestionFinishText}) {
        if (!text->empty()) texts.push_back(*text);
    }
    return texts;
}

ClassroomState::ClassroomState() { GuardFileList(&m_vecMaterials, &materials_mutex); }

// The destructor body runs before the members are destroyed, so the list and its mutex still exist
// when the null replaces the mutex pointer.
ClassroomState::~ClassroomState() { GuardFileList(&m_vecMaterials, nullptr); }

std::vector<ClassStudent> ClassroomState::StudentList() const {
    std::lock_guard lock(lectern::g_mtxStudentList);
    return m_vecLessonStudents;
}

std::optional<ClassStudent> ClassroomState::FindClassStudent(const std::string& address) const {
    std::lock_guard lock(lectern::g_mtxStudentList);
    const auto it = std::find_if(m_vecLessonStudents.begin(), m_vecLessonStudents.end(),
                                 [&](const ClassStudent& s) { return s.address == address; });
    if (it == m_vecLessonStudents.end()) return std::nullopt;
    return *it;
}

}  // namespace crest::comm
