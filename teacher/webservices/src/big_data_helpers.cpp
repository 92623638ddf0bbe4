/*
 * Supplies the times, random IDs and duration arithmetic from which the event records are built.
 * One clock reading is rendered twice, as readable text and as a run of digits that callers put at
 * the end of event IDs. The duration function takes the readable text apart again, so its layout
 * and that parser must change together.
 */
#include "webservices/big_data_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "base/text_helpers.h"
#include "webservices/web_client_context.h"

namespace lectern {

EventTime FormatEventTime(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    char compact[40];
    // Milliseconds are not padded, so the length varies from 15 to 17 digits: 2024-03-07 09:05:02
    // and 45 ms gives "2024030709050245".
    std::snprintf(compact, sizeof(compact), "%04d%02d%02d%02d%02d%02d%d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return {text, compact};
}

EventTime GetEventTime(const EventClock& clock) {
    return FormatEventTime(clock ? clock() : CurrentLocalTime());
}

std::string CreateRandomID() {
    static constexpr char kAlphabet[] =
        "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    thread_local std::mt19937 generator{std::random_device{}()};
    // The alphabet has 64 characters, so 63 is the last valid index and keeps the terminating zero
    // out. The underscore stands at both ends and is drawn twice as often as the others.
    std::uniform_int_distribution<int> index(0, 63);
    std::string id;
    for (int i = 0; i < 16; ++i) id += kAlphabet[index(generator)];
    return id;
}

int TwoDigitTextToInt(std::string_view field) {
    if (field.size() == 2 && field[0] == '0' && field[1] >= '0' && field[1] <= '9') {
        return field[1] - '0';
    }
    // strtol needs terminated text, which a string_view does not promise, hence the copy. Text
    // that does not start with a number gives 0.
    const std::string text(field);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Only the time of day is used, so both times must fall on the same day. From 09:50:30 to 10:05:00
// it adds 3600 - 2700 - 30 = 870 seconds, or 14.5 minutes. Text without one space and two colons
// gives 0.
float GetUseMinutes(std::string_view start, std::string_view end) {
    const std::vector<std::string> start_parts = SplitString(start, ' ');
    const std::vector<std::string> end_parts = SplitString(end, ' ');
    if (start_parts.size() != 2 || end_parts.size() != 2) return 0;
    const std::vector<std::string> s = SplitString(start_parts[1], ':');
    const std::vector<std::string> e = SplitString(end_parts[1], ':');
    if (s.size() != 3 || e.size() != 3) return 0;
    const int seconds = (TwoDigitTextToInt(e[0]) - TwoDigitTextToInt(s[0])) * 3600 +
                        (TwoDigitTextToInt(e[1]) - TwoDigitTextToInt(s[1])) * 60 +
                        (TwoDigitTextToInt(e[2]) - TwoDigitTextToInt(s[2]));
    return static_cast<float>(seconds) / 60.0f;
}

std::string EventSysID() { return RunningProductCode(); }

}  // namespace lectern
