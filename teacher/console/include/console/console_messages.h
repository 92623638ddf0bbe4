#pragma once
// Message numbers, timer ids and texts of the console beyond the shared
// catalogue of comm/message_ids.h.

#include <cstdint>
#include <string>

#include "comm/message_ids.h"
#include "platform/win/types.h"

namespace lectern {

using crest::comm::MessageNumber;

// The screen size changed; lparam holds the width in its low and the height
// in its high 16 bits.
inline constexpr MessageNumber WM_DORIDEDCHANGE = 126;
// The signal-switch worker's answer to the console: wparam the mode, lparam
// 1 when the classroom's central control accepted the switch.
inline constexpr MessageNumber WM_SIGNAL_SWITCHED_MSG = 2076;

// Mouse codes of WM_TRAY_NOTIFY_MSG's lparam, and the tray menu's command.
inline constexpr crest::win::Lparam kTrayDoubleClick = 515;  // left button double click
inline constexpr crest::win::Lparam kTrayRightButtonUp = 517;
inline constexpr int kTrayExitCommand = 2031;
inline constexpr const char* kTrayExitText = "退出";

// The console's timers.
inline constexpr crest::win::TimerId kClockTimer = 2;
inline constexpr crest::win::TimerId kChatConnectTimer = 3;
inline constexpr crest::win::TimerId kChatDisconnectTimer = 4;
inline constexpr crest::win::TimerId kLiveSearchTimer = 5;
inline constexpr crest::win::TimerId kDeviceControlTimer = 6;
inline constexpr crest::win::TimerId kInClassInfoTimer = 7;
inline constexpr crest::win::TimerId kPremiumRecordingTimer =
    crest::comm::kPremiumRecordingTimerFirst;

// The device-management program whose process timer 6 watches.
inline constexpr const char* kDeviceControlProgram = "Hallkeeper.exe";

// Prompt forms: icons and button modes of the prompt window.
inline constexpr int kTipIcon = 1;
inline constexpr int kQuestionIcon = 2;
inline constexpr int kBothButtonsConfirmLit = 1;
inline constexpr int kSingleCentredButton = 3;
inline constexpr const char* kKnownText = "知道了";

inline constexpr const char* kNoClassText = "暂无班级";

// The notice of a lesson that could not be saved; its files stay in `folder`.
inline std::string LessonNotSavedText(const std::string& folder) {
    return "课堂保存失败：有文件未能复制或上传到服务器。本节课的文件已保留在本机：" + folder;
}

}  // namespace lectern

namespace lectern {

// Hub calls that come on the classroom server's or the message thread and
// must reach the UI thread: a text for the group-teaching view (heap
// std::string), and the end of a question round.
inline constexpr MessageNumber WM_VIEWDECK_TEXT_MSG = 2077;
inline constexpr MessageNumber WM_QUESTION_FINISHED_MSG = 2078;
// A student asked for praise (a heap PraisedStudent): the pop-up shows its
// name and the praise is recorded.
inline constexpr MessageNumber WM_PRAISE_STUDENT_MSG = 2079;

struct PraisedStudent {
    std::string student_id;
    std::string student_name;
};

}  // namespace lectern
