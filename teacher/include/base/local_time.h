#pragma once
// Local-time texts and the main window's clock step.

#include <string>

namespace lectern {

// A moment of local time, to the millisecond.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

LocalTime CurrentLocalTime();

// The time as text by type:
//   1 "2024-03-03 09:05:07"   2 "20240303_090507"
//   4 "2024030309050705" (the fields run together, then the milliseconds with
//     at least two digits: 5 ms gives "05", 123 ms "123")
// Any other type gives an empty text.
std::string FormatLocalTime(int type, const LocalTime& time);

// FormatLocalTime of now; logs "Local Time : " and the result to the main log.
std::string GetLocalTimeString(int type);

// Moves "date hh:mm:ss" two seconds on: seconds carry into minutes, minutes
// into hours; the hour does not wrap and the date stays. Parts that are not
// numbers read as 0. A text of any other shape is left as it is.
void AdvanceClockText(std::string& text);

}  // namespace lectern
