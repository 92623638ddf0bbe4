#pragma once
// Thread messages of the teaching-event worker. Each carries the event's JSON
// text as a BigDataEvent payload, which the worker owns once the post succeeded.

#include "platform/win/types.h"

namespace lectern {

inline constexpr crest::win::MessageId kBigDataLoginMsg = 2085;  // WM_BIGDATA_EVENT_MSG (logout)
inline constexpr crest::win::MessageId kBigDataLikeMsg = 2086;
inline constexpr crest::win::MessageId kBigDataResourceMsg = 2087;
inline constexpr crest::win::MessageId kBigDataTeachMsg = 2088;
inline constexpr crest::win::MessageId kBigDataAttendMsg = 2089;
inline constexpr crest::win::MessageId kBigDataStuLessonMsg = 2090;
inline constexpr crest::win::MessageId kBigDataClassVideoMsg = 2091;
inline constexpr crest::win::MessageId kSubmitResultEventMsg = 2092;  // SUBMIT_RESULT_EVENT_MSG

inline constexpr crest::win::MessageId kFirstBigDataMsg = kBigDataLoginMsg;
inline constexpr crest::win::MessageId kLastBigDataMsg = kSubmitResultEventMsg;

}  // namespace lectern
