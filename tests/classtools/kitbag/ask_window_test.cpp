// The composing window offscreen: question cards, extra options, the text
// areas, the hover frame, the touch keyboard, the start and the last-question
// file, driven by control names and window points.

#include <filesystem>

#include "ask_window_support.h"
#include "kitbag/last_question_file.h"
#include "kitbag/question_list.h"

namespace kitbag::test {
namespace {

namespace ui = crest::ui;
namespace fs = std::filesystem;

using AskQuestions = AskWindowTest;

// Reads each card's title from top to bottom, so that one comparison checks the number of cards,
// their order and their numbering together.
std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < Cards().GetCount(); ++i)
        captions.push_back(Cards().CardPart(i, "text_no")->GetText());
    return captions;
}

// A part the card does not have counts as not shown, so EXPECT_FALSE(Shown(...)) holds for a
// hidden part and for an absent one alike.
bool Shown(int card, const std::string& name) {
    const ui::Control* c = Cards().CardPart(card, name);
    return c != nullptr && c->IsShown();
}

// Reads the height set on the card's outer control, not the laid-out one, so no Render() is needed
// between a click and this check.
int Height(int card) { return Cards().CardPart(card, "itemwnd")->GetFixedHeight(); }

// SetUp resets the context, so the window opens with a single fresh question; four adds bring it
// to the limit of five, and the sixth question is the one refused.
TEST_F(AskQuestions, FiveQuestionsAtMostThenThePrompt) {
    Open();
    EXPECT_EQ(Captions(), std::vector<std::string>{"第一题"});
    // With one card left there is nothing that may be deleted, so the first card offers its delete
    // button from the second question on.
    EXPECT_FALSE(Shown(0, "btn_delete"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(drive::Click(Window(), "btn_question_add"));
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"第一题", "第二题", "第三题", "第四题", "第五题"}));
    EXPECT_TRUE(Shown(0, "btn_delete"));
    EXPECT_EQ(ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_question_add")); }),
              "最多添加5道题！");
    // The cards and the records behind them are counted separately: a refused add must leave
    // neither a sixth card nor a sixth record.
    EXPECT_EQ(Cards().GetCount(), 5);
    EXPECT_EQ(Context().QuestionList.size(), 5u);
}

TEST_F(AskQuestions, DeletingTheSecondOfThreeKeepsTheTypedTexts) {
    Open();
    EXPECT_TRUE(drive::Click(Window(), "btn_question_add"));
    EXPECT_TRUE(drive::Click(Window(), "btn_question_add"));
    const char* texts[] = {"一", "二", "三"};
    // The texts go straight into the edit controls without any save step, so the deletion below
    // has to carry over what is typed in the cards, not just what the records held before.
    for (int i = 0; i < 3; ++i) Cards().CardPart(i, "edit_text")->SetText(texts[i]);
    // The delete buttons show on the card under the pointer.
    EXPECT_FALSE(Shown(1, "btn_delete_single"));
    ClickCard(1, "btn_delete_single");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"第一题", "第二题"}));
    EXPECT_EQ(Cards().CardPart(0, "edit_text")->GetText(), "一");
    EXPECT_EQ(Cards().CardPart(1, "edit_text")->GetText(), "三");
    // Index counts from 1 while the list counts from 0, and the delete button carries the same
    // number as its user data. Old question 3 has become number 2 in both places; a stale 3 would
    // make a later delete aim at a question that no longer exists.
    EXPECT_EQ(Context().QuestionList[1].Index, 2);
    EXPECT_EQ(Cards().CardPart(1, "btn_delete_single")->GetUserData(), "2");
    EXPECT_TRUE(Shown(0, "btn_delete"));

    // The first card's own delete button, while it has one.
    ClickCard(0, "btn_delete_single");
    // The card that moved up is now the first and the sole one, so it takes the first caption,
    // keeps its own text "三" and loses the delete button.
    EXPECT_EQ(Captions(), std::vector<std::string>{"第一题"});
    EXPECT_EQ(Cards().CardPart(0, "edit_text")->GetText(), "三");
    EXPECT_FALSE(Shown(0, "btn_delete"));
}

// Works on the second of two cards, so that a change which leaks to the other card shows up in the
// checks on card 0.
TEST_F(AskQuestions, TypesShowTheirPanelsAndTheHoverFrameFollowsThePointer) {
    Open();
    EXPECT_TRUE(drive::Click(Window(), "btn_question_add"));
    struct Step {
        const char* option;
        int type;
        const char* panel;
    };
    // A new question has type 0, so the steps start with another type and come back to 0 last;
    // that way each click really changes something. Types 0 and 1 share the panel "answer_single".
    const Step steps[] = {{"radio_short", 2, "answer_short"},
                          {"radio_yes_no", 3, "answer_yes_no"},
                          {"radio_multiple", 1, "answer_single"},
                          {"radio_single", 0, "answer_single"}};
    for (const Step& s : steps) {
        ClickCard(1, s.option);
        EXPECT_EQ(Context().QuestionList[1].QueType, s.type) << s.option;
        // Goes through the three panels at each step, because the old panel has to be hidden as
        // well as the new one shown.
        for (const char* panel : {"answer_single", "answer_short", "answer_yes_no"})
            EXPECT_EQ(Shown(1, panel), std::string(panel) == s.panel) << s.option << " " << panel;
    }
    EXPECT_EQ(Context().QuestionList[0].QueType, 0);

    // The move is sent without a click, so the frame and the delete button are checked as effects
    // of the pointer's place alone.
    Window().InputMouse(ui::ControlEvent::kMouseMove, Middle(1, "text_no"));
    EXPECT_EQ(Cards().CardPart(1, "question_vertical")->GetAttribute("bordercolor"), "#ff00c0ff");
    EXPECT_EQ(Cards().CardPart(0, "question_vertical")->GetAttribute("bordercolor"), "#ffd9d9d9");
    EXPECT_TRUE(Shown(1, "btn_delete_single"));
    EXPECT_TRUE(drive::SaveGrab(Window(), tmp.File("hover.png")));
    // The pointer goes to a point near the top of the window, off the card; that one move has to
    // give the grey border back and hide the delete button.
    Window().InputMouse(ui::ControlEvent::kMouseMove, QPoint(500, 20));
    EXPECT_EQ(Cards().CardPart(1, "question_vertical")->GetAttribute("bordercolor"), "#ffd9d9d9");
    EXPECT_FALSE(Shown(1, "btn_delete_single"));
}

TEST_F(AskQuestions, ExtraOptionsComeThroughTheAddButtonAndGoThroughTheirMarks) {
    Open();
    // A reference to the live record, so q.OptionsNum is read afresh after each click. The test
    // adds and deletes no question, which could move the records and leave it dangling.
    const QuestionRecord& q = Context().QuestionList[0];
    std::vector<int> counts{q.OptionsNum};
    EXPECT_TRUE(drive::Click(Window(), "btn_add"));
    counts.push_back(q.OptionsNum);
    EXPECT_TRUE(Shown(0, "answer_E"));
    EXPECT_TRUE(drive::Click(Window(), "btn_add"));
    counts.push_back(q.OptionsNum);
    EXPECT_TRUE(Shown(0, "answer_F"));
    EXPECT_FALSE(Cards().CardPart(0, "btn_add")->IsEnabled());

    // Held for the whole test: taking an option away hides its control and does not destroy it, so
    // the same pointer serves when E is gone.
    auto* e = Cards().CardPart<ui::Option>(0, "answer_E");
    // Gives a point 40 right and 8 down from the option's corner. That is inside the picture's
    // 5..43 square near its top right, apart from the middle that ClickCard uses, so a mark click
    // and a selecting click stay distinct.
    const auto mark = [](const ui::Control& option) {
        const QRect r = option.GetPos();
        return QPoint(r.left() + 40, r.top() + 8);
    };
    // A first click marks E and shows its delete mark.
    ClickCard(0, "answer_E");
    EXPECT_TRUE(e->IsSelected());
    EXPECT_EQ(e->BkImage(), "file='image\\随堂提问\\选项-选中.png' dest='5,5,43,43'");
    EXPECT_EQ(e->GetAttribute("selectedtextcolor"), "#FFFF4A00");
    EXPECT_TRUE(drive::SaveGrab(Window(), tmp.File("marked.png")));
    // E's mark while F shows takes F away.
    drive::ClickAt(Window(), mark(*e));
    counts.push_back(q.OptionsNum);
    EXPECT_FALSE(Shown(0, "answer_F"));
    EXPECT_TRUE(Shown(0, "answer_E"));
    // Taking F away also unmarks E, which is why E has to be clicked once more before its mark
    // works for E itself.
    EXPECT_FALSE(e->IsSelected());
    EXPECT_EQ(e->GetAttribute("selectedtextcolor"), "#FF000000");
    EXPECT_TRUE(Cards().CardPart(0, "btn_add")->IsEnabled());
    // Marked again, then its own mark takes E.
    ClickCard(0, "answer_E");
    drive::ClickAt(Window(), mark(*e));
    counts.push_back(q.OptionsNum);
    EXPECT_FALSE(Shown(0, "answer_E"));
    // Four options to begin with, 5 with E, 6 with F, then 5 and 4 as F and E go: the last one
    // added leaves first, so F is not left without E.
    EXPECT_EQ(counts, (std::vector<int>{4, 5, 6, 5, 4}));
    EXPECT_FALSE(q.HasOptionE || q.HasOptionF);
}

// Covers both kinds of card: the editable one, 125 high when closed and 245 when open, and the
// read-only one from AddAnswerCard, whose height depends on its text.
TEST_F(AskQuestions, TextAreasOpenAndCloseAndReadOnlyCardsFitTheirText) {
    Open();
    EXPECT_EQ(Height(0), 125);
    ClickCard(0, "btn_input");
    EXPECT_EQ(Height(0), 245);
    EXPECT_TRUE(Shown(0, "edit_container"));
    EXPECT_TRUE(Shown(0, "btn_up"));
    EXPECT_FALSE(Shown(0, "btn_input"));
    // The open state is kept in the record and not just in the control, which is what lets a
    // rebuilt card come back open.
    EXPECT_TRUE(Context().QuestionList[0].EditOpen);
    ClickCard(0, "btn_up");
    EXPECT_EQ(Height(0), 125);
    EXPECT_FALSE(Context().QuestionList[0].EditOpen);

    QuestionRecord with_text = NewQuestion(2);
    with_text.QueTitle = "题干";
    with_text.QueType = 3;
    Cards().AddAnswerCard(with_text);
    Cards().AddAnswerCard(NewQuestion(3));
    // Card 1 has a title and gets 210; card 2 has none, so it shows the tip in place of the text
    // box and needs just 140.
    EXPECT_EQ(Height(1), 210);
    EXPECT_EQ(Cards().CardPart(1, "answer_text_type")->GetText(), "判断题");
    EXPECT_TRUE(Shown(1, "answer_type_yes_no"));
    EXPECT_EQ(Height(2), 140);
    EXPECT_TRUE(Shown(2, "answer_text_tip"));
    EXPECT_FALSE(Shown(2, "answer_edit_container"));
}

TEST_F(AskQuestions, ATouchOnATextBoxOpensTheKeyboardAClickDoesNot) {
    Open();
    ClickCard(0, "btn_input");
    const QPoint box = Middle(0, "edit_text");
    drive::ClickAt(Window(), box);
    EXPECT_EQ(keyboards, 0);
    ui::TouchEventInfo touch;
    // One touch point with id 1 at the box. The same event object is sent again with the end
    // phase, so the keyboard is counted once for the whole press and release.
    touch.points = {{1, box}};
    Window().InputTouch(touch);
    touch.phase = ui::TouchEventInfo::kEnd;
    Window().InputTouch(touch);
    EXPECT_EQ(keyboards, 1);
    // A touch elsewhere opens nothing, and leaves no flag for the next click.
    touch.points = {{1, Middle(0, "text_no")}};
    // The object still holds the end phase from the release above, so it must be set back before
    // it can start a second touch.
    touch.phase = ui::TouchEventInfo::kBegin;
    Window().InputTouch(touch);
    drive::ClickAt(Window(), box);
    EXPECT_EQ(keyboards, 1);
}

// The questions live in the context, which outlasts the window; the answer mode lives there too
// but goes back to "1" at the second opening.
TEST_F(AskQuestions, AReopeningShowsThePreviousQuestionsInModeOne) {
    Open();
    EXPECT_TRUE(drive::Click(Window(), "btn_question_add"));
    ClickCard(1, "btn_input");
    Cards().CardPart(1, "edit_text")->SetText("保留的题干");
    EXPECT_TRUE(drive::Click(Window(), "radio_rob"));
    EXPECT_EQ(Window().FindControl("btn_answer_start")->GetText(), "开始抢答");
    EXPECT_TRUE(drive::Click(Window(), "btn_cancel"));
    // Lets the close run to its end before the handle is checked.
    drive::ProcessEvents();
    EXPECT_EQ(Posted("T|PT_QuestionFinish"), std::vector<std::string>{"T|PT_QuestionFinish->"});
    EXPECT_EQ(Window().GetHWND(), 0u);

    Open();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"第一题", "第二题"}));
    EXPECT_EQ(Cards().CardPart(1, "edit_text")->GetText(), "保留的题干");
    // The second card comes back with its text area open, 245 and not 125, because the open state
    // was kept with the question.
    EXPECT_EQ(Height(1), 245);
    EXPECT_EQ(Context().AnswerMode, "1");
    EXPECT_TRUE(Window().Find<ui::Option>("radio_all")->IsSelected());
    EXPECT_EQ(Window().FindControl("btn_answer_start")->GetText(), "开始作答");
}

TEST_F(AskQuestions, StartSendsTheQuestionsAndHandsOverToTheAnswerWindow) {
    // The student starts with an old answer, so that the empty list after the start proves a
    // clearing and not just a fresh record.
    Context().Students.Add("ST001", "李明", "127.0.0.2").Answers.push_back(AnswerEntry{});
    Open();
    ClickCard(0, "btn_input");
    Cards().CardPart(0, "edit_text")->SetText("第一行\r第二行");
    EXPECT_TRUE(drive::Click(Window(), "btn_answer_start"));
    const auto starts = Posted("T|PT_QuestionStart|1|[");
    ASSERT_EQ(starts.size(), 1u);
    // The edit control separates lines with \r, while the command must carry the two characters \n
    // inside its JSON string; a raw line break there would not be valid JSON.
    EXPECT_NE(starts[0].find("\"QueTitle\" : \"第一行\\n第二行\""), std::string::npos) << starts[0];
    EXPECT_TRUE(Context().Students[0].Answers.empty());
    // The composing window is hidden and not destroyed: AnswerWindow() is still asked of it below,
    // and it ends when the answer window closes.
    EXPECT_FALSE(Window().IsVisible());
    ui::SkinnedWindow* answer = crest::harness::WaitShown("AnswerWnd");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer, Window().AnswerWindow());
    const crest::win::Rect r = answer->GetRect();
    EXPECT_EQ(r.width, 1070);

    // The answer window's close ends the composing window with it.
    ASSERT_TRUE(fs::exists(Context().AskTempFolder));
    EXPECT_TRUE(drive::Click(*answer, "closebtn"));
    // The end of the composing window may come after the click has returned, so the test pumps
    // until the handle is 0 before it looks at the folder and the students.
    EXPECT_TRUE(crest::harness::WaitUntilUi([] { return Window().GetHWND() == 0; }));
    EXPECT_FALSE(fs::exists(Context().AskTempFolder));
    EXPECT_TRUE(Context().Students.empty());
}

TEST_F(AskQuestions, TheLastQuestionsComeBackOnlyWhenConfirmed) {
    // Both fields are set before Open(), so the window finds them in place when it is created.
    Context().ShowLastQuestion = true;
    Context().LastQuestionFile = tmp.File("C01.json");
    std::vector<QuestionRecord> saved(2, NewQuestion(1));
    saved[0].QueTitle = "上次的题";
    // Both records are copies of question 1, so the second one needs its number set by hand.
    saved[1].Index = 2;
    saved[1].QueType = 3;
    ASSERT_EQ(SaveLastQuestions(Context().LastQuestionFile, saved), SaveOutcome::kWritten);

    Open();
    ASSERT_TRUE(Window().FindControl("btn_last")->IsShown());
    Cards().CardPart(0, "edit_text")->SetText("正在写的题");
    EXPECT_EQ(
        ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_last")); }, "cancelBtn"),
        "该操作将覆盖当前题目，是否继续？");
    EXPECT_EQ(Captions(), std::vector<std::string>{"第一题"});
    EXPECT_EQ(Cards().CardPart(0, "edit_text")->GetText(), "正在写的题");
    ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_last")); });
    // Two captions and not three: the saved questions replace the card that was there and are not
    // added after it.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"第一题", "第二题"}));
    EXPECT_EQ(Cards().CardPart(0, "edit_text")->GetText(), "上次的题");
    EXPECT_TRUE(Shown(1, "answer_yes_no"));

    // Closing keeps what is there; a file that is gone gives the prompt.
    EXPECT_TRUE(drive::Click(Window(), "closebtn"));
    drive::ProcessEvents();
    ASSERT_EQ(LoadLastQuestions(Context().LastQuestionFile)->size(), 2u);
    fs::remove(Context().LastQuestionFile);
    Open();
    EXPECT_EQ(ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_last")); }),
              "暂无上次提问题目信息！");
}

}  // namespace
}  // namespace kitbag::test
