/*
 * Writes the local time as text in several layouts and steps a clock text forward.
 * GetLocalTimeString chains CurrentLocalTime and FormatLocalTime and logs the result.
 * AdvanceClockText never asks the system for the time; it takes the text apart, adds to the
 * numbers and puts it together again.
 */
#include "base/local_time.h"

#include <glog/logging.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/text_helpers.h"

namespace lectern {

LocalTime CurrentLocalTime() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so that both belong to one moment.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(millis.count())};
}

std::string FormatLocalTime(int type, const LocalTime& t) {
    char text[64];
    switch (type) {
        case 1:
            std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                          t.hour, t.minute, t.second);
            return text;
        case 2:
            std::snprintf(text, sizeof(text), "%d%02d%02d_%02d%02d%02d", t.year, t.month, t.day,
                          t.hour, t.minute, t.second);
            return text;
        case 4:
            // The width varies: with a four-digit year the text has 16 characters up to 99 ms and
            // 17 from 100 ms on.
            std::snprintf(text, sizeof(text), "%d%02d%02d%02d%02d%02d%02d", t.year, t.month, t.day,
                          t.hour, t.minute, t.second, t.millisecond);
            return text;
        default:
            return {};
    }
}

std::string GetLocalTimeString(int type) {
    std::string text = FormatLocalTime(type, CurrentLocalTime());
    LOG(INFO) << "Local Time : " << text;
    return text;
}

namespace {

// What _wtoi reads: leading digits with an optional sign; anything else is 0.
// Values beyond the int range stop at its ends instead of overflowing.
int ReadInt(const std::string& text) {
    // strtoll stops at the ends of long long for longer digit runs. The limits of one billion then
    // leave room for the additions in AdvanceClockText.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > 1000000000LL) return 1000000000;
    if (value < -1000000000LL) return -1000000000;
    return static_cast<int>(value);
}

}  // namespace

void AdvanceClockText(std::string& text) {
    std::vector<std::string> halves = SplitString(text, ' ');
    // Exactly one space is accepted, since a second one makes a third piece.
    if (halves.size() != 2) return;
    std::vector<std::string> parts = SplitString(halves[1], ':');
    if (parts.size() != 3) return;
    int hour = ReadInt(parts[0]);
    int minute = ReadInt(parts[1]);
    int second = ReadInt(parts[2]) + 2;
    // The carry runs from seconds to minutes to hours: "23:59:59" gives second 61, so 1, then
    // minute 60, so 0, then hour 24, and the text reads "24:00:01".
    if (second >= 60) {
        second %= 60;
        ++minute;
    }
    if (minute >= 60) {
        minute %= 60;
        ++hour;
    }
    char clock[64];
    std::snprintf(clock, sizeof(clock), "%02d:%02d:%02d", hour, minute, second);
    text = halves[0] + " " + clock;
}

}  // namespace lectern
