#pragma once
// Times of day as the console compares them: the server's clock text and a
// live course's start and end ("date hh:mm:ss"), a timetable lesson's
// "hh:mm", each in seconds of the day; the date is never compared. A text
// that does not split as expected, or a part that is not a decimal number,
// gives no time, and whatever it belongs to is skipped.

#include <optional>
#include <string>
#include <string_view>

#include "webservices/web_records.h"

namespace lectern {

// "date hh:mm:ss": at least a date part and a time part, the time with at
// least three parts.
std::optional<int> ClockSeconds(std::string_view date_time);
// "hh:mm" with at least two parts (the seconds are not read).
std::optional<int> LessonSeconds(std::string_view hh_mm);

// Moves "date hh:mm:ss" on by `seconds`: seconds carry into minutes and
// minutes into hours; the hour does not wrap and the date stays. A text of
// another shape is left as it is.
void AdvanceClock(std::string& date_time, long long seconds);

// The same teacher, compared without regard to case.
bool SameTeacher(std::string_view a, std::string_view b);

// How early a live course may be taken up.
inline constexpr int kLiveCourseLead = 600;

// A live course of `user_id` with both times that runs at `now` or begins
// within the lead: start - 600 <= now < end.
bool IsLiveCourseDue(const TodayCourseInfo& course, const std::string& user_id, int now);

}  // namespace lectern
