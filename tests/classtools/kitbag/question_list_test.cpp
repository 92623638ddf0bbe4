// The composing window's question list without a window: adding, deleting,
// the extra options and the start command as the students receive it.

#include <gtest/gtest.h>

#include "kitbag/question_list.h"

namespace kitbag {
namespace {

// AppendQuestion numbers the questions from 1 and refuses a sixth, so n should be at most 5.
std::vector<QuestionRecord> Questions(int n) {
    std::vector<QuestionRecord> list;
    for (int i = 0; i < n; ++i) AppendQuestion(list);
    return list;
}

TEST(QuestionList, FiveQuestionsAtMostAndDeletingRenumbers) {
    std::vector<QuestionRecord> list = Questions(5);
    EXPECT_FALSE(AppendQuestion(list));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4].Index, 5);
    EXPECT_EQ(list[4].OptionsNum, 4);

    list = Questions(3);
    list[0].QueTitle = "一";
    list[1].QueTitle = "二";
    list[2].QueTitle = "三";
    // The second argument is the question's number, counted from 1, not its position. Removing 2
    // moves the third question to position 1 and renumbers it from 3 to 2.
    EXPECT_TRUE(DeleteQuestion(list, 2));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].QueTitle, "一");
    EXPECT_EQ(list[1].QueTitle, "三");
    EXPECT_EQ(list[1].Index, 2);

    list = Questions(1);
    // The last remaining question cannot be deleted, so the list never becomes empty this way.
    EXPECT_FALSE(DeleteQuestion(list, 1));
    EXPECT_EQ(list.size(), 1u);
}

TEST(QuestionList, ACardsNumberMustNameAQuestionAndACard) {
    struct Case {
        const char* user_data;
        std::size_t questions, cards;
        std::optional<std::size_t> position;
    };
    // The text is a number counted from 1 and the result a position counted from 0, so "3" gives
    // 2. The number must fit both counts: with three questions but only two cards, "3" gives
    // nothing. Text with trailing characters such as "2x" is refused as a whole.
    const Case cases[] = {
        {"1", 3, 3, 0},
        {"3", 3, 3, 2},
        {"4", 3, 3, std::nullopt},
        {"3", 3, 2, std::nullopt},
        {"0", 3, 3, std::nullopt},
        {"-1", 3, 3, std::nullopt},
        {"", 3, 3, std::nullopt},
        {"2x", 3, 3, std::nullopt},
        {"99", 2, 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestionPosition(c.user_data, c.questions, c.cards), c.position) << c.user_data;
}

// E, then F; E's delete mark while F shows takes F; then E's own mark takes E.
TEST(QuestionList, ExtraOptionsComeAndGoLastFirst) {
    QuestionRecord q = NewQuestion(1);
    EXPECT_EQ(q.OptionsNum, 4);
    OptionAdded added = AddOption(q);
    EXPECT_EQ(added.shown, 'E');
    EXPECT_TRUE(added.add_enabled);
    EXPECT_EQ(q.OptionsNum, 5);
    added = AddOption(q);
    EXPECT_EQ(added.shown, 'F');
    EXPECT_FALSE(added.add_enabled);
    EXPECT_EQ(q.OptionsNum, 6);

    // A first click marks the option, a second outside the mark unmarks it.
    EXPECT_EQ(ClickExtraOption(q, 'E', false, true, false).step, ExtraOptionClick::kMarked);
    EXPECT_EQ(ClickExtraOption(q, 'E', true, false, true).step, ExtraOptionClick::kPlain);
    EXPECT_EQ(q.OptionsNum, 6);

    // Extra options leave from the end, so that E is never missing while F is there. The click on
    // E therefore hides F, the count drops from 6 to 5, and plain_e reports that E itself stays.
    ExtraOptionClick click = ClickExtraOption(q, 'E', true, true, true);
    EXPECT_EQ(click.step, ExtraOptionClick::kRemoved);
    EXPECT_EQ(click.hidden, 'F');
    EXPECT_TRUE(click.plain_e);
    EXPECT_TRUE(q.HasOptionE);
    EXPECT_FALSE(q.HasOptionF);
    EXPECT_EQ(q.OptionsNum, 5);

    // The same click with F gone now takes E itself, bringing the count back to the four fixed
    // options.
    click = ClickExtraOption(q, 'E', true, true, true);
    EXPECT_EQ(click.hidden, 'E');
    EXPECT_FALSE(click.plain_e);
    EXPECT_EQ(q.OptionsNum, 4);
    EXPECT_FALSE(q.HasOptionE);

    AddOption(q);
    AddOption(q);
    // F's own mark also takes F, so with both extras present either mark gives the same result.
    click = ClickExtraOption(q, 'F', true, true, true);
    EXPECT_EQ(click.hidden, 'F');
    EXPECT_EQ(q.OptionsNum, 5);
}

TEST(QuestionList, TheDeleteZoneIsTheMarksStripWithoutItsBorder) {
    // An option at (100, 50)-(148, 98).
    EXPECT_TRUE(InDeleteZone(100, 50, 148, 140, 58));
    EXPECT_FALSE(InDeleteZone(100, 50, 148, 132, 58));  // left + 32 is outside
    // The zone is 16 pixels square: from 100 + 32 = 132 to 148 across and from 50 to 66 down, with
    // all four edges excluded. The x of 140 is well inside, so only y decides here.
    EXPECT_FALSE(InDeleteZone(100, 50, 148, 140, 50));
    EXPECT_FALSE(InDeleteZone(100, 50, 148, 140, 66));
    EXPECT_FALSE(InDeleteZone(100, 50, 148, 148, 58));
}

TEST(QuestionList, CaptionsAndLineBreaks) {
    EXPECT_EQ(QuestionOrdinalText(1), "第一题");
    EXPECT_EQ(QuestionOrdinalText(5), "第五题");
    // Numbers outside 1 to 5 give an empty caption.
    EXPECT_EQ(QuestionOrdinalText(0), "");
    EXPECT_EQ(QuestionOrdinalText(6), "");
    // A CR LF pair becomes one line feed, not two, and a lone CR becomes one as well.
    EXPECT_EQ(NormaliseLineBreaks("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

// The list as the students get it, with members in alphabetical order. The quotes and the line
// break in the title appear as JSON escapes. The final line feed belongs to the text, so in mode 3
// the student's fields follow after it.
constexpr const char* kTwoQuestions =
    "[\n"
    "   {\n"
    "      \"Content\" : \"\",\n"
    "      \"Index\" : 1,\n"
    "      \"OptionsNum\" : 5,\n"
    "      \"QueAnswer\" : \"\",\n"
    "      \"QueTitle\" : \"下列哪个是\\\"质数\\\"？\\n请选择\",\n"
    "      \"QueType\" : 0,\n"
    "      \"StuAnswer\" : \"\"\n"
    "   },\n"
    "   {\n"
    "      \"Content\" : \"\",\n"
    "      \"Index\" : 2,\n"
    "      \"OptionsNum\" : 4,\n"
    "      \"QueAnswer\" : \"\",\n"
    "      \"QueTitle\" : \"\",\n"
    "      \"QueType\" : 3,\n"
    "      \"StuAnswer\" : \"\"\n"
    "   }\n"
    "]\n";

TEST(QuestionList, StartCommandsByMode) {
    std::vector<QuestionRecord> list = Questions(2);
    list[0].QueTitle = NormaliseLineBreaks("下列哪个是\"质数\"？\r\n请选择");
    // Raises the first question's OptionsNum to the 5 that the expected text holds; the second
    // keeps 4.
    AddOption(list[0]);
    list[1].QueType = 3;
    StudentRecord chosen;
    chosen.StudentID = "ST002";
    chosen.StudentName = "王芳";
    chosen.StudentIP = "127.0.0.3";

    EXPECT_EQ(BuildStartCommand("1", list, nullptr).text,
              std::string("T|PT_QuestionStart|1|") + kTwoQuestions);
    // Mode 2 takes the chosen student as well but leaves the id and name out of the text; only
    // mode 3 appends them.
    EXPECT_EQ(BuildStartCommand("2", list, &chosen).text,
              std::string("T|PT_QuestionStart|2|") + kTwoQuestions);
    EXPECT_EQ(BuildStartCommand("3", list, &chosen).text,
              std::string("T|PT_QuestionStart|3|") + kTwoQuestions + "|ST002|王芳");

    // A refusal comes back as an empty command with a reason to show, so a caller has to check for
    // it before sending.
    const StartCommand nobody = BuildStartCommand("3", list, nullptr);
    EXPECT_EQ(nobody.text, "");
    EXPECT_EQ(nobody.refusal, "未指定学生作答！");
    // A student without an address is known but has not joined the class, which gives a different
    // refusal from having no student at all.
    chosen.StudentIP.clear();
    EXPECT_EQ(BuildStartCommand("3", list, &chosen).refusal, "该学生未进入课堂！");
}

TEST(QuestionList, ANewRoundForgetsAnswersAndEndings) {
    QuestionContext context;
    context.Students.Add("ST001", "李明").Answers.push_back(AnswerEntry{});
    context.QuestionList = Questions(2);
    context.QuestionList[1].Finished = true;
    // Clears the answers and the Finished marks but keeps the students and questions themselves,
    // so the same list can be asked again.
    ResetAnswering(context);
    EXPECT_TRUE(context.Students[0].Answers.empty());
    EXPECT_FALSE(context.QuestionList[1].Finished);
}

}  // namespace
}  // namespace kitbag
