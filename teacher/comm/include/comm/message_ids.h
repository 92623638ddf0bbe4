#pragma once
// The private message numbers of the suite: those that cross windows,
// threads and deliverables, and those inside the teacher program.

#include <cstdint>

#include "common/records/tool_messages.h"

namespace crest::comm {

using crest::MessageNumber;

// Across deliverables (2069 to 2071 are shared with the subject tools).
using crest::WM_HOST_COMMAND_MSG;
using crest::WM_MSG_SEND;
using crest::WM_TOOL_WND_MSG;
inline constexpr MessageNumber WM_SCREEN_CAST_MSG = 2075;  // screen-cast receiver, hub -> host
inline constexpr MessageNumber WM_BOOTH_IMAGES_MSG = 3081;
inline constexpr MessageNumber WM_BOOTH_CLOSED_MSG = 3082;
inline constexpr MessageNumber WM_NET_EVENT_MSG = 1124;  // + k, k = 0..5, message server -> host
inline constexpr MessageNumber UM_SET_ERASER_SIZE = 2226;
inline constexpr MessageNumber UM_COLOR_PICKED = 2028;
inline constexpr MessageNumber UM_ENTITY_PICKED = 2825;
inline constexpr MessageNumber UM_OPERATION_RECORDED = 2826;
inline constexpr MessageNumber UM_IMAGE_PASTED = 2827;
inline constexpr MessageNumber UM_DRAW_DONE = 3040;
inline constexpr MessageNumber UM_LOAD_COMPELETE = 3041;
inline constexpr MessageNumber UM_PAGE_PART = 3042;
inline constexpr MessageNumber UM_PAGES_DONE = 3043;
inline constexpr MessageNumber UM_OPEN_PICTURES = 3044;
inline constexpr MessageNumber UM_INPUT_DONE = 3045;

// Inside the teacher program.
inline constexpr MessageNumber WM_RESTART_LOGIN_MSG = 2025;
inline constexpr MessageNumber WM_TRAY_NOTIFY_MSG = 2030;
inline constexpr MessageNumber WM_EXIT_PROGRAM_MSG = 2032;
inline constexpr MessageNumber WM_BEGIN_CLASS_MSG = 2034;
inline constexpr MessageNumber WM_PAGE_UP_MSG = 2035;
inline constexpr MessageNumber WM_PAGE_DOWN_MSG = 2036;
inline constexpr MessageNumber WM_LIVE_COURSE_ENDING_MSG = 2040;
inline constexpr MessageNumber WM_LIVE_COURSE_END_MSG = 2041;
inline constexpr MessageNumber WM_MEDIA_PLAYING_MSG = 2045;
inline constexpr MessageNumber WM_MEDIA_POSITION_MSG = 2046;
inline constexpr MessageNumber WM_MEDIA_END_MSG = 2047;
inline constexpr MessageNumber WM_SERVERSET_ENTER_MSG = 2055;
inline constexpr MessageNumber WM_SERVERSET_TAB_MSG = 2056;
inline constexpr MessageNumber WM_VIDEO_SPACE_MSG = 2057;
inline constexpr MessageNumber WM_VIDEO_LEAVE_FULLSCREEN_MSG = 2058;
inline constexpr MessageNumber WM_SIGNAL_DORIDED_MSG = 2065;
inline constexpr MessageNumber WM_SIGNAL_LAPTOP_MSG = 2066;
inline constexpr MessageNumber WM_RECORD_REPLY_MSG = 2067;
inline constexpr MessageNumber WM_TOOLBAR_REFRESH_MSG = 2068;
inline constexpr MessageNumber WM_REMOTE_COMMAND_MSG = 2072;
inline constexpr MessageNumber WM_CLIENT_SEND_MSG = 2074;  // message thread -> main window
inline constexpr MessageNumber WM_BIGDATA_EVENT_MSG_FIRST = 2085;
inline constexpr MessageNumber WM_BIGDATA_EVENT_MSG_LAST = 2091;
inline constexpr MessageNumber SUBMIT_RESULT_EVENT_MSG = 2092;
inline constexpr MessageNumber WM_USER_ONLINE_MSG = 2095;

// Timer identifiers of the premium recording; they share the range but are no messages.
inline constexpr std::uintptr_t kPremiumRecordingTimerFirst = 2063;
inline constexpr std::uintptr_t kPremiumRecordingTimerSecond = 2064;

// Titles by which the teacher program's windows are found.

}  // namespace crest::comm
