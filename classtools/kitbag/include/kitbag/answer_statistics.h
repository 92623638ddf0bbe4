#pragma once
// How the class answered one question: the tallies behind the statistics
// window's bars, the bars' heights and the students listed behind each bar.
// A student's answer to question n is his first entry with Index n.

#include <array>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

// The answer of `student` to question `number`, nullptr for none.
const AnswerEntry* AnswerTo(const StudentRecord& student, int number);

struct ChoiceCounts {
    int students = 0;
    std::array<int, 6> options{};  // A to F
    int none = 0;
};
struct JudgeCounts {
    int students = 0;
    int right = 0;
    int wrong = 0;
    int none = 0;
};
struct TextCounts {
    int students = 0;
    int answered = 0;
    int unanswered = 0;
};

ChoiceCounts CountChoices(const StudentList& students, int number);
JudgeCounts CountJudges(const StudentList& students, int number);
// In race mode any answer counts as answered; otherwise its text must not be empty.
TextCounts CountTexts(const StudentList& students, int number, bool race);

// A bar of `count` out of `students`: 200 / students a student (1 when that
// is 0), 1 for no answer, one student's bar 8 higher, and 200 at most.
int BarHeight(int count, int students);

using StudentRefs = std::vector<const StudentRecord*>;

// Everyone with an answer to question `number`.
StudentRefs Answerers(const StudentList& students, int number);
// Behind choice bar `option` (0 to 5; 6 for no answer): single-choice answers
// of that option, and for 6 also those who did not answer.
StudentRefs ChoiceList(const StudentList& students, int number, int option);
// Behind yes/no bar `judge` (1 right, 0 wrong, 2 none).
StudentRefs JudgeList(const StudentList& students, int number, int judge);
// Behind the text bars: answered (a text of a multiple-choice or short
// answer) or not.
StudentRefs TextList(const StudentList& students, int number, bool answered);

}  // namespace kitbag
