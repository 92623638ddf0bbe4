#include "kitbag/ask_main_wnd.h"

#include <strings.h>
#include <sys/stat.h>

#include <map>

#include "common/files/remove_tree.h"
#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "kitbag/file_utils.h"
#include "kitbag/finish_questioning.h"
#include "kitbag/last_question_file.h"
#include "kitbag/operation_log.h"
#include "kitbag/prompt_box.h"
#include "kitbag/question_list.h"
#include "kitbag/skin_setup.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/proc/folders.h"
#include "platform/win/screen.h"
#include "skin/AskMainWnd.h"
#include "skin/AskStuSelectListUI.h"
#include "skin/QuestionListUI.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::AskMainWnd;
namespace card_skin = crest::skin::QuestionListUI;
namespace tile_skin = crest::skin::AskStuSelectListUI;

namespace {

// The card list: the window's own tile layout, which its factory makes.
constexpr ui::ControlName<CQuestionListUI> kCardList{skin::QuestionList.name};

// The looks of the extra options E and F.
constexpr const char* kMarkedImage = "file='image\\随堂提问\\选项-选中.png' dest='5,5,43,43'";
constexpr const char* kPlainImage =
    "file='image\\随堂提问\\矩形31拷贝7.png' dest='5,5,43,43' corner='5,5,5,5'";
constexpr const char* kDeleteMark = "file='image\\随堂提问\\选项-删除.png' dest='32,2,48,18'";

constexpr int kAnswerWidth = 1070;
constexpr int kAnswerHeight = 112;

QuestionContext& Context() { return TheQuestionContext(); }

void PlainLook(ui::Control& option) {
    option.SetBkImage(kPlainImage);
    option.SetAttribute("selectedimage", kPlainImage);
    option.SetAttribute("selectedtextcolor", "#FF000000");
}

void MarkedLook(ui::Control& option) {
    option.SetBkImage(kMarkedImage);
    option.SetAttribute("selectedimage", kDeleteMark);
    option.SetAttribute("selectedtextcolor", "#FFFF4A00");
}

}  // namespace

CAskMainWnd& CAskMainWnd::Instance() {
    // Made on first use and kept for the life of the process.
    static CAskMainWnd* const instance = new CAskMainWnd();
    return *instance;
}

const ui::BindingTable& CAskMainWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CAskMainWnd>(crest::titles::kAskQuestion, {"AskMainWnd.xml"})
            .Controls(&MakeQuestionControl)
            .Bind(&CAskMainWnd::list_, kCardList)
            .Bind(&CAskMainWnd::stu_list_, skin::stu_list)
            .Bind(&CAskMainWnd::layout_select_, skin::layout_select)
            .Bind(&CAskMainWnd::layout_select_stu_, skin::layout_select_stu)
            .Bind(&CAskMainWnd::start_, skin::btn_answer_start)
            .Bind(&CAskMainWnd::last_, skin::btn_last)
            .On(ui::kNotifyWindowInit, "", &CAskMainWnd::OnWindowInit)
            .OnClick(skin::closebtn, &CAskMainWnd::OnClose)
            .OnClick(skin::btn_cancel, &CAskMainWnd::OnClose)
            .OnClick(skin::btn_question_add, &CAskMainWnd::OnAddQuestion)
            .OnClick(skin::btn_answer_start, &CAskMainWnd::OnStart)
            .OnClick(skin::radio_all, &CAskMainWnd::OnModeAll)
            .OnClick(skin::radio_rob, &CAskMainWnd::OnModeRace)
            .OnClick(skin::radio_select, &CAskMainWnd::OnModeSelect)
            .OnClick(skin::btn_last, &CAskMainWnd::OnLast)
            // The cards' and the student tiles' controls come from their templates,
            // one set per card or tile.
            .OnClickWithin(kCardList, &CAskMainWnd::OnItemClick)
            .OnClickWithin(skin::stu_list, &CAskMainWnd::OnItemClick)
            .OnMessage(crest::WM_TOOL_WND_MSG, &CAskMainWnd::OnToolMessage)
            .OnMessage(kWmPhotoReady, &CAskMainWnd::OnPhotoReady);
    return table;
}
CREST_UI_REGISTER_WINDOW(CAskMainWnd);

std::string CAskMainWnd::GetSkinFolder() { return SkinFolder(); }

crest::win::Lresult CAskMainWnd::HandleMessage(win::Message& m) {
    // A new window of this object starts afresh: none of the last one's
    // state is carried into it.
    if (m.id == win::kWmCreate) {
        touch_ = false;
        selected_.reset();
    }
    return SkinnedWindow::HandleMessage(m);
}

void CAskMainWnd::OnWindowInit() {
    QuestionContext& context = Context();
    context.AskTempFolder = crest::proc::DataFolder() + "/AskTemp";
    ::mkdir(context.AskTempFolder.c_str(), 0700);
    StartPhotos();
    if (!context.QuestionList.empty()) {
        RebuildCards();
    } else {
        OnAddQuestion();
    }
    OnModeAll();
    if (auto* all = Find<ui::Option>(skin::radio_all.name)) all->Selected(true, false);
    last_->SetVisible(context.ShowLastQuestion);
}

void CAskMainWnd::OnDestroy() {
    // Whatever closed the window (its own buttons, or the answer window's
    // close), the questioning's work folder and students go with it.
    photos_.Stop();
    QuestionContext& context = Context();
    if (!context.AskTempFolder.empty()) crest::files::RemoveDirectoryTree(context.AskTempFolder);
    selected_.reset();
    context.Students.Clear();
}

void CAskMainWnd::Prompt(const std::string& message) {
    ShowPromptBox(GetHWND(), 1, message, "知道了", "知道了", 3);
}

std::optional<std::size_t> CAskMainWnd::CardPosition(const Msg& msg) const {
    if (msg.sender == nullptr) return std::nullopt;
    return QuestionPosition(msg.sender->GetUserData(), Context().QuestionList.size(),
                            static_cast<std::size_t>(list_->GetCount()));
}

void CAskMainWnd::RebuildCards() {
    list_->RemoveAll();
    for (const QuestionRecord& q : Context().QuestionList) list_->AddEditCard(q);
    UpdateFirstDeleteButton();
}

void CAskMainWnd::UpdateFirstDeleteButton() {
    if (ui::Control* button = list_->CardPart(0, card_skin::btn_delete))
        button->SetVisible(Context().QuestionList.size() >= 2);
}

void CAskMainWnd::TakeCardTexts(bool for_students) {
    auto& questions = Context().QuestionList;
    const auto cards = static_cast<std::size_t>(list_->GetCount());
    for (std::size_t i = 0; i < questions.size() && i < cards; ++i) {
        if (ui::Control* text = list_->CardPart(static_cast<int>(i), card_skin::edit_text))
            questions[i].QueTitle =
                for_students ? NormaliseLineBreaks(text->GetText()) : text->GetText();
    }
}

void CAskMainWnd::OnItemClick(Msg& msg) {
    using Handler = void (CAskMainWnd::*)(Msg&);
    // The card controls carry their question's number as user data, the
    // select button its student's id.
    static const std::map<std::string, Handler> kItemRows = {
        {card_skin::radio_single.name, &CAskMainWnd::OnType},
        {card_skin::radio_multiple.name, &CAskMainWnd::OnType},
        {card_skin::radio_short.name, &CAskMainWnd::OnType},
        {card_skin::radio_yes_no.name, &CAskMainWnd::OnType},
        {card_skin::btn_input.name, &CAskMainWnd::OnToggleText},
        {card_skin::btn_up.name, &CAskMainWnd::OnToggleText},
        {card_skin::btn_add.name, &CAskMainWnd::OnAddOption},
        {card_skin::answer_E.name, &CAskMainWnd::OnExtraOption},
        {card_skin::answer_F.name, &CAskMainWnd::OnExtraOption},
        {card_skin::btn_delete_single.name, &CAskMainWnd::OnDeleteQuestion},
        {card_skin::btn_delete_yes_no.name, &CAskMainWnd::OnDeleteQuestion},
        {card_skin::btn_delete_short.name, &CAskMainWnd::OnDeleteQuestion},
        {tile_skin::btn_select.name, &CAskMainWnd::OnSelectStudent},
    };
    if (msg.sender == nullptr) return;
    const auto row = kItemRows.find(msg.sender->GetName());
    if (row != kItemRows.end()) (this->*row->second)(msg);
}

void CAskMainWnd::OnAddQuestion() {
    auto& questions = Context().QuestionList;
    if (questions.size() >= kMaxQuestions) {
        Prompt("最多添加5道题！");
        return;
    }
    AppendQuestion(questions);
    list_->AddEditCard(questions.back());
    UpdateFirstDeleteButton();
}

void CAskMainWnd::OnDeleteQuestion(Msg& msg) {
    auto& questions = Context().QuestionList;
    if (questions.size() == 1) {
        Prompt("最少添加1道题！");
        return;
    }
    if (msg.sender == nullptr) return;
    int number = 0;
    try {
        number = std::stoi(msg.sender->GetUserData());
    } catch (const std::exception&) {
        return;
    }
    TakeCardTexts(false);
    DeleteQuestion(questions, number);
    RebuildCards();
}

void CAskMainWnd::OnType(Msg& msg) {
    const auto position = CardPosition(msg);
    if (!position) return;
    static const std::pair<const char*, int> kTypes[] = {{card_skin::radio_single.name, 0},
                                                         {card_skin::radio_multiple.name, 1},
                                                         {card_skin::radio_short.name, 2},
                                                         {card_skin::radio_yes_no.name, 3}};
    QuestionRecord& q = Context().QuestionList[*position];
    for (const auto& [name, type] : kTypes)
        if (msg.sender->GetName() == name) q.QueType = type;
    const int p = static_cast<int>(*position);
    if (ui::Control* text = list_->CardPart(p, card_skin::edit_text);
        text && text->GetText().empty())
        text->SetText(q.QueTitle);
    const char* shown = q.QueType <= 1   ? card_skin::answer_single.name
                        : q.QueType == 2 ? card_skin::answer_short.name
                                         : card_skin::answer_yes_no.name;
    for (const char* panel : {card_skin::answer_single.name, card_skin::answer_short.name,
                              card_skin::answer_yes_no.name})
        if (ui::Control* c = list_->CardPart(p, panel)) c->SetVisible(std::string(panel) == shown);
}

void CAskMainWnd::OnToggleText(Msg& msg) {
    const auto position = CardPosition(msg);
    if (!position) return;
    const int p = static_cast<int>(*position);
    ui::Control* container = list_->CardPart(p, card_skin::edit_container);
    ui::Control* frame = list_->CardPart(p, card_skin::itemwnd);
    if (container == nullptr || frame == nullptr) return;
    const bool open = container->IsVisible();
    Context().QuestionList[*position].EditOpen = !open;
    container->SetVisible(!open);
    frame->SetAttribute("height", std::to_string(open ? kCardHeight : kCardHeightOpen));
    if (ui::Control* c = list_->CardPart(p, card_skin::btn_input)) c->SetVisible(open);
    if (ui::Control* c = list_->CardPart(p, card_skin::btn_up)) c->SetVisible(!open);
}

void CAskMainWnd::OnAddOption(Msg& msg) {
    const auto position = CardPosition(msg);
    if (!position) return;
    const int p = static_cast<int>(*position);
    const OptionAdded added = AddOption(Context().QuestionList[*position]);
    if (added.shown != 0) {
        if (auto* option = list_->CardPart(
                p, added.shown == 'E' ? card_skin::answer_E : card_skin::answer_F)) {
            option->SetVisible(true);
            option->Selected(false, true);
        }
    }
    if (ui::Control* add = list_->CardPart(p, card_skin::btn_add))
        add->SetEnabled(added.add_enabled);
}

void CAskMainWnd::OnExtraOption(Msg& msg) {
    const auto position = CardPosition(msg);
    auto* option = dynamic_cast<ui::Option*>(msg.sender);
    if (!position || option == nullptr) return;
    const int p = static_cast<int>(*position);
    const QRect r = option->GetPos();
    const bool in_zone =
        InDeleteZone(r.left(), r.top(), r.right() + 1, last_press_.x(), last_press_.y());
    const bool marked = strcasecmp(option->BkImage().c_str(), kMarkedImage) == 0;
    const char which = msg.sender->GetName() == card_skin::answer_E.name ? 'E' : 'F';
    const ExtraOptionClick click = ClickExtraOption(Context().QuestionList[*position], which,
                                                    option->IsSelected(), in_zone, marked);
    switch (click.step) {
        case ExtraOptionClick::kRemoved:
            if (ui::Control* gone = list_->CardPart(
                    p, click.hidden == 'E' ? card_skin::answer_E : card_skin::answer_F))
                gone->SetVisible(false);
            if (click.plain_e) PlainLook(*option);
            if (ui::Control* add = list_->CardPart(p, card_skin::btn_add)) add->SetEnabled(true);
            break;
        case ExtraOptionClick::kPlain:
            PlainLook(*option);
            break;
        case ExtraOptionClick::kMarked:
            MarkedLook(*option);
            break;
    }
}

void CAskMainWnd::OnModeAll() {
    Context().AnswerMode = "1";
    start_->SetText("开始作答");
    layout_select_->SetVisible(false);
    layout_select_stu_->SetVisible(false);
}

void CAskMainWnd::OnModeRace() {
    Context().AnswerMode = "2";
    start_->SetText("开始抢答");
    layout_select_->SetVisible(false);
    layout_select_stu_->SetVisible(false);
}

void CAskMainWnd::OnModeSelect() {
    Context().AnswerMode = "3";
    start_->SetText("开始作答");
    if (layout_select_->IsVisible()) {
        layout_select_->SetVisible(false);
        return;
    }
    layout_select_->SetVisible(true);
    RebuildStudentItems();
    ShowSelectedStudent();
}

void CAskMainWnd::OnStart() {
    QuestionContext& context = Context();
    TakeCardTexts(true);
    ResetAnswering(context);
    const StudentRecord* chosen = SelectedStudent();
    const StartCommand command =
        BuildStartCommand(context.AnswerMode, context.QuestionList, chosen);
    if (!command.refusal.empty()) {
        Prompt(command.refusal);
        return;
    }
    if (context.AnswerMode == "3")
        WriteOperationLog("指定学生作答：%s|%s --> %s", chosen->StudentID.c_str(),
                          chosen->StudentName.c_str(), chosen->StudentIP.c_str());
    CUIProInterface::PostThreadMsg(command.text, "");

    // An answer window still exporting keeps its object until the export ends.
    std::erase_if(retired_, [](const auto& w) { return !w->exporting(); });
    if (answer_ && answer_->exporting()) retired_.push_back(std::move(answer_));
    answer_.reset();
    answer_ = std::make_unique<ui::Owned<CAnswerWnd>>(context.AnswerMode == "3" ? chosen->StudentID
                                                                                : std::string());
    ShowWindow(false);
    const win::Size screen = win::ScreenSize();
    ui::WindowOptions options;
    options.rect = {(screen.width - kAnswerWidth) / 2, (screen.height - kAnswerHeight) / 2,
                    kAnswerWidth, kAnswerHeight};
    options.topmost = true;
    options.visible = true;
    if (answer_->Create(GetHWND(), crest::titles::kAnswer, options) == 0) {
        WriteOperationLog("作答窗口创建失败");
        answer_.reset();
        ShowWindow(true);
        return;
    }
    SaveLastQuestionsIfKept();
}

void CAskMainWnd::OnClose() {
    TakeCardTexts(false);
    ShowWindow(false);
    FinishQuestioning();
    SaveLastQuestionsIfKept();
    Close(1);
}

void CAskMainWnd::SaveLastQuestionsIfKept() {
    const QuestionContext& context = Context();
    if (context.ShowLastQuestion) SaveLastQuestions(context.LastQuestionFile, context.QuestionList);
}

void CAskMainWnd::OnLast() {
    QuestionContext& context = Context();
    const auto questions = LoadLastQuestions(context.LastQuestionFile);
    if (!questions || questions->empty()) {
        Prompt("暂无上次提问题目信息！");
        return;
    }
    ui::Control* only_text =
        list_->GetCount() == 1 ? list_->CardPart(0, card_skin::edit_text) : nullptr;
    if (only_text != nullptr && only_text->GetText().empty()) {
        WriteOperationLog("当前题目为一道题且内容为空，为默认状态！");
    } else if (!ShowPromptBox(GetHWND(), 2, "该操作将覆盖当前题目，是否继续？", "是", "否", 1)) {
        return;
    }
    context.QuestionList = *questions;
    RebuildCards();
}

bool CAskMainWnd::OnLButtonDown(QPoint pt) {
    last_press_ = pt;
    for (int i = 0; i < list_->GetCount(); ++i) {
        const ui::Control* text = list_->CardPart(i, card_skin::edit_text);
        if (text == nullptr || !text->IsShown()) continue;
        const QRect r = text->GetPos();
        if (r.left() < pt.x() && pt.x() < r.right() && r.top() < pt.y() && pt.y() < r.bottom()) {
            if (touch_) ShowTouchKeyboard();
            break;
        }
    }
    touch_ = false;
    return false;
}

bool CAskMainWnd::OnMouseMove(QPoint pt) {
    list_->TrackHover(pt);
    return false;
}

void CAskMainWnd::OnTouch(const ui::TouchEventInfo& e) {
    // A touch is also a press of the left button where it lands, as the
    // desktop turns touches into mouse input.
    if (e.points.empty()) return;
    const QPoint pt = e.points.front().pos;
    switch (e.phase) {
        case ui::TouchEventInfo::kBegin:
            touch_ = true;
            InputMouse(ui::ControlEvent::kMouseDown, pt);
            break;
        case ui::TouchEventInfo::kUpdate:
            InputMouse(ui::ControlEvent::kMouseMove, pt);
            break;
        case ui::TouchEventInfo::kEnd:
            InputMouse(ui::ControlEvent::kMouseUp, pt);
            break;
    }
}

void CAskMainWnd::OnToolMessage(win::Message& m) {
    QuestionContext& context = Context();
    std::lock_guard<std::mutex> lock(context.AskMessageMutex);
    const std::string* text = m.Data<std::string>();
    if (text == nullptr) return;
    WriteOperationLog("CAskMainWnd 收到消息：%s", text->c_str());
    if (text->find("PS_StudentInfo") != std::string::npos) {
        StudentArrived(*text);
    } else if (text->find("EnetDisconnect") != std::string::npos) {
        StudentLeft(*text);
    }
    if (answer_) answer_->RefreshAnsweredCount();
}

}  // namespace kitbag
