/*
 * Tallies a class's answers to one question and picks out the students behind a tally. Everything
 * rests on one lookup, which returns a student's entry for a question number, or null when there
 * is none; the tallies count null as not answered. The counting functions go by the value given
 * alone, while the lists for choices, judgements and texts also require a matching question type.
 */
#include "kitbag/answer_statistics.h"

#include <algorithm>

namespace kitbag {

namespace {

constexpr int kChartHeight = 200;

bool IsTextAnswer(const AnswerEntry& a) {
    return (a.QueType == 1 || a.QueType == 2) && !a.Text.empty();
}

// The test also receives null for a student without an entry, so it must handle that itself. The
// pointers returned own nothing and are good only while the records in the student list live.
template <class Keep>
StudentRefs Listed(const StudentList& students, int number, Keep keep) {
    StudentRefs refs;
    for (const auto& student : students)
        if (keep(AnswerTo(*student, number))) refs.push_back(student.get());
    return refs;
}

}  // namespace

// With duplicate entries for a number, the first one wins. The pointer leads into the student's
// own answers and must not outlive them.
const AnswerEntry* AnswerTo(const StudentRecord& student, int number) {
    for (const AnswerEntry& a : student.Answers)
        if (a.Index == number) return &a;
    return nullptr;
}

ChoiceCounts CountChoices(const StudentList& students, int number) {
    ChoiceCounts counts;
    for (const auto& student : students) {
        ++counts.students;
        const AnswerEntry* a = AnswerTo(*student, number);
        // A missing entry and a Choice of 6 both count as none. A value outside 0 to 6 raises only
        // the student total.
        if (a == nullptr || a->Choice == 6) {
            ++counts.none;
        } else if (a->Choice >= 0 && a->Choice <= 5) {
            ++counts.options[static_cast<std::size_t>(a->Choice)];
        }
    }
    return counts;
}

JudgeCounts CountJudges(const StudentList& students, int number) {
    JudgeCounts counts;
    for (const auto& student : students) {
        ++counts.students;
        const AnswerEntry* a = AnswerTo(*student, number);
        if (a == nullptr || a->Judge == 2) {
            ++counts.none;
        } else if (a->Judge == 1) {
            ++counts.right;
        } else if (a->Judge == 0) {
            ++counts.wrong;
        }
    }
    return counts;
}

TextCounts CountTexts(const StudentList& students, int number, bool race) {
    TextCounts counts;
    for (const auto& student : students) {
        ++counts.students;
        const AnswerEntry* a = AnswerTo(*student, number);
        // In a race the entry itself is the answer, even with an empty text.
        if (a != nullptr && (race || !a->Text.empty())) {
            ++counts.answered;
        } else {
            ++counts.unanswered;
        }
    }
    return counts;
}

int BarHeight(int count, int students) {
    // Whole pixels per student: 30 students give 200 / 30 = 6, so 10 answers are 60 high. Above
    // 200 students the division yields 0, and the unit is raised to 1.
    int unit = students > 0 ? kChartHeight / students : 0;
    if (unit == 0) unit = 1;
    const int height = count * unit;
    if (height == 0) return 1;
    if (height == unit) return unit + 8;
    return std::min(height, kChartHeight);
}

StudentRefs Answerers(const StudentList& students, int number) {
    return Listed(students, number, [](const AnswerEntry* a) { return a != nullptr; });
}

StudentRefs ChoiceList(const StudentList& students, int number, int option) {
    return Listed(students, number, [option](const AnswerEntry* a) {
        if (a == nullptr) return option == 6;
        return a->Choice == option && a->QueType == 0;
    });
}

StudentRefs JudgeList(const StudentList& students, int number, int judge) {
    return Listed(students, number, [judge](const AnswerEntry* a) {
        if (a == nullptr) return judge == 2;
        return a->Judge == judge && a->QueType == 3;
    });
}

StudentRefs TextList(const StudentList& students, int number, bool answered) {
    return Listed(students, number, [answered](const AnswerEntry* a) {
        const bool has = a != nullptr && IsTextAnswer(*a);
        return answered ? has : !has;
    });
}

}  // namespace kitbag
