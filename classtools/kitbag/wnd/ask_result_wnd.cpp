/*
 * Shows the results of the asked questions one at a time: title, question text, a bar chart of the
 * answers and a list of student names. ShowQuestionPage redraws everything for one question and
 * picks the chart by QueType. Clicks on bars go to ShowChoiceList, ShowJudgeList or ShowTextList,
 * which refill the same name list, and a click on a name goes to ShowStudentText. These handlers
 * find their question through current_, so it must be set before they run. Questions and students
 * come from the shared QuestionContext; race mode changes the wording and opens a lone answer
 * unasked.
 */
#include "kitbag/ask_result_wnd.h"

#include <cstdio>
#include <iterator>

#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "kitbag/question_list_ui.h"
#include "kitbag/skin_setup.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/AskResultWnd.h"
#include "skin/AskStuAnswerListUI.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::AskResultWnd;
namespace name_skin = crest::skin::AskStuAnswerListUI;

namespace {

constexpr const char* kNameSkin = "AskStuAnswerListUI.xml";
constexpr const char* kPlainLabel = "#ff333333";
constexpr const char* kHighlightLabel = "#ffff8400";
constexpr const char* kLetters = "ABCDEF";

QuestionContext& Context() { return TheQuestionContext(); }

// The question tabs, first question first.
constexpr ui::ControlName<ui::Option> kTabs[] = {
    skin::question_1, skin::question_2, skin::question_3, skin::question_4, skin::question_5};

// The choice chart's bars and their labels, option A first.
constexpr const char* kChoiceBars[] = {skin::btn_draw_single_A.name, skin::btn_draw_single_B.name,
                                       skin::btn_draw_single_C.name, skin::btn_draw_single_D.name,
                                       skin::btn_draw_single_E.name, skin::btn_draw_single_F.name};
// Index k stands for the same option here, in kChoiceBars, in kLetters and in the counts from
// CountChoices, so all of them must keep one order: k = 2 is the bar, label, letter and count of
// option C.
constexpr const char* kChoiceLabels[] = {
    skin::text_draw_single_A.name, skin::text_draw_single_B.name, skin::text_draw_single_C.name,
    skin::text_draw_single_D.name, skin::text_draw_single_E.name, skin::text_draw_single_F.name};

// Gives the count with its measure word, so 3 becomes "3人". An int takes at most 11 characters, so
// 32 bytes leave room for the suffix and the terminator.
std::string People(int count) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d人", count);
    return text;
}

}  // namespace

// Built on the first call and shared by all windows of this class, which is why the handlers take
// the window as an argument and capture nothing. The numbers they pass are codes: for choices 0 to
// 5 are A to F and 6 is no answer; for judge questions 1 is right, 0 is wrong and 2 is no answer.
const ui::BindingTable& CAskResultWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CAskResultWnd>("CAskResultWnd", {"AskResultWnd.xml"})
            .Bind(&CAskResultWnd::answers_, skin::tile_answer_list)
            .On(ui::kNotifyWindowInit, "", &CAskResultWnd::OnWindowInit)
            .OnSelect(kTabs[0], [](CAskResultWnd& w, Msg& m) { w.OnTab(m, 0); })
            .OnSelect(kTabs[1], [](CAskResultWnd& w, Msg& m) { w.OnTab(m, 1); })
            .OnSelect(kTabs[2], [](CAskResultWnd& w, Msg& m) { w.OnTab(m, 2); })
            .OnSelect(kTabs[3], [](CAskResultWnd& w, Msg& m) { w.OnTab(m, 3); })
            .OnSelect(kTabs[4], [](CAskResultWnd& w, Msg& m) { w.OnTab(m, 4); })
            .OnClick(skin::closebtn, &CAskResultWnd::OnClose)
            // The bars list who gave their answer.
            .OnClick(skin::btn_draw_single_A, [](CAskResultWnd& w) { w.ShowChoiceList(0, true); })
            .OnClick(skin::btn_draw_single_B, [](CAskResultWnd& w) { w.ShowChoiceList(1, true); })
            .OnClick(skin::btn_draw_single_C, [](CAskResultWnd& w) { w.ShowChoiceList(2, true); })
            .OnClick(skin::btn_draw_single_D, [](CAskResultWnd& w) { w.ShowChoiceList(3, true); })
            .OnClick(skin::btn_draw_single_E, [](CAskResultWnd& w) { w.ShowChoiceList(4, true); })
            .OnClick(skin::btn_draw_single_F, [](CAskResultWnd& w) { w.ShowChoiceList(5, true); })
            .OnClick(skin::btn_draw_single_non, [](CAskResultWnd& w) { w.ShowChoiceList(6, true); })
            .OnClick(skin::btn_draw_yes_no_true, [](CAskResultWnd& w) { w.ShowJudgeList(1, true); })
            .OnClick(skin::btn_draw_yes_no_false,
                     [](CAskResultWnd& w) { w.ShowJudgeList(0, true); })
            .OnClick(skin::btn_draw_yes_no_non, [](CAskResultWnd& w) { w.ShowJudgeList(2, true); })
            .OnClick(skin::btn_draw_short, [](CAskResultWnd& w) { w.ShowTextList(true, true); })
            .OnClick(skin::btn_draw_short_non,
                     [](CAskResultWnd& w) { w.ShowTextList(false, true); })
            // The students' name buttons of the list template.
            .OnClickWithin(skin::tile_answer_list, &CAskResultWnd::OnNameClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CAskResultWnd);

std::string CAskResultWnd::GetSkinFolder() { return SkinFolder(); }

// Compares the mode on every call instead of caching it, so the wording and the automatic lists
// follow the context's present value. AnswerMode is a string, hence the quoted digit.
bool CAskResultWnd::Race() const { return Context().AnswerMode == "2"; }

// A name that the skin does not contain is skipped silently, here and in SetText, so a mistyped
// name shows up only as a control that never changes.
void CAskResultWnd::Show(const char* name, bool visible) {
    if (ui::Control* c = FindControl(name)) c->SetVisible(visible);
}

void CAskResultWnd::SetText(const char* name, const std::string& text) {
    if (ui::Control* c = FindControl(name)) c->SetText(text);
}

// Marks the tab of current_ and then draws its page with a direct call. The range check protects
// the index into kTabs; ShowQuestionPage checks the same number again, but against the question
// list, which can have a different length.
void CAskResultWnd::OnWindowInit() {
    if (Race()) SetText(skin::btn_reAsk.name, "重新抢答");
    if (current_ >= 0 && current_ < static_cast<int>(std::size(kTabs)))
        if (auto* option = Find<ui::Option>(kTabs[current_].name)) option->Selected(true, false);
    ShowQuestionPage(current_);
}

// Reacts only when the sender is an option that is now selected, so a notification from a tab
// losing its selection does not redraw the page of the question being left.
void CAskResultWnd::OnTab(Msg& msg, int position) {
    auto* option = dynamic_cast<ui::Option*>(msg.sender);
    if (option == nullptr || !option->IsSelected()) return;
    ShowQuestionPage(position);
}

void CAskResultWnd::OnClose() {
    // The owner is looked up and told before Close, while this window's handle can still be used
    // to find it. The message is posted, not sent, so the owner handles it later from its own
    // queue.
    win::PostMessage(win::GetOwner(GetHWND()), kWmResultClosed);
    Close(1);
}

// The binding covers clicks from anything inside the list, so the sender's name is checked to let
// only the name buttons through. Their user data is the student ID that ListStudents stored.
void CAskResultWnd::OnNameClick(Msg& msg) {
    if (msg.sender != nullptr && msg.sender->GetName() == name_skin::btn_name.name)
        ShowStudentText(msg.sender->GetUserData());
}

// Takes a zero-based position, while titles and answer lookups count from one: position 0 is
// question 1. A position outside the list returns before anything is touched, leaving the former
// page and current_ as they were.
void CAskResultWnd::ShowQuestionPage(int position) {
    const auto& questions = Context().QuestionList;
    if (position < 0 || static_cast<std::size_t>(position) >= questions.size()) return;
    const QuestionRecord& q = questions[static_cast<std::size_t>(position)];
    SetText(skin::title_text.name,
            std::string(Race() ? "抢答详情-" : "作答详情-") + QuestionOrdinalText(position + 1));
    // Must come before ShowAllAnswerers and the lists below, which work out their question number
    // from current_ and would otherwise list the students of the previous page.
    current_ = position;
    SetText(skin::question_content.name, q.QueTitle);
    // The tip and the content area exclude each other: a question without text shows the tip in
    // place of an empty content area.
    Show(skin::vertical_tip.name, q.QueTitle.empty());
    Show(skin::vertical_content.name, !q.QueTitle.empty());
    // Hides the headings of every kind of list and the answer detail, since each list method shows
    // its own heading but does not hide those of the other question types.
    for (const char* name :
         {skin::list_text_answer.name, skin::list_text_single.name, skin::list_text_yes_no.name,
          skin::list_text_short.name, skin::short_detail_ver.name})
        Show(name, false);
    // Runs before the charts because a lone race answer found below replaces this list with its
    // own. In the opposite order the full list would overwrite it.
    ShowAllAnswerers();

    const StudentList& students = Context().Students;
    const int number = q.Index;
    const bool race = Race();
    if (q.QueType == 0) {
        Show(skin::draw_type_single.name, true);
        Show(skin::single_option.name, true);
        Show(skin::draw_type_yes_no.name, false);
        Show(skin::draw_type_short.name, false);
        // Options A to D have no such switch; only E and F depend on the question.
        Show(skin::draw_E.name, q.HasOptionE);
        Show(skin::draw_F.name, q.HasOptionF);
        const ChoiceCounts counts = CountChoices(students, number);
        bool listed = false;
        for (int k = 0; k < 6; ++k) {
            const int count = counts.options[static_cast<std::size_t>(k)];
            // The choice bars have no separate column control, hence the empty name; DrawBar then
            // sizes the bar alone.
            DrawBar(kChoiceBars[k], kChoiceLabels[k], "", count, counts.students);
            // In race mode the single answer is listed without a click.
            if (race && !listed && count == 1) {
                // Passes highlight = false, as nobody clicked a bar. With counts 0, 1, 0, 1 the
                // loop lists option B, and listed keeps D from replacing it.
                ShowChoiceList(k, false);
                listed = true;
            }
        }
        DrawBar(skin::btn_draw_single_non.name, skin::text_draw_single_non.name,
                skin::draw_single_non.name, counts.none, counts.students);
    } else if (q.QueType == 3) {
        Show(skin::draw_type_yes_no.name, true);
        Show(skin::draw_type_single.name, false);
        Show(skin::draw_type_short.name, false);
        Show(skin::single_option.name, false);
        const JudgeCounts counts = CountJudges(students, number);
        DrawBar(skin::btn_draw_yes_no_false.name, skin::text_draw_yes_no_false.name,
                skin::hr_draw_yes_no_false.name, counts.wrong, counts.students);
        DrawBar(skin::btn_draw_yes_no_true.name, skin::text_draw_yes_no_true.name,
                skin::hr_draw_yes_no_true.name, counts.right, counts.students);
        DrawBar(skin::btn_draw_yes_no_non.name, skin::text_draw_yes_no_non.name,
                skin::hr_draw_yes_no_non.name, counts.none, counts.students);
        if (race && counts.wrong == 1) ShowJudgeList(0, false);
        if (race && counts.right == 1) ShowJudgeList(1, false);
    } else {
        // Every type other than 0 and 3 lands here, and the chart only separates students who
        // answered from those who did not.
        Show(skin::draw_type_short.name, true);
        Show(skin::draw_type_single.name, false);
        Show(skin::draw_type_yes_no.name, false);
        Show(skin::single_option.name, false);
        const TextCounts counts = CountTexts(students, number, race);
        DrawBar(skin::btn_draw_short.name, skin::text_draw_short_answer.name,
                skin::draw_short_answer.name, counts.answered, counts.students);
        DrawBar(skin::btn_draw_short_non.name, skin::text_draw_short_non.name,
                skin::draw_short_non.name, counts.unanswered, counts.students);
        if (race && counts.answered == 1) ShowTextList(true, false);
    }
}

// Sets one bar's people label and height, plus the height of its column if one is named. All the
// controls are found before any is changed, so a missing one leaves the whole bar untouched rather
// than half updated.
void CAskResultWnd::DrawBar(const std::string& bar, const std::string& label,
                            const std::string& column, int count, int students) {
    auto* option = Find<ui::Option>(bar);
    ui::Control* text = FindControl(label);
    ui::Control* sized = column.empty() ? nullptr : FindControl(column);
    if (option == nullptr || text == nullptr || (!column.empty() && sized == nullptr)) return;
    const std::string height = std::to_string(BarHeight(count, students));
    text->SetText(People(count));
    option->SetAttribute("height", height);
    if (sized != nullptr) sized->SetAttribute("height", height);
    // Clears a selection left on the bar by an earlier click, so a redrawn chart starts with no
    // bar chosen.
    option->Selected(false, true);
}

// Replaces the list with one item per student, each built from the name template. The list takes
// ownership of the items; with no students it simply ends up empty.
void CAskResultWnd::ListStudents(const StudentRefs& students) {
    answers_->RemoveAll();
    ui::SkinBuilder builder(Resources(), &MakeQuestionControl);
    for (const StudentRecord* student : students) {
        std::string error;
        ui::SkinWindowInfo info;
        std::unique_ptr<ui::Control> item = builder.BuildFile(kNameSkin, &info, &error);
        // A template that cannot be built for one student will hardly do for the next, so the
        // method logs once and stops instead of logging for everyone.
        if (!item) {
            WriteOperationLog("学生名单模板无法读取：%s", error.c_str());
            return;
        }
        if (ui::Control* name = item->FindControl(name_skin::btn_name.name)) {
            name->SetText(student->StudentName);
            // Stores the ID rather than the record's address, so a later click looks the student
            // up afresh in ShowStudentText.
            name->SetUserData(student->StudentID);
        }
        answers_->Add(std::move(item));
    }
}

// Lists everyone who answered the current question. If nobody did, the heading and the list area
// give way to the tip; the bar click methods undo that by hiding the tip and showing the list area
// again.
void CAskResultWnd::ShowAllAnswerers() {
    Show(skin::list_text_answer.name, true);
    const StudentRefs answered = Answerers(Context().Students, current_ + 1);
    ListStudents(answered);
    if (!answered.empty()) return;
    Show(skin::list_text_answer.name, false);
    Show(skin::vertical_answer_list.name, false);
    Show(skin::vertical_tip_non_stu.name, true);
}

// Lists the students behind one choice bar. option is 0 to 5 for A to F or 6 for no answer; other
// values would index past kLetters and kChoiceLabels.
void CAskResultWnd::ShowChoiceList(int option, bool highlight) {
    Show(skin::vertical_tip_non_stu.name, false);
    Show(skin::vertical_answer_list.name, true);
    Show(skin::list_text_answer.name, false);
    Show(skin::list_text_single.name, true);
    if (option == 6) {
        SetText(skin::list_single_result.name, "未作答");
        Show(skin::answer_tip_single.name, false);
        SetText(skin::answer_stu_tip_single.name, " 学生列表:");
        HighlightLabel(skin::text_draw_single_non.name);
    } else {
        Show(skin::answer_tip_single.name, true);
        SetText(skin::answer_stu_tip_single.name, " 学生作答列表:");
        // Builds a one-character string from the index, so option 2 gives "C".
        const std::string letter(1, kLetters[option]);
        SetText(skin::list_single_result.name, letter);
        if (highlight) HighlightLabel(kChoiceLabels[option]);
    }
    ListStudents(ChoiceList(Context().Students, current_ + 1, option));
}

// Same course as ShowChoiceList for right/wrong questions: judge 2 lists those without an answer,
// 1 those who were right, and any other value is treated as wrong.
void CAskResultWnd::ShowJudgeList(int judge, bool highlight) {
    Show(skin::vertical_tip_non_stu.name, false);
    Show(skin::vertical_answer_list.name, true);
    Show(skin::list_text_answer.name, false);
    Show(skin::list_text_yes_no.name, true);
    if (judge == 2) {
        SetText(skin::list_yes_no_result.name, "未作答");
        Show(skin::answer_tip_yes_no.name, false);
        SetText(skin::answer_stu_tip_yes_no.name, " 学生列表:");
        HighlightLabel(skin::text_draw_yes_no_non.name);
    } else {
        Show(skin::answer_tip_yes_no.name, true);
        SetText(skin::answer_stu_tip_yes_no.name, " 学生作答列表:");
        SetText(skin::list_yes_no_result.name, judge == 1 ? "正确" : "错误");
        if (highlight)
            HighlightLabel(judge == 1 ? skin::text_draw_yes_no_true.name
                                      : skin::text_draw_yes_no_false.name);
    }
    ListStudents(JudgeList(Context().Students, current_ + 1, judge));
}

// Lists who did or did not answer a text question. For the unanswered list the detail area is
// opened with an empty text, which removes an answer shown earlier.
void CAskResultWnd::ShowTextList(bool answered, bool highlight) {
    Show(skin::vertical_tip_non_stu.name, false);
    Show(skin::vertical_answer_list.name, true);
    Show(skin::list_text_answer.name, false);
    Show(skin::list_text_short.name, true);
    const bool race = Race();
    if (!answered) {
        Show(skin::short_detail_ver.name, true);
        SetText(skin::text_name_answer_detail.name, race ? "抢答详情:" : "作答详情:");
        SetText(skin::answer_detail.name, "");
        HighlightLabel(skin::text_draw_short_non.name);
    } else if (highlight) {
        HighlightLabel(skin::text_draw_short_answer.name);
    }
    const StudentRefs students = TextList(Context().Students, current_ + 1, answered);
    ListStudents(students);
    // Outside race mode the answer text waits for a click on a name. In race mode it is shown at
    // once; the loop writes to one set of detail controls, so what stays visible belongs to the
    // last student listed.
    if (!answered || !race) return;
    for (const StudentRecord* student : students) {
        Show(skin::short_detail_ver.name, true);
        SetText(skin::text_name_answer_detail.name, student->StudentName + "抢答详情:");
        Show(skin::vertical_answer_detail.name, true);
        Show(skin::answer_detail_non.name, false);
        if (const AnswerEntry* a = AnswerTo(*student, current_ + 1))
            SetText(skin::answer_detail.name, a->Text);
    }
}

// Shows one student's written answer in the detail area, or the no-answer note if there is no
// entry or its text is empty.
void CAskResultWnd::ShowStudentText(const std::string& id) {
    const auto& questions = Context().QuestionList;
    if (current_ < 0 || static_cast<std::size_t>(current_) >= questions.size()) return;
    const int type = questions[static_cast<std::size_t>(current_)].QueType;
    // Names are listed for every question type, but only types 1 and 2 have a text to show, so
    // clicks on the others do nothing.
    if (type != 1 && type != 2) return;
    const StudentRecord* student = Context().Students.FindById(id);
    // The list can outlive a student's record, so an ID that is no longer found is ignored.
    if (student == nullptr) return;
    SetText(skin::text_name_answer_detail.name,
            student->StudentName + (Race() ? "抢答详情:" : "作答详情:"));
    Show(skin::short_detail_ver.name, true);
    const AnswerEntry* a = AnswerTo(*student, current_ + 1);
    const bool has_text = a != nullptr && !a->Text.empty();
    Show(skin::vertical_answer_detail.name, has_text);
    Show(skin::answer_detail_non.name, !has_text);
    if (has_text) SetText(skin::answer_detail.name, a->Text);
}

// Keeps at most one label coloured. The previous one is restored first, so highlighting the same
// label twice still ends with it coloured.
void CAskResultWnd::HighlightLabel(const std::string& name) {
    if (!highlighted_.empty())
        if (ui::Control* old = FindControl(highlighted_))
            old->SetAttribute("textcolor", kPlainLabel);
    // Forgotten before the new lookup, so if that label is missing, highlighted_ does not go on
    // naming one that has already been set back to plain.
    highlighted_.clear();
    ui::Control* label = FindControl(name);
    if (label == nullptr) return;
    label->SetAttribute("textcolor", kHighlightLabel);
    highlighted_ = name;
}

}  // namespace kitbag
