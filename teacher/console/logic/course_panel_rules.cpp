#include "console/course_panel_rules.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "console/console_messages.h"
#include "console/live_course_clock.h"

namespace lectern {

std::optional<LessonMatch> FindScheduledLesson(const std::vector<TodayScheduleInfo>& schedule,
                                               const std::string& user_id, int now) {
    for (int lead = 0; lead <= kLessonLeadLimit; lead += kLessonLeadStep) {
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            const TodayScheduleInfo& lesson = schedule[i];
            if (!SameTeacher(lesson.TeacherID, user_id)) continue;
            if (lesson.StartTime.empty() || lesson.EndTime.empty()) continue;
            const auto start = LessonSeconds(lesson.StartTime);
            const auto end = LessonSeconds(lesson.EndTime);
            if (start && end && *start - lead <= now && now < *end) return LessonMatch{i, lead};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindLiveCourse(const std::vector<TodayCourseInfo>& courses,
                                          const std::string& user_id, int now) {
    for (std::size_t i = 0; i < courses.size(); ++i)
        if (IsLiveCourseDue(courses[i], user_id, now)) return i;
    return std::nullopt;
}

std::vector<ComboEntry> BuildClassList(const std::vector<CourseClassInfo>& classes,
                                       const std::vector<TodayScheduleInfo>& schedule,
                                       const std::vector<TodayCourseInfo>& courses,
                                       const std::string& user_id, int& listed) {
    std::vector<ComboEntry> entries;
    const auto add = [&](const std::string& name, const std::string& id, bool once) {
        if (once && std::any_of(entries.begin(), entries.end(),
                                [&](const ComboEntry& e) { return e.text == name; })) {
            return;
        }
        ComboEntry entry;
        entry.text = name;
        entry.tooltip = name;
        entry.userdata = id;
        entries.push_back(std::move(entry));
    };
    for (const CourseClassInfo& c : classes) add(c.CourseClassName, c.CourseClassID, false);
    for (const TodayScheduleInfo& lesson : schedule)
        if (SameTeacher(lesson.TeacherID, user_id))
            add(lesson.CourseClassName, lesson.CourseClassID, true);
    for (const TodayCourseInfo& course : courses)
        if (SameTeacher(course.TeacherID, user_id)) add(course.ClassName, course.ClassID, true);
    listed = static_cast<int>(entries.size());
    if (entries.empty()) {
        ComboEntry none;
        none.text = kNoClassText;
        entries.push_back(std::move(none));
    }
    return entries;
}

int ChooseClassEntry(const std::vector<ComboEntry>& entries, bool scheduled, bool live,
                     const TodayScheduleInfo& lesson, const TodayCourseInfo& live_course) {
    if (!scheduled && !live) return entries.empty() ? -1 : 0;
    if (!scheduled) return -1;
    const std::string& name = live ? live_course.ClassName : lesson.CourseClassName;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == name) return static_cast<int>(i);
    return -1;
}

NameLabel NameLabelFor(const std::string& user_name) {
    static const NameLabel kByLength[] = {
        {"20", "80,29,0,0"},  {"25", "80,29,0,0"},   {"35", "95,29,0,0"},   {"40", "95,29,0,0"},
        {"50", "105,29,0,0"}, {"55", "110,29,0,0"},  {"70", "125,29,0,0"},  {"80", "130,29,0,0"},
        {"90", "140,29,0,0"}, {"100", "145,29,0,0"}, {"105", "150,29,0,0"}, {"110", "160,29,0,0"},
    };
    const int length = GetDoridedLength(user_name);
    if (length >= 1 && length <= 12) return kByLength[length - 1];
    return {"120", "175,29,0,0"};
}

DisplayPreferences ReadRemark(const std::string& remark) {
    const auto parts = SplitString(remark, '#');
    DisplayPreferences preferences;
    if (parts.size() == 4) {
        preferences.side = parts[0];
        preferences.colour = parts[1];
        preferences.signal = parts[2];
    }
    return preferences;
}

TeacherSetupInfo DefaultTeacherSetup(const std::string& user_id, const std::string& user_name,
                                     const std::string& class_name) {
    return {user_id, user_name, class_name, "0", "0", "0", "2#4#1#1"};
}

}  // namespace lectern
