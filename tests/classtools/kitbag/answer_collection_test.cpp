// The answer window's collecting without a window: its texts to the
// students, the countdown, again, previous and next, race and chosen
// student, on a fake timer.

#include <gtest/gtest.h>

#include "harness/temp_dir.h"
#include "kitbag/answer_collection.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "question_support.h"

namespace kitbag {
namespace {

using namespace std::chrono_literals;

// Runs AnswerCollection against recording callbacks: posted texts, upload requests and the timer
// interval land in plain members. No real timer runs, so a test moves the countdown on by calling
// Tick() itself.
class Collecting : public ::testing::Test {
  protected:
    void SetUp() override {
        SetLogFolder(dir.path() + "/MyLog");
        // The addresses matter: an answer is sent below under the address of the student it names.
        context.Students.Add("ST001", "李明", "127.0.0.2");
        context.Students.Add("ST002", "王芳", "127.0.0.3");
        context.QuestionList = {NewQuestion(1), NewQuestion(2), NewQuestion(3)};
        context.QuestionList[1].QueType = 3;
        context.AnswerMode = "1";
    }
    // Replaces the collection, so a reference from an earlier Make() dies here. The context is
    // kept, and answers stored before stay in it. Set the mode and the questions before calling,
    // as Open() already posts the first question.
    AnswerCollection& Make(const std::string& chosen = "") {
        AnswerCollection::Services services;
        services.post = [this](std::string command, std::string target) {
            // A text with a target is recorded as "command->target"; one without a target is
            // recorded bare.
            posts.push_back(target.empty() ? command : command + "->" + target);
        };
        services.start_upload = [this](int position, bool wait) {
            uploads.push_back(std::to_string(position) + (wait ? " wait" : ""));
        };
        // The field holds the running interval, and 0 stands for a stopped timer.
        services.start_timer = [this](std::chrono::milliseconds interval) { timer = interval; };
        services.kill_timer = [this] { timer = 0ms; };
        collection = std::make_unique<AnswerCollection>(context, chosen, services, AnswerTimings{});
        collection->Open();
        return *collection;
    }
    // Builds the text as a client sends it: the quoted sender, a comma, then a quoted command
    // whose parts are split by bars and which ends in a JSON list with one answer.
    static std::string Answer(const std::string& sender, const std::string& kind,
                              const std::string& id, int index, int type, const std::string& a) {
        return "\"" + sender + "\",\"PS_QuestionAnswer|" + kind + "|" + id +
               "|名|[{\"Index\":" + std::to_string(index) + ",\"QueType\":" + std::to_string(type) +
               ",\"StuAnswer\":\"" + a + "\"}]\"";
    }
    // Hands over the posts and empties the list, so each check sees only what was posted since the
    // last one.
    std::vector<std::string> TakePosts() { return std::exchange(posts, {}); }

    crest::harness::TempDir dir;
    QuestionContext context;
    std::vector<std::string> posts;
    std::vector<std::string> uploads;
    std::chrono::milliseconds timer{0};
    std::unique_ptr<AnswerCollection> collection;
};

TEST_F(Collecting, StoppingCountsDownFiveAndThenDropsAnswers) {
    AnswerCollection& c = Make();
    // The switch text carries the question's number from 1 and then a finished mark, so position 0
    // still open gives "1|0".
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"T|PT_QuestionSwitch|1|0"});
    EXPECT_EQ(c.strip().caption, "第一题");
    EXPECT_EQ(c.strip().count, "（0/2）");
    c.OnText(Answer("127.0.0.2", "1", "ST001", 1, 0, "A"));
    EXPECT_EQ(c.strip().count, "（1/2）");

    c.StopAnswering(true);
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"T|PT_QuestionStop"});
    EXPECT_EQ(timer, 1000ms);
    // Six readings: "5s" before any tick, "4s" to "1s" after the first four, and the closing text
    // after the fifth, which also stops the timer.
    std::vector<std::string> shown{c.strip().count};
    for (int i = 0; i < 5; ++i) {
        c.Tick();
        shown.push_back(c.strip().count);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"正在收取答案...  5s", "正在收取答案...  4s",
                                               "正在收取答案...  3s", "正在收取答案...  2s",
                                               "正在收取答案...  1s", "答案收取完毕"}));
    EXPECT_EQ(timer, 0ms);
    EXPECT_TRUE(c.answering_ended());
    EXPECT_TRUE(c.strip().detail_shown);
    EXPECT_FALSE(c.strip().stop_shown);
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"T|PT_QuestionSwitch|1|1"});
    // Upload positions count from 0, unlike the numbers in the posted texts. No "wait" here,
    // because the countdown has already run out.
    EXPECT_EQ(uploads, std::vector<std::string>{"0"});
    c.OnText(Answer("127.0.0.3", "1", "ST002", 1, 0, "B"));
    // ST002's answer came after the end, so it is dropped and not stored for later.
    EXPECT_TRUE(context.Students[1].Answers.empty());
    EXPECT_NE(test::LogText().find("作答已结束..."), std::string::npos);

    // Again: this question's answers go, collecting starts over.
    context.Students[0].Answers.push_back({0, 2, 3, 6, 1, ""});
    c.Again();
    EXPECT_EQ(TakePosts(),
              (std::vector<std::string>{"T|PT_QuestionAgain|1", "T|PT_QuestionSwitch|1|0"}));
    // The student held an answer to question 1 and the one just added for question 2. Again()
    // clears only the current question's.
    ASSERT_EQ(context.Students[0].Answers.size(), 1u);
    EXPECT_EQ(context.Students[0].Answers[0].Index, 2);
    EXPECT_FALSE(context.QuestionList[0].Finished);
    EXPECT_EQ(c.strip().count, "（0/2）");
    EXPECT_TRUE(c.strip().stop_enabled);
    // The student whose late answer was dropped can answer now, and the count starts again from
    // this one.
    c.OnText(Answer("127.0.0.3", "1", "ST002", 1, 0, "B"));
    EXPECT_EQ(c.strip().count, "（1/2）");
}

TEST_F(Collecting, PreviousAndNextPostTheirTextsAndUploadAQuestionLeftOpen) {
    AnswerCollection& c = Make();
    TakePosts();
    EXPECT_FALSE(c.strip().previous_enabled);
    EXPECT_TRUE(c.strip().next_enabled);
    c.Previous();  // nothing before the first
    EXPECT_TRUE(TakePosts().empty());

    // Leaving a question still collecting stops it; its upload waits.
    c.OnText("T|Command|NextQuestion");
    // The command text takes the same path as the button: it stops the open question, queues its
    // upload and moves on.
    EXPECT_EQ(c.current(), 1);
    EXPECT_EQ(TakePosts(),
              (std::vector<std::string>{"T|PT_QuestionStop", "T|PT_QuestionSwitch|2|0"}));
    EXPECT_EQ(uploads, std::vector<std::string>{"0 wait"});
    EXPECT_TRUE(context.QuestionList[0].Finished);
    EXPECT_TRUE(c.strip().previous_enabled);

    // Back to a finished question: only the switch, marked finished.
    c.OnText("T|Command|LastQuestion");
    // Question 2 was still open, so it is stopped first. Question 1 then comes back with the
    // finished mark.
    EXPECT_EQ(TakePosts(),
              (std::vector<std::string>{"T|PT_QuestionStop", "T|PT_QuestionSwitch|1|1"}));
    EXPECT_EQ(c.strip().count, "该题已作答完毕");
    EXPECT_TRUE(c.strip().again_enabled);
    EXPECT_FALSE(c.strip().stop_shown);
    c.Next();
    // Question 2 was finished by leaving it, so this move posts no stop.
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"T|PT_QuestionSwitch|2|1"});

    // Leaving during the countdown starts the waiting upload too.
    c.Next();
    TakePosts();
    uploads.clear();
    c.StopAnswering(true);
    c.Previous();
    // Position 2 is the third question, left in the middle of its countdown.
    EXPECT_EQ(uploads, std::vector<std::string>{"2 wait"});
    c.Tick();  // the question was shown again: the countdown just ends
    EXPECT_EQ(timer, 0ms);
    EXPECT_FALSE(c.stopping());
}

TEST_F(Collecting, ARaceEndsWithTheFirstRaceAnswerOnly) {
    context.AnswerMode = "2";
    AnswerCollection& c = Make();
    TakePosts();
    // A client's kind alone ends nothing.
    c.OnText(Answer("127.0.0.3", "1", "ST002", 1, 0, "B"));
    // The race ends on kind "2" while the mode is "2" as well; this answer had kind "1".
    EXPECT_FALSE(c.answering_ended());
    c.OnText(Answer("127.0.0.2", "2", "ST001", 1, 0, "A"));
    // The winner is announced before the stop is posted.
    EXPECT_EQ(TakePosts(),
              (std::vector<std::string>{"T|PT_QuestionResult|ST001|名", "T|PT_QuestionStop"}));
    EXPECT_TRUE(c.answering_ended());
    // A race skips the five seconds: a single 10 ms step, shown as "1s", ends the collecting.
    EXPECT_EQ(timer, 10ms);
    EXPECT_EQ(c.strip().count, "正在收取答案...  1s");
    c.Tick();
    EXPECT_EQ(c.strip().count, "答案收取完毕");
    EXPECT_EQ(uploads, std::vector<std::string>{"0"});

    // Outside race mode a race answer is only stored.
    context.AnswerMode = "1";
    // From here on c refers to a destroyed object; only plain may be used.
    AnswerCollection& plain = Make();
    TakePosts();
    plain.OnText(Answer("127.0.0.2", "2", "ST001", 1, 0, "A"));
    EXPECT_FALSE(plain.answering_ended());
    EXPECT_TRUE(TakePosts().empty());
}

TEST_F(Collecting, TheChosenStudentsAnswerStopsModeThree) {
    context.AnswerMode = "3";
    AnswerCollection& c = Make("ST002");
    TakePosts();
    c.OnText(Answer("127.0.0.2", "3", "ST001", 1, 0, "A"));
    // ST001 sent the right kind but isn't the chosen student, so collecting stays open.
    EXPECT_TRUE(c.answering_open());
    c.OnText(Answer("127.0.0.3", "3", "ST002", 1, 0, "B"));
    EXPECT_FALSE(c.answering_open());
    EXPECT_EQ(timer, 10ms);
    // Unlike a race, this mode posts no result text, only the stop.
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"T|PT_QuestionStop"});
}

TEST_F(Collecting, OneQuestionHasNeitherPreviousNorNext) {
    // Cut down before Make(), so that the collection opens with a single question.
    context.QuestionList.resize(1);
    AnswerCollection& c = Make();
    EXPECT_FALSE(c.strip().previous_enabled);
    EXPECT_FALSE(c.strip().next_enabled);
    TakePosts();
    c.OnText("T|Command|NextQuestion");
    c.OnText("T|Command|LastQuestion");
    EXPECT_EQ(c.current(), 0);
    EXPECT_TRUE(TakePosts().empty());
}

TEST(DetailPlacement, OpensUpwardsAndClampsTheTop) {
    const crest::win::Rect strip{100, 344, 1070, 112};
    // Opening moves the top up by 245, from 344 to 99, and sets the height to 345 instead of
    // adding to the strip's 112. Closing moves the top back down by 245 and sets the height to
    // 100.
    const crest::win::Rect open = DetailPlacement(false, strip);
    EXPECT_EQ(open.y, 99);
    EXPECT_EQ(open.height, 345);
    const crest::win::Rect closed = DetailPlacement(true, open);
    EXPECT_EQ(closed.y, 344);
    EXPECT_EQ(closed.height, 100);
    // 100 - 245 would be -145, above the screen's top, so y stops at 0.
    EXPECT_EQ(DetailPlacement(false, {0, 100, 1070, 100}).y, 0);
}

}  // namespace
}  // namespace kitbag
