#pragma once
// The main window's fields that the classroom communication reads and
// writes: course, tablet, class-state and material fields. The main window
// owns one; the hub and its handlers reach it through HubOwner::State().
// Each group of fields names the mutex that guards it.

#include <mutex>
#include <string>
#include <vector>

#include "comm/file_item.h"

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

struct ClassroomState {
    // Read by the server thread for late joiners, written by the message
    // thread and the main window's thread.
    mutable std::mutex class_state_mutex;
    ClassStateTexts class_state;  // guarded by class_state_mutex
    bool m_bRollCalled = false;   // guarded by class_state_mutex

    mutable std::mutex tablet_mutex;
    std::string m_strTabletAddress;      // guarded by tablet_mutex
    std::string m_strPrevTabletAddress;  // guarded by tablet_mutex
    std::string m_strTabletKey;          // guarded by tablet_mutex
    // The MAC addresses of the tablets the logged-in teacher has paired with.
    std::vector<std::string> m_vecKnownTablets;  // guarded by tablet_mutex

    mutable std::mutex course_mutex;
    CourseFields course;  // guarded by course_mutex

    mutable std::mutex materials_mutex;
    std::vector<FileItem> m_vecMaterials;  // guarded by materials_mutex

    int m_nTcpPort = 9520;  // set before the server thread starts, then read only

    std::string TabletAddress() const {
        std::lock_guard lock(tablet_mutex);
        return m_strTabletAddress;
    }
    void SetTabletAddress(std::string address) {
        std::lock_guard lock(tablet_mutex);
        m_strTabletAddress = std::move(address);
    }
    ClassStateTexts ClassState() const {
        std::lock_guard lock(class_state_mutex);
        return class_state;
    }
};

}  // namespace crest::comm
