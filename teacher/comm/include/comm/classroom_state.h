#pragma once
// The main window's fields that the classroom communication reads and
// writes: course, tablet, class-state and material fields. The main window
// owns one; the hub and its handlers reach it through HubOwner::State().
// Each group of fields names the mutex that guards it.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/file_item.h"
#include "comm/msg_send_data.h"

namespace crest::comm {

// The texts a student who connects late is sent, in this order.
struct ClassStateTexts {
    std::string m_strDataShowText;
    std::string m_strStartLoginText;
    std::string m_strFileListText;
    std::string m_strQuestionStartText;
    std::string m_strQuestionSwitchText;
    std::string m_strQuestionFinishText;

    // The non-empty texts, in the order above.
    std::vector<std::string> NonEmpty() const;
};

// The current class and the logged-in user, as the handlers put them into texts.
struct CourseFields {
    std::string m_strClassID;
    std::string m_strClassName;
    std::string m_strCourseNo;
    std::string m_strCourseName;
    std::string m_strSubjectID;
    std::string m_strSubjectName;
    std::string UserID;
    std::string UserName;
    std::string Token;
};

// A student of the lesson who introduced itself: its registered address and
// who it says it is.
struct ClassStudent {
    std::string address;
    std::string student_id;
    std::string student_name;
    bool operator==(const ClassStudent&) const = default;
};

struct ClassroomState {
    ClassroomState();
    ~ClassroomState();
    ClassroomState(const ClassroomState&) = delete;
    ClassroomState& operator=(const ClassroomState&) = delete;

    // Read by the server thread for late joiners, written by the message
    // thread and the main window's thread.
    mutable std::mutex class_state_mutex;
    ClassStateTexts class_state;  // guarded by class_state_mutex
    bool m_bRollCalled = false;   // guarded by class_state_mutex

    mutable std::mutex tablet_mutex;
    std::string m_strTabletAddress;      // guarded by tablet_mutex
    std::string m_strPrevTabletAddress;  // guarded by tablet_mutex
    std::string m_strTabletKey;          // guarded by tablet_mutex
    // Wrong keys tried against m_strTabletKey; each new key starts again at 0.
    int m_nWrongTabletKeys = 0;  // guarded by tablet_mutex
    // The MAC addresses of the tablets the logged-in teacher has paired with.
    std::vector<std::string> m_vecKnownTablets;  // guarded by tablet_mutex

    mutable std::mutex course_mutex;
    CourseFields course;  // guarded by course_mutex

    // The lesson's materials, the files shared with the students, and the
    // paths offered to the live course's upload so far (each at most once).
    // The class module's material windows change m_vecMaterials through a
    // pointer: they find materials_mutex by the list (file_list_guard.h),
    // which the state names for as long as it lives.
    mutable std::mutex materials_mutex;
    std::vector<FileItem> m_vecMaterials;  // guarded by materials_mutex
    // The path of the material the lecture screen shows; empty for none.
    std::string m_strShownFile;                   // guarded by materials_mutex
    std::vector<std::string> m_vecSharedFiles;    // guarded by materials_mutex
    std::vector<std::string> m_vecUploadedFiles;  // guarded by materials_mutex

    // The students who introduced themselves, one entry per address. Guarded
    // by lectern::g_mtxStudentList (shell/startup_globals.h), which is taken
    // after the classroom server's client-table lock, never before: nothing
    // is sent while it is held. StudentList() and FindClassStudent() lock it.
    std::vector<ClassStudent> m_vecLessonStudents;

    // Roll-call sign-ins, one per student ID.
    mutable std::mutex roll_call_mutex;
    std::vector<RollCallLogin> m_vecRollCallStudents;  // guarded by roll_call_mutex

    // The students' questions, and how many of them the question window has
    // been given (the lecture's tool strips mark the rest as unread).
    mutable std::mutex question_mutex;
    std::vector<StudentQuestionItem> m_vecStudentQuestions;  // guarded by question_mutex
    int m_nQuestionsSeen = 0;                                // guarded by question_mutex

    int m_nTcpPort = 9520;  // set before the server thread starts, then read only

    std::string TabletAddress() const {
        std::lock_guard lock(tablet_mutex);
        return m_strTabletAddress;
    }
    void SetTabletAddress(std::string address) {
        std::lock_guard lock(tablet_mutex);
        m_strTabletAddress = std::move(address);
    }
    // A new pairing key (empty: none), with no wrong tries against it yet.
    void SetTabletKey(std::string key) {
        std::lock_guard lock(tablet_mutex);
        m_strTabletKey = std::move(key);
        m_nWrongTabletKeys = 0;
    }
    ClassStateTexts ClassState() const {
        std::lock_guard lock(class_state_mutex);
        return class_state;
    }
    // Copies under the list's lock.
    std::vector<ClassStudent> StudentList() const;
    std::vector<RollCallLogin> RollCallList() const {
        std::lock_guard lock(roll_call_mutex);
        return m_vecRollCallStudents;
    }
    std::vector<StudentQuestionItem> QuestionList() const {
        std::lock_guard lock(question_mutex);
        return m_vecStudentQuestions;
    }
    // The question list is longer than what the question window was given.
    bool HasUnreadQuestions() const {
        std::lock_guard lock(question_mutex);
        return static_cast<int>(m_vecStudentQuestions.size()) > m_nQuestionsSeen;
    }
    // The entry of `address`, if the student introduced itself.
    std::optional<ClassStudent> FindClassStudent(const std::string& address) const;
};

}  // namespace crest::comm
