// The statistics behind the bars: tallies, heights and who is listed.

#include <gtest/gtest.h>

#include "kitbag/answer_statistics.h"

namespace kitbag {
namespace {

// The heights fit a whole-number step of 200 / students, at least 1, times the count, held between
// 1 and 200, with 8 more for a count of exactly one. So 1 of 40 gives 5 + 8 = 13, 1 of 300 gives 1
// + 8 = 9, and 250 of 300 stops at 200.
TEST(AnswerStatistics, BarHeights) {
    struct Case {
        int count, students, height;
    };
    const Case cases[] = {
        {1, 40, 13}, {0, 40, 1},      {40, 40, 200}, {1, 1, 208},
        {1, 300, 9}, {250, 300, 200}, {0, 0, 1},     {2, 40, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarHeight(c.count, c.students), c.height) << c.count << "/" << c.students;
}

// Four students and three questions: a single choice, a yes/no and a text. S4 answers none of them
// and S3 only the first, so a missing answer can be told from an empty one.
StudentList Class() {
    StudentList list;
    auto answer = [](StudentRecord& s, int index, int type, int choice, int judge,
                     const std::string& text) {
        s.Answers.push_back({0, index, type, choice, judge, text});
    };
    answer(list.Add("S1", "一"), 1, 0, 0, 2, "");  // A
    answer(list.Add("S2", "二"), 1, 0, 6, 2, "");  // none chosen
    answer(list.Add("S3", "三"), 1, 2, 0, 2, "");  // A, but stored as a text answer
    list.Add("S4", "四");                          // no answer
    answer(list[0], 2, 3, 6, 1, "");
    answer(list[1], 2, 3, 6, 0, "");
    answer(list[0], 3, 2, 6, 2, "文字");
    // An entry with an empty text, which the text tallies below treat differently in a race.
    answer(list[1], 3, 2, 6, 2, "");
    return list;
}

// The order is kept, so the comparisons check the order of a list as well as its members.
std::vector<std::string> Ids(const StudentRefs& refs) {
    std::vector<std::string> ids;
    for (const StudentRecord* s : refs) ids.push_back(s->StudentID);
    return ids;
}

TEST(AnswerStatistics, TalliesAndLists) {
    const StudentList list = Class();
    const ChoiceCounts choices = CountChoices(list, 1);
    EXPECT_EQ(choices.students, 4);
    EXPECT_EQ(choices.options[0], 2);  // a choice stored as text still counts in its bar
    // S2 answered with choice 6 and S4 not at all; both count as none, which brings the total back
    // to four students.
    EXPECT_EQ(choices.none, 2);
    EXPECT_EQ(Ids(ChoiceList(list, 1, 0)), std::vector<std::string>{"S1"});  // but is not listed
    EXPECT_EQ(Ids(ChoiceList(list, 1, 6)), (std::vector<std::string>{"S2", "S4"}));

    const JudgeCounts judges = CountJudges(list, 2);
    EXPECT_EQ(judges.right, 1);
    EXPECT_EQ(judges.wrong, 1);
    EXPECT_EQ(judges.none, 2);
    EXPECT_EQ(Ids(JudgeList(list, 2, 1)), std::vector<std::string>{"S1"});
    // The value 2 asks for those without a yes/no; S3 and S4 have no entry for question 2.
    EXPECT_EQ(Ids(JudgeList(list, 2, 2)), (std::vector<std::string>{"S3", "S4"}));

    const TextCounts texts = CountTexts(list, 3, false);
    EXPECT_EQ(texts.answered, 1);
    // S2's empty text counts as unanswered here, next to S3 and S4 who sent nothing.
    EXPECT_EQ(texts.unanswered, 3);
    EXPECT_EQ(CountTexts(list, 3, true).answered, 2);  // in a race any answer counts
    EXPECT_EQ(Ids(TextList(list, 3, true)), std::vector<std::string>{"S1"});
    EXPECT_EQ(Ids(TextList(list, 3, false)), (std::vector<std::string>{"S2", "S3", "S4"}));
    EXPECT_EQ(Ids(Answerers(list, 2)), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_TRUE(Answerers(StudentList(), 1).empty());
}

}  // namespace
}  // namespace kitbag
