// The composing window's student panel: a tile per student, selectable while
// the student's client is connected; students joining and leaving; photos.

#include "kitbag/ask_main_wnd.h"
#include "kitbag/operation_log.h"
#include "kitbag/student_events.h"
#include "skin/AskMainWnd.h"
#include "skin/AskStuSelectListUI.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::AskMainWnd;
namespace tile_skin = crest::skin::AskStuSelectListUI;

namespace {

constexpr const char* kTileSkin = "AskStuSelectListUI.xml";

// Each colour goes to a different part of the tile in ColourTile: frame is the background of
// label_select, border the edge of label_image, and name the text of label_name.
struct TileColours {
    const char* frame;
    const char* border;
    const char* name;
};
constexpr TileColours kSelected = {"#ff00a1d6", "#ff00a1d6", "#ff00a1d6"};
constexpr TileColours kPlain = {"#ffffffff", "#ffffffff", "#ff333333"};

QuestionContext& Context() { return TheQuestionContext(); }

// The mask works opposite to the other two controls: it is visible while the student is offline,
// when the name and the button are disabled.
void SetOnline(ui::Control& tile, bool online) {
    for (const char* name : {tile_skin::label_name.name, tile_skin::btn_select.name})
        if (ui::Control* c = tile.FindControl(name)) c->SetEnabled(online);
    if (ui::Control* mask = tile.FindControl(tile_skin::label_mask.name)) mask->SetVisible(!online);
}

}  // namespace

// selected_ holds an ID, not a pointer, and is resolved on each call, so a record removed in the
// meantime gives null instead of a dangling pointer.
StudentRecord* CAskMainWnd::SelectedStudent() const {
    return selected_ ? Context().Students.FindById(*selected_) : nullptr;
}

// Searches the tiles for the ID that AddStudentItem put in their user data. Null means the student
// has no tile, for instance because the template could not be built.
ui::Control* CAskMainWnd::FindTile(const std::string& id) const {
    for (int i = 0; i < stu_list_->GetCount(); ++i) {
        ui::Control* tile = stu_list_->GetItemAt(i);
        if (tile->GetUserData() == id) return tile;
    }
    return nullptr;
}

void CAskMainWnd::ColourTile(ui::Control& tile, bool selected) {
    const TileColours& colours = selected ? kSelected : kPlain;
    if (ui::Control* c = tile.FindControl(tile_skin::label_select.name))
        c->SetAttribute("bkcolor", colours.frame);
    if (ui::Control* c = tile.FindControl(tile_skin::label_image.name))
        c->SetAttribute("bordercolor", colours.border);
    if (ui::Control* c = tile.FindControl(tile_skin::label_name.name))
        c->SetAttribute("textcolor", colours.name);
}

void CAskMainWnd::RebuildStudentItems() {
    stu_list_->RemoveAll();
    for (const auto& record : Context().Students) AddStudentItem(*record);
}

// Adds a tile at the end of the list. Records without an ID are skipped, because tiles are found
// and selected by ID alone.
void CAskMainWnd::AddStudentItem(const StudentRecord& record) {
    if (record.StudentID.empty()) return;
    ui::SkinBuilder builder(Resources(), &MakeQuestionControl);
    std::string error;
    ui::SkinWindowInfo info;
    std::unique_ptr<ui::Control> tile = builder.BuildFile(kTileSkin, &info, &error);
    if (!tile) {
        WriteOperationLog("学生卡片模板无法读取：%s", error.c_str());
        return;
    }
    tile->SetUserData(record.StudentID);
    if (ui::Control* c = tile->FindControl(tile_skin::label_image.name))
        c->SetBkImage(record.Photo);
    if (ui::Control* c = tile->FindControl(tile_skin::label_name.name))
        c->SetText(record.StudentName);
    // The button carries the ID as well as the tile, since OnSelectStudent reads it from the
    // sender of the click.
    if (ui::Control* c = tile->FindControl(tile_skin::btn_select.name))
        c->SetUserData(record.StudentID);
    // A non-empty address means the student is connected. Otherwise the tile keeps the state its
    // template gives it. Recolouring here restores the selection after RebuildStudentItems has
    // thrown the old tiles away.
    if (!record.StudentIP.empty()) {
        SetOnline(*tile, true);
        if (selected_ == record.StudentID) ColourTile(*tile, true);
    }
    stu_list_->Add(std::move(tile));
}

// Refreshes the photo and the connection state of an existing tile. A selected student who goes
// offline is deselected, as offline tiles cannot be chosen.
void CAskMainWnd::SetStudentOnline(const StudentRecord& record, bool online) {
    ui::Control* tile = FindTile(record.StudentID);
    if (tile == nullptr) return;
    if (ui::Control* c = tile->FindControl(tile_skin::label_image.name))
        c->SetBkImage(record.Photo);
    SetOnline(*tile, online);
    if (!online && selected_ == record.StudentID) {
        ColourTile(*tile, false);
        // Reset before ShowSelectedStudent, which hides its area only once no student is selected.
        selected_.reset();
        ShowSelectedStudent();
    }
}

void CAskMainWnd::ShowSelectedStudent() {
    const StudentRecord* chosen = SelectedStudent();
    layout_select_stu_->SetVisible(chosen != nullptr);
    if (chosen == nullptr) return;
    if (ui::Control* c = FindControl(skin::label_stu_img.name)) c->SetBkImage(chosen->Photo);
    if (ui::Control* c = FindControl(skin::label_stu_name.name)) c->SetText(chosen->StudentName);
}

// An unknown ID leaves the former selection in place. Otherwise one pass recolours every tile,
// which marks the new one and clears the old one without having to remember which it was.
void CAskMainWnd::OnSelectStudent(Msg& msg) {
    if (msg.sender == nullptr) return;
    const std::string id = msg.sender->GetUserData();
    if (selected_ != id) {
        if (Context().Students.FindById(id) != nullptr) selected_ = id;
        if (selected_) {
            for (int i = 0; i < stu_list_->GetCount(); ++i) {
                ui::Control* tile = stu_list_->GetItemAt(i);
                ColourTile(*tile, tile->GetUserData() == *selected_);
            }
        }
    }
    ShowSelectedStudent();
}

// Text that does not parse is ignored. A known student who connects gets the existing tile
// updated, while a new one gets a tile appended.
void CAskMainWnd::StudentArrived(const std::string& text) {
    const auto arrival = ParseStudentArrival(text);
    if (!arrival) return;
    const ArrivalResult result = ApplyStudentArrival(Context(), *arrival);
    if (result.outcome == ArrivalResult::kConnected) {
        if (layout_select_->IsVisible()) SetStudentOnline(*result.record, true);
    } else if (result.outcome == ArrivalResult::kAdded) {
        AddStudentItem(*result.record);
    }
}

// A disconnected student keeps record and tile, while a removed one loses both. For a removal the
// selection is dropped by the ID in the result, and the tiles are then rebuilt from the remaining
// records.
void CAskMainWnd::StudentLeft(const std::string& text) {
    const auto address = ParseStudentDeparture(text);
    if (!address) return;
    const DepartureResult result = ApplyStudentDeparture(Context(), *address);
    if (result.outcome == DepartureResult::kDisconnected) {
        if (layout_select_->IsVisible()) SetStudentOnline(*result.record, false);
    } else if (result.outcome == DepartureResult::kRemoved) {
        if (selected_ == result.id) {
            selected_.reset();
            ShowSelectedStudent();
        }
        if (layout_select_->IsVisible()) RebuildStudentItems();
    }
}

// Queues a job for each student with a photo path. The job names the student by ID, so
// OnPhotoReady can cope with a record that has gone by the time the photo arrives.
void CAskMainWnd::StartPhotos() {
    std::vector<PhotoJob> jobs;
    const QuestionContext& context = Context();
    for (const auto& record : context.Students) {
        if (record->PhotoPath.empty()) continue;  // nothing to fetch
        jobs.push_back({record->StudentID, record->PhotoPath,
                        PhotoFile(context.AskTempFolder, record->StudentID, record->PhotoPath)});
    }
    photos_.Start(GetHWND(), kWmPhotoReady, std::move(jobs));
}

void CAskMainWnd::OnPhotoReady(win::Message& m) {
    const auto* ready = m.Data<PhotoReady>();
    if (ready == nullptr) return;
    StudentRecord* record = Context().Students.FindById(ready->id);
    if (record == nullptr) return;  // the student left meanwhile
    // Stored in the record even while the panel is hidden, so tiles built later pick it up. After
    // a failure the record gets the default photo and the controls are left alone.
    record->Photo = ready->ok ? ready->file : kDefaultStudentPhoto;
    if (!ready->ok) return;
    // The tile takes the photo; whether it can be chosen still follows the
    // student's connection.
    if (layout_select_->IsVisible()) SetStudentOnline(*record, !record->StudentIP.empty());
    // Checked after the tile update, because SetStudentOnline may just have cleared the selection
    // of a student who is offline.
    if (selected_ == record->StudentID)
        if (ui::Control* c = FindControl(skin::label_stu_img.name)) c->SetBkImage(record->Photo);
}

}  // namespace kitbag
