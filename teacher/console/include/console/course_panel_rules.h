#pragma once
// The rules of the course, class and schedule panel, apart from the platform
// and the window: which timetable lesson and which live course are running
// or about to, what "ClassCombo" lists and selects, the user card's name
// label, and the display preferences of the teacher's set-up.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/main_wnd_view.h"
#include "webservices/basic_records.h"
#include "webservices/web_records.h"

namespace lectern {

// How far ahead a timetable lesson is looked for: 0 to 3600 s in steps of 300.
inline constexpr int kLessonLeadStep = 300;
inline constexpr int kLessonLeadLimit = 3600;

struct LessonMatch {
    std::size_t index;  // in the timetable
    int lead;           // the pass's lead in seconds
};

// The first lesson of `user_id` (ignoring case) with start - lead <= now < end
// in the first pass that has one: a running lesson wins, then the one that
// starts soonest within the hour (in 5-minute steps, ties to the earlier entry).
std::optional<LessonMatch> FindScheduledLesson(const std::vector<TodayScheduleInfo>& schedule,
                                               const std::string& user_id, int now);

// The first course of `user_id` that runs at `now` or begins within ten minutes.
std::optional<std::size_t> FindLiveCourse(const std::vector<TodayCourseInfo>& courses,
                                          const std::string& user_id, int now);

// "ClassCombo"'s entries: the teaching classes, then the timetable's and then
// today's courses' classes of `user_id` whose names are not listed yet; one
// "暂无班级" entry when there is none. `listed` gets the number of classes.
std::vector<ComboEntry> BuildClassList(const std::vector<CourseClassInfo>& classes,
                                       const std::vector<TodayScheduleInfo>& schedule,
                                       const std::vector<TodayCourseInfo>& courses,
                                       const std::string& user_id, int& listed);

// The entry to select: 0 without a lesson or live course; the timetable
// lesson's class; with a live course too, the live course's class; -1 (none)
// for a live course alone or a name not in the list.
int ChooseClassEntry(const std::vector<ComboEntry>& entries, bool scheduled, bool live,
                     const TodayScheduleInfo& lesson, const TodayCourseInfo& live_course);

// The name label's width and the logout button's place for a user name.
struct NameLabel {
    std::string width;
    std::string logout_pos;
};
NameLabel NameLabelFor(const std::string& user_name);

// The first three parts of a set-up's Remark ("side#colour#signal#fourth");
// "2", "1", "1" unless it has exactly four parts.
struct DisplayPreferences {
    std::string side = "2";
    std::string colour = "1";
    std::string signal = "1";
};
DisplayPreferences ReadRemark(const std::string& remark);

// The set-up stored for a teacher who has none.
TeacherSetupInfo DefaultTeacherSetup(const std::string& user_id, const std::string& user_name,
                                     const std::string& class_name);

}  // namespace lectern
