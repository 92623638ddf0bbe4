/*
 * Runs a roll call with a window of pupil cards, a class chooser and an attendance table.
 * RollCallWnd's board_ holds the pupils and their states; loading a class fills it, announces the
 * list to the pupils' side and then builds the cards. Sign-ins, ring clicks and the table change
 * that board, and rings and list file are brought up to date from it. Chooser and table sit over
 * masks and answer by posted messages, apart from the table's direct calls through AttendanceBook.
 * Pupil index, card index and table row are one number, so the order must stay the same
 * everywhere.
 */
#include "deskpanel/board/roll_call_wnd.h"

#include <cstdio>

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/pupil_post.h"
#include "deskpanel/public.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/attender.h"
#include "skin/deskpanel/gradelist.h"
#include "skin/deskpanel/rollcall.h"
#include "skin/deskpanel/singleStudent.h"
#include "skin/deskpanel/singlestudentstate.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr const char* kCardSkin = "singleStudent.xml";
// The options of the class list, made in code.
constexpr ui::ControlName<ui::Option> kClassOption{"courseclass"};

void Log(const char* routine, std::string_view text) {
    WindowLog("RollCallWnd.cpp", routine, text);
}

}  // namespace

// --- RollCallWnd ----------------------------------------------------------------------

const ui::BindingTable& RollCallWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<RollCallWnd>(crest::titles::kRollCall, {"rollcall.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&RollCallWnd::className_, skin::rollcall::label_1)
            .Bind(&RollCallWnd::count_, skin::rollcall::label_2)
            .Bind(&RollCallWnd::list_, skin::rollcall::studentlist)
            .Bind(&RollCallWnd::recall_, skin::rollcall::recall)
            .OnClick(skin::rollcall::quit, &RollCallWnd::OnQuit)
            .OnClick(skin::rollcall::recall, &RollCallWnd::OnRecall)
            .OnClick(skin::rollcall::list, &RollCallWnd::OnList)
            // The cards' rings come from the card template, one per pupil.
            .MadeAtRunTime(skin::singleStudent::button_1)
            .OnClick(skin::singleStudent::button_1, &RollCallWnd::OnRingClick)
            .OnMessage(crest::WM_TOOL_WND_MSG, &RollCallWnd::OnSignIn)
            .OnMessage(UM_WND_COMMAND, &RollCallWnd::OnCommand)
            .OnMessage(UM_CHANGE_CLASS, &RollCallWnd::OnChangeClass);
    return table;
}
CREST_UI_REGISTER_WINDOW(RollCallWnd);

// perRow_ is worked out once from the screen width. Card places and the height of the list both
// use it, so the two always agree on the number of columns.
RollCallWnd::RollCallWnd(LecternInterface& module, RollCallTexts texts, win::ThreadId hostThread,
                         bool allowClassChange)
    : module_(module),
      texts_(std::move(texts)),
      hostThread_(hostThread),
      allowClassChange_(allowClassChange),
      perRow_(CardsPerRow(module.ScreenWidth)) {}

void RollCallWnd::InitWindow() {
    if (FindModuleWindow(crest::titles::kGroupConsole) != 0 && !allowClassChange_)
        recall_->SetEnabled(false);
    LoadStudents();
}

// Flag and button change together: OnRecall returns early on a false flag, so enabling the button
// alone would have no effect.
void RollCallWnd::AllowClassChange(bool allow) {
    allowClassChange_ = allow;
    recall_->SetEnabled(allow);
}

// s7 is saved before the assignment and put back after it, so a reload replaces all the texts but
// that one.
void RollCallWnd::Reload(const RollCallTexts& texts) {
    const std::string unapplied = texts_.s7;
    texts_ = texts;
    texts_.s7 = unapplied;
    LoadStudents();
}

// Touches neither the ring image nor the list file. Both follow when AttenderWnd::OnClose posts
// kRollCallRedraw and OnCommand repaints and writes them.
void RollCallWnd::SetPupilState(int index, const std::string& state) {
    board_.SetState(index, state);
}

// Looks s5 up as a course class first, then as an administrative class. An empty s5 skips the
// first lookup, and a successful answer without pupils counts as not found. The second lookup
// needs pupils to be still empty, so a course class that was found but could not be announced is
// not looked up again.
void RollCallWnd::LoadStudents() {
    const char* routine = "RollCallWnd::LoadStudents";
    // The vectors hold plain pointers to cards owned by list_. They are emptied along with the
    // board; the cards themselves leave the list in ClearCards, reached through BuildCards or the
    // fallback at the end.
    board_.Clear();
    cards_.clear();
    rings_.clear();
    photos_.clear();
    names_.clear();
    std::vector<RollCallStudent> pupils;
    bool shown = false;
    if (!texts_.s5.empty() &&
        Public::GetCourseStudentInfo(texts_.s1, texts_.s2, texts_.s3, texts_.s5, texts_.s8,
                                     pupils) == 1 &&
        !pupils.empty()) {
        board_.SetPupils(pupils);
        shown = ShowPupils(texts_.s6, true);
    }
    // The same ID may name an administrative class.
    if (pupils.empty() &&
        Public::GetClassStudentInfo(texts_.s1, texts_.s2, texts_.s5, texts_.s8, pupils) == 1 &&
        !pupils.empty()) {
        board_.SetPupils(pupils);
        shown = ShowPupils(texts_.s6, false);
    }
    if (!shown) {
        // No card may stay on screen for a pupil of another class.
        Log(routine, "未获取到班级" + texts_.s6 + "的学生，清空学生列表！");
        ClearCards();
        ShowHeader(texts_.s6, false);
    }
}

// Posting comes first because it decides the result: if it fails, header and cards are left alone
// and the caller shows a header without a count.
bool RollCallWnd::ShowPupils(const std::string& className, bool withTooltips) {
    if (!SendStudentList(className)) return false;
    ShowHeader(className, true);
    BuildCards(withTooltips);
    return true;
}

// The message names the class and the list file for s8, the same file WriteList rewrites later.
// True means the message was posted, not that a pupil has received it.
bool RollCallWnd::SendStudentList(const std::string& className) {
    const char* routine = "RollCallWnd::SendStudentList";
    std::string text = StartLoginText(className, StudentListFile(texts_.s8));
    Log(routine, "给学生端发送点名消息:" + text);
    if (!PostToPupils(hostThread_, std::move(text))) {
        Log(routine, "电子点名：post message failed,WM_MSG_SEND");
        return false;
    }
    Log(routine, "电子点名：post message success,WM_MSG_SEND");
    return true;
}

// The name starts at x = 40 and the count at the name's width + 50, which leaves a gap of 10: a
// name 120 wide ends at 160 and the count starts at 170. The number comes from board_, so the
// board must be filled before a call with withCount set.
void RollCallWnd::ShowHeader(const std::string& className, bool withCount) {
    className_->SetText(className);
    const int width = className_->MeasureText(className);
    className_->SetFloatPos(QRect(40, 27, width, 23));
    if (!withCount) {
        count_->SetVisible(false);
        return;
    }
    const std::string count = PupilCountText(board_.pupils().size());
    count_->SetText(count);
    count_->SetFloatPos(QRect(width + 50, 36, count_->MeasureText(count), 14));
    count_->SetVisible(true);
}

// List and vectors are cleared together, since a pointer left behind would refer to a card that is
// no longer in the list.
void RollCallWnd::ClearCards() {
    list_->RemoveAll();
    cards_.clear();
    rings_.clear();
    photos_.clear();
    names_.clear();
}

// Appends to the four vectors in step, so entry i of each belongs to pupil i of the board. A
// template that cannot be read, or lacks one of the three parts, stops the loop and leaves the
// vectors shorter than the pupil list; this is why other methods check an index against
// rings_.size().
void RollCallWnd::BuildCards(bool withTooltips) {
    ClearCards();
    ui::SkinBuilder builder(Resources());
    const std::vector<RollCallStudent>& pupils = board_.pupils();
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        std::string error;
        std::unique_ptr<ui::Control> card = builder.BuildFile(kCardSkin, nullptr, &error);
        ui::Control* ring = card ? Part(*card, skin::singleStudent::button_1) : nullptr;
        ui::Control* photo = card ? Part(*card, skin::singleStudent::button_2) : nullptr;
        ui::Control* name = card ? Part(*card, skin::singleStudent::button_3) : nullptr;
        if (ring == nullptr || photo == nullptr || name == nullptr) {
            Log("RollCallWnd::BuildCards", "学生卡片模板无法读取：" + error);
            break;
        }
        const RollCallStudent& pupil = pupils[i];
        card->SetFloatPos(ToQRect(CardRect(static_cast<int>(i), perRow_)));
        // OnRingClick gets just the sender and hands this ID to the board to find the pupil.
        ring->SetUserData(pupil.UserID);
        ring->SetBkImage(LookOf(pupil.State).cardImage);
        photo->SetBkImage(PictureImage(pupil.PhotoPath));
        name->SetText(pupil.UserName);
        if (withTooltips) name->SetToolTip(pupil.UserName);
        // The pointer has to be taken before the card is moved into list_, because card is null
        // afterwards.
        cards_.push_back(card.get());
        rings_.push_back(ring);
        photos_.push_back(photo);
        names_.push_back(name);
        list_->Add(std::move(card));
    }
    list_->SetMinHeight(CardListMinHeight(static_cast<int>(pupils.size()), perRow_));
}

// Draws one change worked out by the board. kRing swaps the ring image alone, kEnlarge uses the
// enlarged layout of the parts, and the remaining kinds put back the other layout. With kNone, or
// an index without a card, nothing is drawn, but writeList is still honoured.
void RollCallWnd::ApplyCard(const CardChange& change) {
    if (change.kind != CardChange::kNone && change.index >= 0 &&
        static_cast<std::size_t>(change.index) < rings_.size()) {
        const auto i = static_cast<std::size_t>(change.index);
        if (change.kind != CardChange::kRing) {
            const CardParts parts = CardPartsOf(change.kind == CardChange::kEnlarge);
            rings_[i]->SetFloatPos(ToQRect(parts.ring));
            photos_[i]->SetFloatPos(ToQRect(parts.photo));
            names_[i]->SetFloatPos(ToQRect(parts.name));
            cards_[i]->SetFloatPos(ToQRect(CardRect(change.index, perRow_)));
        }
        rings_[i]->SetBkImage(change.ring);
    }
    if (change.writeList) WriteList();
}

void RollCallWnd::WriteList() { Public::WriteXmlFile(board_.pupils(), StudentListFile(texts_.s8)); }

// Matters only while a card is enlarged. The probe tells the board where the pointer and the
// ring's top left corner are, and whether the pointer is over that ring, another control or none.
// The result is false on every path, whether or not the card changed.
bool RollCallWnd::OnMouseMove(QPoint pt) {
    if (!board_.enlarged()) return false;
    const auto index = static_cast<std::size_t>(board_.enlargedIndex());
    if (index >= rings_.size()) return false;
    ui::Control* ring = rings_[index];
    ui::Control* under = FindControlAt(pt);
    const PickerProbe probe{
        pt.x(),           pt.y(),       ring->GetPos().left(), ring->GetPos().top(),
        under != nullptr, under == ring};
    ApplyCard(board_.OnPickerMove(probe, module_.ScreenHeight));
    return false;
}

void RollCallWnd::OnRingClick(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    ApplyCard(board_.OnRingClick(msg.sender->GetUserData()));
}

// An ID that the board does not match yields no index, and then neither ring, file nor table is
// updated. With an index, the file and the table are updated even if the pupil has no card.
void RollCallWnd::OnSignIn(win::Message& m) {
    const auto* reply = m.Data<crest::RollCallReply>();
    if (reply == nullptr) return;  // posts without a record carry no pupil
    lastReply_ = *reply;
    const std::optional<int> index = board_.SignIn(reply->student_id);
    if (!index) return;
    if (static_cast<std::size_t>(*index) < rings_.size())
        rings_[static_cast<std::size_t>(*index)]->SetBkImage(LookOf(kPresent).cardImage);
    WriteList();
    // AttenderWnd::OnSignedIn takes lparam as its row, so index 4 repaints the fifth row. table_
    // keeps its value after the table has closed, hence the IsWindow test.
    if (win::IsWindow(table_)) win::PostMessage(table_, UM_WND_COMMAND, 0, *index);
}

// lparam picks the action: kRollCallQuit ends the roll call, and any other value, such as
// kRollCallRedraw from the table, repaints the rings from the board and writes the list file.
void RollCallWnd::OnCommand(win::Message& m) {
    if (m.lparam == kRollCallQuit) {
        OnQuit();
        return;
    }
    const std::vector<RollCallStudent>& pupils = board_.pupils();
    for (std::size_t i = 0; i < rings_.size() && i < pupils.size(); ++i)
        rings_[i]->SetBkImage(LookOf(pupils[i].State).cardImage);
    WriteList();
}

// Hides the window instead of closing it, so the board and the cards remain. If the post fails,
// that is logged and the window stays hidden.
void RollCallWnd::OnQuit() {
    const char* routine = "RollCallWnd::OnChangeStudentState";
    ShowWindow(false);
    Log(routine, std::string("给学生端发送点名消息:") + kCompleteLoginText);
    if (!PostToPupils(hostThread_, kCompleteLoginText))
        Log(routine, "电子点名：post message failed,WM_MSG_SEND");
}

void RollCallWnd::OnRecall() {
    if (!allowClassChange_) return;
    // A chooser that still exists is shown again together with its mask. If either handle is no
    // longer a window, a new pair is made.
    if (win::IsWindow(chooserMask_) && win::IsWindow(chooser_)) {
        win::ShowWindow(chooserMask_, true);
        win::ShowWindow(chooser_, true);
        return;
    }
    chooserMask_ = OpenMask(module_, GetHWND(), kMaskDimming, "MaskWnd", true);
    if (chooserMask_ == 0) return;
    ui::CreateSpec spec;
    spec.owner = chooserMask_;
    spec.title = "GradeListWnd";
    spec.options.topmost = true;
    chooser_ = ui::Open<GradeListWnd>(spec, module_, texts_.s1, texts_.s2, chooserMask_, GetHWND());
    if (auto* chooser = ui::FromHandle<GradeListWnd>(chooser_)) {
        chooser->CenterWindow();
        chooser->ShowWindow(true);
    } else {
        // Without a chooser nothing would be left to close the mask, so it goes at once.
        win::DestroyWindow(chooserMask_);
    }
}

void RollCallWnd::OnList() {
    ui::Control* list = FindControl(skin::rollcall::list.name);
    if (list == nullptr) return;
    tableMask_ = OpenMask(module_, GetHWND(), kMaskDimming, "MaskWnd", true);
    if (tableMask_ == 0) return;
    const win::Rect self = GetRect();
    const int left = self.x + list->GetPos().left();
    const int top = self.y + list->GetPos().top();
    ui::CreateSpec spec;
    spec.owner = tableMask_;
    spec.title = "AttenderWnd";
    // left and top are the list button's place on the screen. With the button at (900, 700) the
    // table covers x 200 to 1070 and y 50 to 674, ending 26 above the button.
    spec.options.rect = {left - 700, top - 650, 870, 624};
    spec.options.topmost = true;
    spec.options.visible = true;
    table_ = ui::Open<AttenderWnd>(spec, GetHWND(), tableMask_);
    if (table_ == 0) win::DestroyWindow(tableMask_);
}

// Handles the class confirmed in GradeListWnd. The host is told first, but a missing host is just
// logged and the pupils are still loaded here, this time by the administrative class lookup alone.
void RollCallWnd::OnChangeClass(win::Message& m) {
    const char* routine = "RollCallWnd::OnChangeClass";
    const auto* chosen = m.Data<AdminClassInfo>();
    if (chosen == nullptr) return;
    currentClass_ = *chosen;
    std::string text = ChangeClassText(currentClass_.ClassID, currentClass_.ClassName);
    Log(routine, "重选班级消息:" + text);
    // The group console is preferred and the broadcast console is the fallback. With neither, the
    // || stops before text is moved into a payload.
    win::Hwnd host = FindModuleWindow(crest::titles::kGroupConsole);
    if (host == 0) host = FindModuleWindow(crest::titles::kBroadcastConsole);
    if (host == 0 || !win::PostMessage(host, crest::WM_HOST_COMMAND_MSG, 0, 0,
                                       win::MakePayload<std::string>(std::move(text))))
        Log(routine, "未找到主窗口，重选班级消息未发送！");

    // The old cards go before the lookup, so if it fails the new class name stands over an empty
    // list and not over the former pupils.
    ClearCards();
    board_.Clear();
    std::vector<RollCallStudent> pupils;
    if (Public::GetClassStudentInfo(texts_.s1, texts_.s2, currentClass_.ClassID, texts_.s8,
                                    pupils) != 1) {
        ShowHeader(currentClass_.ClassName, false);
        return;
    }
    board_.SetPupils(std::move(pupils));
    if (!ShowPupils(currentClass_.ClassName, true)) ShowHeader(currentClass_.ClassName, false);
}

win::Hwnd OpenRollCall(const RollCallRequest& request, LecternInterface& module) {
    ui::CreateSpec spec = PlacedSpec(request.place, crest::titles::kRollCall);
    spec.options.topmost = request.place.topmost;
    return ui::Open<RollCallWnd>(spec, module, request.texts, request.hostThreadId,
                                 request.allowClassChange);
}

// --- GradeListWnd -------------------------------------------------------------------

const ui::BindingTable& GradeListWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<GradeListWnd>("GradeListWnd", {"gradelist.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&GradeListWnd::client_, skin::gradelist::client)
            .OnClick(skin::gradelist::close, &GradeListWnd::OnClose)
            .OnClick(skin::gradelist::ensure, &GradeListWnd::OnEnsure)
            // One option per class, made when the list arrives.
            .MadeAtRunTime(kClassOption)
            .OnClick(kClassOption, &GradeListWnd::OnOption);
    return table;
}
CREST_UI_REGISTER_WINDOW(GradeListWnd);

// Options are added in the order of classes_, so options_[i] stands for classes_[i]; OnOption
// relies on this when it copies the chosen class.
void GradeListWnd::InitWindow() {
    Public::GetGradeList(base_, token_, classes_);
    client_->SetMinHeight(ClassListMinHeight(static_cast<int>(classes_.size())));
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        auto option = std::make_unique<ui::Option>();
        option->SetFloatPos(ToQRect(ClassOptionRect(static_cast<int>(i))));
        option->SetText(classes_[i].ClassName);
        option->SetToolTip(classes_[i].ClassName);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"endellipsis", "true"},
                 {"font", "1"},
                 {"align", "center"},
                 {"textcolor", "#FF666666"},
                 {"bkimage", "rollcall/9.png"},
                 {"hotimage", "rollcall/10.png"},
                 {"selectedimage", "rollcall/10.png"},
                 {"hottextcolor", "#FF0C7E00"},
                 {"selectedtextcolor", "#FF0C7E00"},
                 {"group", "tab"}})
            option->SetAttribute(name, value);
        option->SetUserData(classes_[i].ClassID);
        // The options share one name so that the single click binding in Table serves them all;
        // the ClassID in the user data tells them apart.
        option->SetName(kClassOption.name);
        options_.push_back(option.get());
        client_->Add(std::move(option));
    }
}

// Marks the clicked option and clears the others, which is why the loop runs to the end. If two
// classes had the same ID, both would be marked and chosen_ would hold the later one.
void GradeListWnd::OnOption(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    const std::string id = msg.sender->GetUserData();
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i]->GetUserData() == id) {
            options_[i]->SetAttribute("foreimage", "file='rollcall/11.png' dest='100,0,120,20'");
            options_[i]->SetAttribute("selectedforeimage",
                                      "file='rollcall/11.png' dest='100,0,120,20'");
            chosen_ = classes_[i];
        } else {
            options_[i]->SetAttribute("foreimage", "");
            options_[i]->SetAttribute("selectedforeimage", "");
        }
    }
}

void GradeListWnd::EndOverRollCall() {
    win::PostMessage(mask_, win::kWmClose);
    win::SetTopmost(rollCall_, true);
}

void GradeListWnd::OnClose() { EndOverRollCall(); }

// An empty ClassName counts as no choice, so confirming then just closes the chooser. Otherwise
// module_ gets the class ID before the message is posted, and it is in place when
// RollCallWnd::OnChangeClass runs.
void GradeListWnd::OnEnsure() {
    EndOverRollCall();
    if (chosen_.ClassName.empty()) return;
    module_.CurrentRollCallClassId = chosen_.ClassID;
    win::PostMessage(rollCall_, UM_CHANGE_CLASS, 0, 0, win::MakePayload<AdminClassInfo>(chosen_));
}

// --- AttenderWnd ----------------------------------------------------------------------

namespace {

constexpr const char* kRowSkin = "singlestudentstate.xml";

// Pads to eight hex digits: 0xFF0C7E00 gives #FF0C7E00 and 0x7E00 gives #00007E00. With the
// terminator that is 10 of the 16 bytes.
std::string ColourText(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", argb);
    return text;
}

}  // namespace

const ui::BindingTable& AttenderWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<AttenderWnd>("AttenderWnd", {"attender.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&AttenderWnd::client_, skin::attender::client)
            .OnClick(skin::attender::close, &AttenderWnd::OnClose)
            .OnClick(skin::attender::button_1, [](AttenderWnd& w) { w.SetSelected(kPresent); })
            .OnClick(skin::attender::button_2, [](AttenderWnd& w) { w.SetSelected(kAbsent); })
            .OnClick(skin::attender::button_3, [](AttenderWnd& w) { w.SetSelected(kLate); })
            // One row option per pupil, made from the row template.
            .MadeAtRunTime(skin::singlestudentstate::option_1)
            .OnClick(skin::singlestudentstate::option_1, &AttenderWnd::OnOption)
            .OnMessage(UM_WND_COMMAND, &AttenderWnd::OnSignedIn);
    return table;
}
CREST_UI_REGISTER_WINDOW(AttenderWnd);

// Looks the roll call up by handle at each use. The result is null if the window found is not an
// AttendanceBook, so callers test it.
AttendanceBook* AttenderWnd::Book() const {
    return dynamic_cast<AttendanceBook*>(ui::WindowFromHandle(rollCall_));
}

// Builds one row per pupil in the book's order, so row numbers can be passed to SetPupilState as
// they are. The option and the state label are required because options_ and states_ must stay in
// step; the other labels are filled if the template has them.
void AttenderWnd::InitWindow() {
    AttendanceBook* book = Book();
    if (book == nullptr) return;
    const std::vector<RollCallStudent>& pupils = book->Pupils();
    client_->SetMinHeight(AttendanceMinHeight(static_cast<int>(pupils.size())));
    ui::SkinBuilder builder(Resources());
    for (std::size_t a = 0; a < pupils.size(); ++a) {
        std::string error;
        std::unique_ptr<ui::Control> row = builder.BuildFile(kRowSkin, nullptr, &error);
        auto* option = row ? Part(*row, skin::singlestudentstate::option_1) : nullptr;
        auto* state = row ? Part(*row, skin::singlestudentstate::label_5) : nullptr;
        if (option == nullptr || state == nullptr) {
            Log("AttenderWnd::InitWindow", "考勤行模板无法读取：" + error);
            break;
        }
        const RollCallStudent& pupil = pupils[a];
        const std::string number = std::to_string(a + 1);
        row->SetFloatPos(ToQRect(AttendanceRowRect(static_cast<int>(a))));
        // a counts from 0 while the number shown starts at 1, so the rows numbered 2, 4, 6 and so
        // on are shaded.
        if (a % 2 == 1) row->SetAttribute("bkcolor", "#FFF2F5F7");
        option->SetUserData(number);
        if (auto* label = Part(*row, skin::singlestudentstate::label_1)) label->SetText(number);
        if (auto* label = Part(*row, skin::singlestudentstate::label_2)) {
            label->SetText(pupil.UserName);
            label->SetToolTip(pupil.UserName);
        }
        if (auto* label = Part(*row, skin::singlestudentstate::label_3))
            label->SetText(pupil.UserID);
        if (auto* label = Part(*row, skin::singlestudentstate::label_4))
            label->SetText(pupil.ClassName);
        options_.push_back(option);
        states_.push_back(state);
        client_->Add(std::move(row));
        // Has to follow states_.push_back, because ShowState ignores a row that is not in states_
        // yet.
        ShowState(static_cast<int>(a), pupil.State);
    }
}

void AttenderWnd::ShowState(int row, const std::string& state) {
    if (row < 0 || static_cast<std::size_t>(row) >= states_.size()) return;
    ui::Label* label = states_[static_cast<std::size_t>(row)];
    label->SetText(state);
    label->SetAttribute("textcolor", ColourText(LookOf(state).tableColour));
}

// The redraw command makes the roll call paint and save the states set here through SetPupilState.
// The mask is told to close even if the roll call has gone.
void AttenderWnd::OnClose() {
    if (win::IsWindow(rollCall_)) {
        win::SetTopmost(rollCall_, true);
        win::PostMessage(rollCall_, UM_WND_COMMAND, 0, kRollCallRedraw);
    }
    win::PostMessage(mask_, win::kWmClose);
}

// Acts on the first selected row and stops; with no selection nothing happens.
void AttenderWnd::SetSelected(const char* state) {
    for (std::size_t row = 0; row < options_.size(); ++row) {
        if (!options_[row]->IsSelected()) continue;
        if (AttendanceBook* book = Book()) book->SetPupilState(static_cast<int>(row), state);
        ShowState(static_cast<int>(row), state);
        return;
    }
}

// Leaves at most the clicked row selected, which SetSelected relies on. Rows are compared by the
// number text set in InitWindow, which is unique to each row.
void AttenderWnd::OnOption(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    const std::string clicked = msg.sender->GetUserData();
    for (ui::Option* option : options_)
        if (option->GetUserData() != clicked) option->Selected(false, true);
}

void AttenderWnd::OnSignedIn(win::Message& m) { ShowState(static_cast<int>(m.lparam), kPresent); }

}  // namespace deskpanel
