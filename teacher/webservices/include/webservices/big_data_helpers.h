#pragma once
// Small functions the teaching-event builders share: the event's time texts,
// random ids and minutes between two time texts.

#include <functional>
#include <string>
#include <string_view>

#include "base/local_time.h"

namespace lectern {

// The clock the reporter reads; an empty function reads the local clock.
using EventClock = std::function<LocalTime()>;

struct EventTime {
    std::string text;     // "%Y-%m-%d %H:%M:%S"
    std::string compact;  // "%Y%m%d%H%M%S" then the milliseconds unpadded ("...027" at 02 s 7 ms)
};

EventTime FormatEventTime(const LocalTime& time);
EventTime GetEventTime(const EventClock& clock = {});

// 16 characters of "_0-9a-zA-Z_" (the underscore drawn twice as often as any
// other character). Seeded once per thread from the system's entropy, so ids
// made within the same second differ.
std::string CreateRandomID();

// Minutes from `start` to `end`, both "date hh:mm:ss"; the dates are not
// used. 0 unless both texts have exactly that shape.
float GetUseMinutes(std::string_view start, std::string_view end);

// "00".."09" give 0..9; any other text its leading decimal number (0 when none).
int TwoDigitTextToInt(std::string_view field);

// "D32" in group teaching, else "D00".
std::string EventSysID();

}  // namespace lectern
