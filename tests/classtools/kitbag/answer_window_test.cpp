// The answer window and the statistics window offscreen: the strip as the
// students answer, the detail area, the countdown on a short setting, and the
// statistics as a table of bar heights and lists.

#include "answer_window_fixture.h"
#include "kitbag/question_list.h"
#include "platform/win/window.h"

namespace kitbag::test {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;

// The strip shows one question at a time, so its card is at position 0 both before and after the
// switch, while the messages number the questions from 1.
TEST_F(AnswerWindow, TheStripFollowsTheAnswersAndTheQuestions) {
    CAnswerWnd& w = Start();
    auto& card = *w.Find<CQuestionListUI>("QuestionList");
    EXPECT_EQ(Text(w, "question_text_no"), "第一题");
    EXPECT_EQ(Text(w, "text_count"), "（0/2）");
    // The first question has a text and its card is 210 high; the second has none and its card is
    // 140 high.
    EXPECT_EQ(card.CardPart(0, "itemwnd")->GetFixedHeight(), 210);
    EXPECT_EQ(card.CardPart(0, "answer_edit_text")->GetText(), "哪个是质数？");
    EXPECT_FALSE(w.FindControl("btn_previous")->IsEnabled());
    EXPECT_TRUE(w.FindControl("btn_next")->IsEnabled());
    // Opening the window already announces question 1, before any button is clicked.
    EXPECT_EQ(Posted("T|PT_QuestionSwitch"), std::vector<std::string>{"T|PT_QuestionSwitch|1|0->"});

    // The entry names question 1. Send also runs the pending events, so the count can be read
    // straight afterwards.
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "A"));
    EXPECT_EQ(Text(w, "text_count"), "（1/2）");
    // A student leaving changes the count through the composing window.
    Post("EnetDisconnect|127.0.0.3");
    // ST002 had not answered, and the departure is expected to leave both numbers as they were.
    EXPECT_EQ(Text(w, "text_count"), "（1/2）");

    EXPECT_TRUE(drive::Click(w, "btn_next"));
    EXPECT_EQ(Text(w, "question_text_no"), "第二题");
    EXPECT_EQ(card.CardPart(0, "itemwnd")->GetFixedHeight(), 140);
    EXPECT_TRUE(card.CardPart(0, "answer_type_yes_no")->IsVisible());
    // The second question is also the last, so the two buttons swap their states.
    EXPECT_TRUE(w.FindControl("btn_previous")->IsEnabled());
    EXPECT_FALSE(w.FindControl("btn_next")->IsEnabled());
    std::vector<std::string> texts = Posted("T|PT_Question");
    // Erasing the first element of an empty vector is undefined, so the test stops here if nothing
    // was posted.
    ASSERT_FALSE(texts.empty());
    texts.erase(texts.begin());  // the start command
    // Order matters: question 1 is stopped before question 2 is announced.
    EXPECT_EQ(texts, (std::vector<std::string>{"T|PT_QuestionSwitch|1|0->", "T|PT_QuestionStop->",
                                               "T|PT_QuestionSwitch|2|0->"}));
    EXPECT_TRUE(drive::SaveGrab(w, tmp.File("strip.png")));
}

TEST_F(AnswerWindow, TheDetailAreaOpensUpwardsAndClampsAtTheTop) {
    CAnswerWnd& w = Start();
    const win::Rect first = w.GetRect();
    // The window starts 112 high, but closing the detail area leaves it at 100, not at this first
    // height.
    EXPECT_EQ(first.height, 112);
    EXPECT_TRUE(drive::Click(w, "question_btn_up"));
    drive::ProcessEvents();
    EXPECT_EQ(w.GetRect().height, 345);
    // The top edge rises by 345 - 100 = 245, reckoned from the closed height of 100 and not from
    // the 112 it opened with. Closing the area brings the edge back to where it was.
    EXPECT_EQ(w.GetRect().y, first.y - 245);
    EXPECT_TRUE(w.FindControl("container_detail")->IsVisible());
    EXPECT_TRUE(drive::SaveGrab(w, tmp.File("detail.png")));
    EXPECT_TRUE(drive::Click(w, "question_btn_down"));
    drive::ProcessEvents();
    EXPECT_EQ(w.GetRect().height, 100);
    EXPECT_EQ(w.GetRect().y, first.y);
    // From 120 the top edge would go to 120 - 245 = -125, so it must stop at 0.
    win::MoveWindow(w.GetHWND(), {first.x, 120, 1070, 100});
    EXPECT_TRUE(drive::Click(w, "question_btn_up"));
    drive::ProcessEvents();
    EXPECT_EQ(w.GetRect().y, 0);
}

TEST_F(AnswerWindow, StopCountsDownThenTheStatisticsOpenAndHandBack) {
    CAnswerWnd& w = Start();
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "A"));
    EXPECT_TRUE(drive::Click(w, "btn_stop"));
    // The text starts at 5s whatever the step lasts; the fixture's 20 ms steps only make the wait
    // below short.
    EXPECT_EQ(Text(w, "text_count"), "正在收取答案...  5s");
    EXPECT_FALSE(w.FindControl("btn_stop")->IsEnabled());
    ASSERT_TRUE(
        crest::harness::WaitUntilUi([&] { return Text(w, "text_count") == "答案收取完毕"; }));
    EXPECT_TRUE(w.FindControl("btn_detail")->IsShown());
    EXPECT_FALSE(w.FindControl("btn_stop")->IsVisible());
    // An answer that comes after the collecting has ended is dropped, so ST002 keeps an empty
    // list.
    Send(w, AnswerFrom("127.0.0.3", "1", "ST002", 1, 0, "B"));
    EXPECT_TRUE(Context().Students[1].Answers.empty());

    EXPECT_TRUE(drive::Click(w, "btn_detail"));
    ui::SkinnedWindow* result = crest::harness::WaitShown("AskResultWnd");
    // The window is dereferenced from here on, so a missing one ends the test.
    ASSERT_NE(result, nullptr);
    // The answer window hides while the statistics are open and comes back once they are closed.
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(Text(*result, "title_text"), "作答详情-第一题");
    EXPECT_EQ(Text(*result, "question_content"), "哪个是质数？");
    // One of two students chose A: a step of 200 / 2 = 100, and 8 more for a single answer.
    EXPECT_EQ(result->FindControl("btn_draw_single_A")->GetAttribute("height"), "108");
    // ST002's late answer was dropped, so that student counts as not having answered.
    EXPECT_EQ(Text(*result, "text_draw_single_non"), "1人");
    EXPECT_TRUE(drive::Click(*result, "closebtn"));
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return w.IsVisible(); }));
    EXPECT_EQ(Text(w, "question_text_no"), "第一题");

    // Again clears the question's answers and collects anew.
    EXPECT_TRUE(drive::Click(w, "btn_again"));
    EXPECT_EQ(Text(w, "text_count"), "（0/2）");
    EXPECT_TRUE(Context().Students[0].Answers.empty());
    EXPECT_TRUE(w.FindControl("btn_stop")->IsShown());
}

// The statistics window alone, on a class made for each case.
class Statistics : public AskWindowTest {
  protected:
    // The fixture owns the window. The returned reference holds until the result is reset or Show
    // is called again, and the context must be filled beforehand.
    ui::SkinnedWindow& Show(int current = 0) {
        result = std::make_unique<ui::Owned<CAskResultWnd>>(current);
        ui::WindowOptions options;
        options.rect = {0, 0, 1036, 732};
        options.visible = true;
        // Create returns a window handle, and 0 means that it failed.
        EXPECT_NE(result->Create(0, "AskResultWnd", options), 0u);
        return *result;
    }
    // Replaces the students and the questions, so one test can run many cases. Each answer pairs a
    // student's position, which must be below the number of students, with a value read according
    // to the type.
    void Class(int students, const std::vector<std::pair<int, std::string>>& answers,
               int type = 0) {
        Context().Students.Clear();
        Context().QuestionList = {NewQuestion(1)};
        Context().QuestionList[0].QueType = type;
        // Starting at 1000 keeps the ids equally long, so their text order is also the order of
        // adding.
        for (int i = 0; i < students; ++i)
            Context().Students.Add("S" + std::to_string(1000 + i), "学生" + std::to_string(i));
        for (const auto& [student, value] : answers) {
            AnswerEntry a;
            a.Index = 1;
            a.QueType = type;
            // The letter becomes a position counted from A, so "D" is stored as 3.
            if (type == 0) a.Choice = value[0] - 'A';
            // Only "1" stands for right; any other value is stored as wrong.
            if (type == 3) a.Judge = value == "1" ? 1 : 0;
            // A multiple choice keeps its letters as text, in the same field as a text answer.
            if (type == 1 || type == 2) a.Text = value;
            Context().Students[static_cast<std::size_t>(student)].Answers.push_back(a);
        }
    }
    // Attributes are read as text, which is why the expected heights are strings.
    std::string Height(const std::string& bar) {
        return result->FindControl(bar)->GetAttribute("height");
    }
    std::unique_ptr<ui::Owned<CAskResultWnd>> result;
};

TEST_F(Statistics, BarHeightsAsATable) {
    std::vector<std::pair<int, std::string>> all_c;
    for (int i = 0; i < 40; ++i) all_c.push_back({i, "C"});
    struct Case {
        std::string name;
        int students;
        std::vector<std::pair<int, std::string>> answers;
        std::vector<std::pair<std::string, std::string>> heights;
    };
    // With 40 students the step is 5, so 39 without an answer reach 195. With 300 the step is 1,
    // and the 299 without an answer stop at 200.
    const std::vector<Case> cases = {
        {"40 students, one chose A",
         40,
         {{0, "A"}},
         {{"btn_draw_single_A", "13"},
          {"btn_draw_single_B", "1"},
          {"btn_draw_single_non", "195"},
          {"draw_single_non", "195"}}},
        {"40 students all chose C",
         40,
         all_c,
         {{"btn_draw_single_C", "200"}, {"btn_draw_single_non", "1"}}},
        {"one student", 1, {{0, "B"}}, {{"btn_draw_single_B", "208"}, {"btn_draw_single_A", "1"}}},
        {"300 students",
         300,
         {{5, "D"}},
         {{"btn_draw_single_D", "9"}, {"btn_draw_single_non", "200"}}},
        {"no students", 0, {}, {{"btn_draw_single_A", "1"}, {"btn_draw_single_non", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Class(c.students, c.answers);
        ui::SkinnedWindow& w = Show();
        for (const auto& [bar, height] : c.heights) EXPECT_EQ(Height(bar), height) << bar;
        // Only the case without students has no answers, so the table does not cover a class that
        // is present but silent.
        EXPECT_EQ(w.FindControl("vertical_tip_non_stu")->IsVisible(), c.answers.empty());
        // Picks the first case alone; the second also has 40 students but 40 answers.
        if (c.students == 40 && c.answers.size() == 1) {
            EXPECT_TRUE(drive::SaveGrab(w, tmp.File("choice.png")));
            // A bar's click lists its students and highlights its count.
            EXPECT_TRUE(drive::Click(w, "btn_draw_single_A"));
            auto& list = *w.Find<ui::Container>("tile_answer_list");
            ASSERT_EQ(list.GetCount(), 1);
            EXPECT_EQ(list.GetItemAt(0)->FindControl("btn_name")->GetText(), "学生0");
            EXPECT_EQ(w.FindControl("text_draw_single_A")->GetAttribute("textcolor"), "#ffff8400");
            EXPECT_TRUE(drive::Click(w, "btn_draw_single_non"));
            // The list is replaced, not added to: 40 students less the one who chose A. The
            // highlight leaves A's count as well.
            EXPECT_EQ(list.GetCount(), 39);
            EXPECT_EQ(w.FindControl("text_draw_single_A")->GetAttribute("textcolor"), "#ff333333");
            EXPECT_EQ(Text(w, "list_single_result"), "未作答");
        }
        // The window is closed before the next case clears the students it was showing.
        result.reset();
    }
}

TEST_F(Statistics, ARaceListsItsSingleAnswerWithoutAHighlight) {
    // Mode "2" is the race. It is set before the window opens, and Class leaves it alone.
    Context().AnswerMode = "2";
    Class(3, {{1, "1"}}, 3);
    ui::SkinnedWindow& w = Show();
    EXPECT_EQ(Text(w, "title_text"), "抢答详情-第一题");
    EXPECT_EQ(Text(w, "btn_reAsk"), "重新抢答");
    EXPECT_TRUE(w.FindControl("draw_type_yes_no")->IsVisible());
    // One of three: 200 / 3 is 66 in whole numbers, and 8 more make 74. The line beside the bar
    // has the same height.
    EXPECT_EQ(Height("btn_draw_yes_no_true"), "74");
    EXPECT_EQ(Height("hr_draw_yes_no_true"), "74");
    auto& list = *w.Find<ui::Container>("tile_answer_list");
    // The list is already filled on opening, without a click on a bar, and the count keeps its
    // usual colour.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemAt(0)->FindControl("btn_name")->GetText(), "学生1");
    EXPECT_EQ(Text(w, "list_yes_no_result"), "正确");
    EXPECT_NE(w.FindControl("text_draw_yes_no_true")->GetAttribute("textcolor"), "#ffff8400");
    EXPECT_TRUE(drive::SaveGrab(w, tmp.File("yes_no.png")));
}

TEST_F(Statistics, AMultipleChoiceIsChartedAndReadAsText) {
    // Type 1 with the letters A and C. One of the two students answers, so the text chart counts
    // one.
    Class(2, {{0, "AC"}}, 1);
    ui::SkinnedWindow& w = Show();
    EXPECT_TRUE(w.FindControl("draw_type_short")->IsVisible());
    EXPECT_FALSE(w.FindControl("draw_type_single")->IsVisible());
    EXPECT_EQ(Text(w, "text_draw_short_answer"), "1人");
    EXPECT_TRUE(drive::Click(w, "btn_draw_short"));
    auto& list = *w.Find<ui::Container>("tile_answer_list");
    ASSERT_EQ(list.GetCount(), 1);
    // Drawing first gives the newly listed tile its place, which the click below needs.
    w.Render();
    drive::ClickAt(w, list.GetItemAt(0)->FindControl("btn_name")->GetPos().center());
    EXPECT_TRUE(w.FindControl("short_detail_ver")->IsVisible());
    EXPECT_EQ(Text(w, "text_name_answer_detail"), "学生0作答详情:");
    // The stored letters are shown as they are, like any other text answer.
    EXPECT_EQ(Text(w, "answer_detail"), "AC");
}

}  // namespace
}  // namespace kitbag::test
