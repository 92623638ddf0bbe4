// The answer intake as one table: each case a fresh class of two students
// (ST001 at 127.0.0.2, ST002 at 127.0.0.3), question 1 single choice and
// question 2 yes/no, question 1 current, and one answer text.

#include <gtest/gtest.h>

#include <functional>

#include "harness/temp_dir.h"
#include "kitbag/answer_intake.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "question_support.h"

namespace kitbag {
namespace {

// One class with its counters, built anew for each case so that answers, posts and refreshes can't
// leak from one case into the next.
struct Intake {
    QuestionContext context;
    std::vector<std::string> posts;
    int refreshes = 0;

    // Without a roster the two students are still listed; only RosterLoaded differs. That flag
    // decides whether an unknown student is refused or added.
    explicit Intake(bool roster = true) {
        context.RosterLoaded = roster;
        context.Students.Add("ST001", "李明", "127.0.0.2");
        context.Students.Add("ST002", "王芳", "127.0.0.3");
        context.QuestionList = {NewQuestion(1), NewQuestion(2)};
        context.QuestionList[1].QueType = 3;
    }
    // Takes the part of the text after the kind, "id|name|[answers]", with the current question as
    // a position from 0. Returns "id|name" when everything was taken and an empty string when
    // anything was refused.
    std::string Take(const std::string& sender, const std::string& rest, int current = 0) {
        IntakeServices services;
        services.refresh_count = [this] { ++refreshes; };
        services.post = [this](std::string command, std::string target) {
            posts.push_back(command + "->" + target);
        };
        return SaveStuAnwerInfo(context, sender, rest, current, services);
    }
    const std::vector<AnswerEntry>& Answers(std::size_t i) { return context.Students[i].Answers; }
};

// Puts the answer into the JSON without escaping, so it must not contain quotes or backslashes.
std::string One(int index, int type, const std::string& answer) {
    return R"({"Index":)" + std::to_string(index) + R"(,"QueType":)" + std::to_string(type) +
           R"(,"StuAnswer":")" + answer + R"("})";
}

class AnswerIntake : public ::testing::Test {
  protected:
    // Runs once per test and not per table row, so all the rows write to the same log.
    void SetUp() override { SetLogFolder(dir.path() + "/MyLog"); }
    crest::harness::TempDir dir;
};

TEST_F(AnswerIntake, AnswersAsOneTable) {
    // The posts and the refreshes are totals over all the texts of a case, while the result is
    // that of the last text alone.
    struct Case {
        std::string name;
        bool roster;
        std::string sender;
        std::vector<std::string> rests;  // given one after another
        std::string result;              // of the last
        std::vector<std::string> posts;
        int refreshes;
        std::function<void(Intake&)> check;
        std::string line = "";  // a log line it writes
    };
    const std::string first = "ST001|李明|";
    // Refreshes follow new answers to the current question only, so a first answer to question 2
    // expects 0. The sender is told about an empty answer or a type that differs from the current
    // question's. An unknown student, a wrong address or a clash with the stored type is refused
    // without a post and only logged.
    const std::vector<Case> cases = {
        {"a first single choice",
         true,
         "127.0.0.2",
         {first + "[" + One(1, 0, "B") + "]\""},
         "ST001|李明",
         {},
         1,
         [](Intake& t) {
             // The text of this case ends in a stray quote, as SplitAnswerText leaves it, and the
             // intake has to cope with that.
             ASSERT_EQ(t.Answers(0).size(), 1u);
             const AnswerEntry& a = t.Answers(0)[0];
             EXPECT_EQ(a.Index, 1);
             EXPECT_EQ(a.QueType, 0);
             // Letters become positions from 0, so "B" is stored as 1.
             EXPECT_EQ(a.Choice, 1);
             // A choice question leaves Judge at 2, while the yes/no cases below store 0 or 1.
             EXPECT_EQ(a.Judge, 2);
             EXPECT_EQ(a.Text, "");
         }},
        {"its update: one entry, no second refresh",
         true,
         "127.0.0.2",
         {first + "[" + One(1, 0, "B") + "]", first + "[" + One(1, 0, "C") + "]"},
         "ST001|李明",
         {},
         1,
         [](Intake& t) {
             // The second text has the same Index, so it overwrites the entry, 1 becoming 2, and
             // the number of answers stays the same. Hence one refresh for two texts.
             ASSERT_EQ(t.Answers(0).size(), 1u);
             EXPECT_EQ(t.Answers(0)[0].Choice, 2);
         }},
        {"another question is not checked against the current one",
         true,
         "127.0.0.2",
         {first + "[" + One(2, 3, "1") + "]"},
         "ST001|李明",
         {},
         0,
         [](Intake& t) { EXPECT_EQ(t.Answers(0).at(0).Judge, 1); }},
        {"yes/no text that is no number",
         true,
         "127.0.0.2",
         {first + "[" + One(2, 3, "abc") + "]"},
         "ST001|李明",
         {},
         0,
         [](Intake& t) { EXPECT_EQ(t.Answers(0).at(0).Judge, 0); }},
        {"two answers, the second empty: refused to the sender with the current number",
         true,
         "127.0.0.2",
         {first + "[" + One(2, 3, "0") + "," + One(1, 0, "") + "]"},
         "",
         {"T|PT_QuestionAnswer|ReceivedError|1->127.0.0.2"},
         0,
         [](Intake& t) { EXPECT_EQ(t.Answers(0).size(), 1u); },
         "答案为空..."},
        {"a type other than the current question's",
         true,
         "127.0.0.2",
         {first + "[" + One(1, 3, "1") + "]"},
         "",
         {"T|PT_QuestionAnswer|ReceivedError|1->127.0.0.2"},
         0,
         [](Intake& t) { EXPECT_TRUE(t.Answers(0).empty()); },
         "ST001|李明 提交答案错误 --> 题型不一致：0 --> 3"},
        {"a type other than the stored answer's",
         true,
         "127.0.0.2",
         {first + "[" + One(2, 3, "1") + "]", first + "[" + One(2, 1, "AB") + "]"},
         "",
         {},
         0,
         [](Intake& t) { EXPECT_EQ(t.Answers(0).at(0).Judge, 1); },
         "两次题型不一致：3 --> 1"},
        {"an empty list is taken",
         true,
         "127.0.0.2",
         {first + "[]"},
         "ST001|李明",
         {},
         0,
         [](Intake& t) { EXPECT_TRUE(t.Answers(0).empty()); }},
        {"a student outside the roster",
         true,
         "127.0.0.9",
         {"ST009|外班|[" + One(1, 0, "A") + "]"},
         "",
         {},
         0,
         [](Intake& t) { EXPECT_EQ(t.context.Students.size(), 2u); },
         "非本班学生作答：ST009"},
        {"without a roster a new student joins after his answers",
         false,
         "127.0.0.9",
         {"ST009|新同学|[" + One(1, 0, "A") + "]"},
         "ST009|新同学",
         {},
         1,
         [](Intake& t) {
             // The student is appended only once his answers have been accepted; the refused case
             // after this one leaves the list at two.
             ASSERT_EQ(t.context.Students.size(), 3u);
             const StudentRecord& s = t.context.Students[2];
             // Index is the position in the list, so the third student gets 2.
             EXPECT_EQ(s.Index, 2);
             EXPECT_EQ(s.StudentIP, "127.0.0.9");
             EXPECT_EQ(s.Photo, kDefaultStudentPhoto);
             EXPECT_EQ(s.Answers.at(0).Choice, 0);
         },
         "本班学生列表为空 --> 增加学生：ST009"},
        {"a new student's refused answer leaves the list alone, and he is told",
         false,
         "127.0.0.9",
         {"ST009|新同学|[" + One(1, 0, "") + "]"},
         "",
         {"T|PT_QuestionAnswer|ReceivedError|1->127.0.0.9"},
         0,
         [](Intake& t) { EXPECT_EQ(t.context.Students.size(), 2u); }},
        {"a client answering for another student",
         true,
         "127.0.0.3",
         {first + "[" + One(1, 0, "A") + "]"},
         "",
         {},
         0,
         [](Intake& t) { EXPECT_TRUE(t.Answers(0).empty()); },
         "拒收作答：ST001 的答案来自 127.0.0.3"},
        {"a text without a sender",
         true,
         "",
         {first + "[" + One(1, 0, "A") + "]"},
         "",
         {},
         0,
         [](Intake& t) { EXPECT_TRUE(t.Answers(0).empty()); }},
        {"separators missing",
         true,
         "127.0.0.2",
         {"ST001|李明"},
         "",
         {},
         0,
         nullptr,
         "返回数据格式错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intake t(c.roster);
        std::string result;
        // Each text overwrites the result, which leaves the last one to compare.
        for (const std::string& rest : c.rests) result = t.Take(c.sender, rest);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(t.posts, c.posts);
        EXPECT_EQ(t.refreshes, c.refreshes);
        // A case may pass nullptr when there is nothing more to check; calling an empty
        // std::function would throw.
        if (c.check) c.check(t);
        // The log still holds the lines of earlier cases, so an expected line proves something
        // only if no other case writes it.
        if (!c.line.empty()) {
            EXPECT_NE(test::LogText().find(c.line), std::string::npos) << c.line;
        }
    }
}

TEST_F(AnswerIntake, MalformedAnswersAreRefusedKeepingWhatCameBefore) {
    // Each shape breaks one expectation: no list around the answer, a bare number or string, a
    // list item that is no object, an Index given as text, a fractional QueType, a numeric
    // StuAnswer, a good answer followed by a bad item, and brackets that never close.
    const char* const shapes[] = {
        R"({"Index":1,"QueType":0,"StuAnswer":"A"})",
        R"(5)",
        R"("A")",
        R"([7])",
        R"([{"Index":"1","QueType":0,"StuAnswer":"A"}])",
        R"([{"Index":1,"QueType":0.5,"StuAnswer":"A"}])",
        R"([{"Index":1,"QueType":0,"StuAnswer":3}])",
        R"([{"Index":1,"QueType":0,"StuAnswer":"A"},[]])",
        "[[[[",
    };
    for (const char* json : shapes) {
        SCOPED_TRACE(json);
        Intake t;
        EXPECT_EQ(t.Take("127.0.0.2", std::string("ST001|李明|") + json), "");
        // Malformed JSON is refused without telling the sender, unlike an empty answer.
        EXPECT_TRUE(t.posts.empty());
        // rfind with position 0 tests for a prefix. Only the shape with a good first item and a
        // comma after it matches. That answer stays stored although the whole text returns empty,
        // because the items are taken one by one with no rollback.
        const bool first_was_good =
            std::string(json).rfind(R"([{"Index":1,"QueType":0,"StuAnswer":"A"},)", 0) == 0;
        EXPECT_EQ(t.Answers(0).size(), first_was_good ? 1u : 0u);
    }
    EXPECT_NE(test::LogText().find("执行SaveStuAnwerInfo失败！返回Json有误！"), std::string::npos);
}

TEST_F(AnswerIntake, ARecordWithoutAnAddressTakesTheSendersUnlessAnotherHoldsIt) {
    Intake t;
    // Added without an address, so the record starts with an empty StudentIP.
    t.context.Students.Add("ST003", "赵磊");
    EXPECT_EQ(t.Take("127.0.0.3", "ST003|赵磊|[" + One(1, 0, "A") + "]"), "");
    EXPECT_EQ(t.context.Students[2].StudentIP, "");
    EXPECT_EQ(t.Take("127.0.0.4", "ST003|赵磊|[" + One(1, 0, "") + "]"), "");
    // The empty answer is refused, yet the free address sticks: it is assigned before the answers
    // are looked at.
    EXPECT_EQ(t.context.Students[2].StudentIP, "127.0.0.4");
    // Only the empty answer was reported back; the refusal over the address posted nothing.
    EXPECT_EQ(t.posts, std::vector<std::string>{"T|PT_QuestionAnswer|ReceivedError|1->127.0.0.4"});
}

TEST(AnswerText, SplitsAtTheFirstTwoSeparatorsAndQuotesTheSender) {
    // Only the first two bars split the text. The bars inside the student's part and the closing
    // quote stay in the rest, for the intake to deal with.
    const auto parts =
        SplitAnswerText(R"("127.0.0.2","PS_QuestionAnswer|2|ST001|李明|[{"Index":1}]")");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->sender, "127.0.0.2");
    EXPECT_EQ(parts->kind, "2");
    EXPECT_EQ(parts->rest, R"(ST001|李明|[{"Index":1}]")");
    // A text with no quoted sender in front still splits, with an empty sender, which the intake
    // then refuses.
    EXPECT_EQ(SplitAnswerText("PS_QuestionAnswer|1|x")->sender, "");
    // One bar is too few: there is no end to the kind, so no parts come back.
    EXPECT_FALSE(SplitAnswerText("\"a\",\"PS_QuestionAnswer|1"));
}

}  // namespace
}  // namespace kitbag
