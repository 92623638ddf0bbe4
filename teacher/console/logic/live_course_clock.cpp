#include "console/live_course_clock.h"

#include <strings.h>

#include <charconv>
#include <cstdio>

#include "base/text_helpers.h"

namespace lectern {
namespace {

std::optional<long long> Number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 ||
        value > 1000000) {
        return std::nullopt;
    }
    return value;
}

// Hours, minutes and (when `with_seconds`) seconds of a time text.
std::optional<long long> TimeSeconds(std::string_view time, bool with_seconds) {
    const auto parts = SplitString(time, ':');
    if (parts.size() < (with_seconds ? 3u : 2u)) return std::nullopt;
    const auto hours = Number(parts[0]);
    const auto minutes = Number(parts[1]);
    const auto seconds = with_seconds ? Number(parts[2]) : std::optional<long long>(0);
    if (!hours || !minutes || !seconds) return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

}  // namespace

std::optional<int> ClockSeconds(std::string_view date_time) {
    const auto parts = SplitString(date_time, ' ');
    if (parts.size() < 2) return std::nullopt;
    const auto seconds = TimeSeconds(parts[1], true);
    if (!seconds) return std::nullopt;
    return static_cast<int>(*seconds);
}

std::optional<int> LessonSeconds(std::string_view hh_mm) {
    const auto seconds = TimeSeconds(hh_mm, false);
    if (!seconds) return std::nullopt;
    return static_cast<int>(*seconds);
}

void AdvanceClock(std::string& date_time, long long seconds) {
    const auto parts = SplitString(date_time, ' ');
    if (parts.size() < 2) return;
    const auto now = TimeSeconds(parts[1], true);
    if (!now || seconds < 0) return;
    const long long total = *now + seconds;
    char time[32];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    date_time = parts[0] + " " + time;
}

bool SameTeacher(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsLiveCourseDue(const TodayCourseInfo& course, const std::string& user_id, int now) {
    if (!SameTeacher(course.TeacherID, user_id)) return false;
    if (course.StartTime.empty() || course.EndTime.empty()) return false;
    const auto start = ClockSeconds(course.StartTime);
    const auto end = ClockSeconds(course.EndTime);
    return start && end && *start - kLiveCourseLead <= now && now < *end;
}

}  // namespace lectern
