/*
 * Browses folders as a grid of tiles under a line of path buttons. Opening a folder adds a button
 * and a trail entry and lists the folder; going back cuts both to the same length and lists again.
 * A listing is built in three steps that share tiles_ and marks_: StartTiles empties them, AddTile
 * fills them, and PlaceTiles swaps the finished grid into the window. The vectors hold plain
 * pointers to controls that the containers own, so they must be renewed whenever the controls are
 * replaced.
 */
#include "deskpanel/materials/browse_wnd.h"

#include "deskpanel/board/module_windows.h"
#include "deskpanel/public.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;

constexpr const char* kTextColour = "#FF333333";

void SetAll(ui::Control& c, std::initializer_list<std::pair<const char*, std::string>> attrs) {
    for (const auto& [name, value] : attrs) c.SetAttribute(name, value);
}

}  // namespace

// Built on the first call and kept for the life of the process, so all windows of the class share
// one table.
const ui::BindingTable& BrowseWnd::BaseTable() {
    static const ui::BindingTable table = ui::Bindings<BrowseWnd>("BrowseWnd", {"material.xml"})
                                              .Folder(kSkinSubfolder)
                                              .Bind(&BrowseWnd::prompt_, "prompt")
                                              .Bind(&BrowseWnd::prompt1_, "prompt1")
                                              .Bind(&BrowseWnd::return_, "return")
                                              .Bind(&BrowseWnd::path_, "path")
                                              .Bind(&BrowseWnd::hor1_, "hor1")
                                              .Bind(&BrowseWnd::client_, "client")
                                              .OnClick("", &BrowseWnd::OnAnyClick);
    return table;
}

// Handlers downstream take the control by reference, so a message without a sender has to stop
// here.
void BrowseWnd::OnAnyClick(ui::NotifyMsg& msg) {
    if (msg.sender != nullptr) OnNamedClick(msg.senderName, *msg.sender);
}

// The plain pointer is taken first because path_ owns the button after the move. The measured
// width sets both the minimum size and the box, and is returned so that ClearPath can start the
// trail from it.
int BrowseWnd::AddRootButton(const std::string& text, const std::string& name, bool visible) {
    auto button = std::make_unique<ui::Button>();
    ui::Button* root = button.get();
    SetAll(*root, {{"font", "3"}, {"textcolor", kTextColour}, {"hottextcolor", "#FF0063B0"}});
    root->SetText(text);
    root->SetName(name);
    path_->Add(std::move(button));
    const int width = root->MeasureText(text);
    root->SetMinWidth(width);
    root->SetMinHeight(14);
    root->SetAttribute("float", "true");
    root->SetAttribute("pos", PosText(PathButtonBox(0, width)));
    root->SetVisible(visible);
    return width;
}

// The buttons leave path_ before the vector is emptied, as its pointers are what identifies them
// there.
void BrowseWnd::ClearPath(int rootWidth) {
    for (ui::Button* button : pathButtons_) path_->Remove(button);
    pathButtons_.clear();
    trail_.Reset(rootWidth);
}

// i is the last button kept, and -1 drops them all. With four buttons and i = 1, the last two go.
// The trail is cut in the same call so that its last entry still belongs to the last button.
void BrowseWnd::DropPathButtonsAfter(int i) {
    trail_.CutAfter(i);
    while (static_cast<int>(pathButtons_.size()) > i + 1) {
        path_->Remove(pathButtons_.back());
        pathButtons_.pop_back();
    }
}

// Must come before the first AddTile of a listing, which appends to these vectors; leftovers would
// shift the pairing of tiles and marks.
std::unique_ptr<ui::Container> BrowseWnd::StartTiles() {
    tiles_.clear();
    marks_.clear();
    listing_.clear();
    return std::make_unique<ui::Container>();
}

void BrowseWnd::PlaceTiles(std::unique_ptr<ui::Container> fresh) {
    // The tiles were made in a container of their own, away from the
    // window, which lays itself out once as it takes them all: adding
    // thousands one by one would lay it out once per tile.
    fresh->SetName("client");
    // Counts tiles_, so the grid must be filled by now.
    fresh->SetMinHeight(GridMinHeight(static_cast<int>(tiles_.size()), grid_));
    // The place has to be read while the old grid is still in hor1_, so that the new one can take
    // it.
    const int index = hor1_->GetItemIndex(client_);
    hor1_->Remove(client_);
    // Set before the move below, which leaves fresh empty.
    client_ = fresh.get();
    hor1_->AddAt(std::move(fresh), index < 0 ? hor1_->GetCount() : index);
}

// These tiles come from specs and not from folder entries, so listing_ stays empty, as StartTiles
// left it.
void BrowseWnd::ShowTiles(const std::vector<TileSpec>& specs, bool checkMarks) {
    std::unique_ptr<ui::Container> fresh = StartTiles();
    for (std::size_t k = 0; k < specs.size(); ++k)
        AddTile(*fresh, static_cast<int>(k), specs[k], checkMarks, false);
    PlaceTiles(std::move(fresh));
}

void BrowseWnd::AddTile(ui::Container& into, int k, const TileSpec& spec, bool checkMark,
                        bool chosen) {
    auto tile = std::make_unique<ui::Option>();
    tile->SetAttribute("float", "true");
    tile->SetAttribute("pos", PosText(TileBox(k, grid_)));
    tile->SetText(spec.text);
    tile->SetToolTip(spec.text);
    SetAll(*tile, {{"font", "3"},
                   {"textcolor", kTextColour},
                   {"textpadding", "5,60,5,0"},
                   {"hotimage", kChosenTileImage},
                   {"bordercolor", "#FFD6E1EC"},
                   {"endellipsis", "true"},
                   {"foreimage", spec.folder ? kFolderTileIcon : TileIconOf(spec.text)}});
    tile->SetUserData(spec.userData);
    // The name tells files from folders later: TileOfData and ShowAllUnchosen go by it.
    tile->SetName(TileName(spec.folder));
    ui::Option* placed = tile.get();
    tiles_.push_back(placed);
    into.Add(std::move(tile));
    if (checkMark) {
        auto mark = std::make_unique<ui::Label>();
        mark->SetAttribute("float", "true");
        mark->SetAttribute("pos", PosText(CheckMarkBox(k, grid_)));
        SetAll(*mark, {{"bkimage", "file/4.png"}, {"mouse", "false"}});
        mark->SetVisible(false);
        // Tile k and mark k share an index, which holds as long as one listing gives check marks
        // to all of its tiles or to none.
        marks_.push_back(mark.get());
        into.Add(std::move(mark));
    }
    // Comes last because ShowChosen finds the mark through the tile's index in tiles_, so both
    // must be recorded already.
    if (chosen) ShowChosen(*placed, true);
}

// Reads the file system; a window with another source overrides this and keeps the rest of the
// browsing.
std::vector<FileItem> BrowseWnd::ListEntries(const std::string& folder) {
    std::vector<FileItem> entries;
    Public::TraverseDirectory(folder, &entries);
    return entries;
}

void BrowseWnd::ListFolder(const std::string& folder) {
    folder_ = folder;
    std::vector<FileItem> entries = ListEntries(folder);
    prompt_->SetVisible(entries.empty());
    hor1_->SetScrollPos({0, 0});
    std::unique_ptr<ui::Container> fresh = StartTiles();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const FileItem& entry = entries[k];
        // An entry without a Source is treated as a folder, and a folder is not shown as chosen.
        const bool file = !entry.Source.empty();
        AddTile(*fresh, static_cast<int>(k), {entry.Name, TileDataOf(entry), !file}, true,
                file && IsChosen(entry));
    }
    // Kept only after the loop, which still refers to the entries, and after StartTiles, which
    // would have cleared them.
    listing_ = std::move(entries);
    PlaceTiles(std::move(fresh));
}

// All that is needed from the tile is read before ListFolder, which replaces the grid the tile
// sits in.
void BrowseWnd::OpenFolder(ui::Control& tile) {
    const std::string text = tile.GetText() + " > ";
    const std::string folder = FolderOfData(tile.GetUserData());
    auto button = std::make_unique<ui::Button>();
    ui::Button* placed = button.get();
    SetAll(*placed, {{"font", "3"}, {"textcolor", kTextColour}, {"hottextcolor", "#FF0063B0"}});
    placed->SetText(text);
    placed->SetName("path");
    placed->SetUserData(tile.GetUserData());
    path_->Add(std::move(button));
    const int width = placed->MeasureText(text);
    placed->SetMinWidth(width);
    placed->SetMinHeight(14);
    placed->SetAttribute("float", "true");
    // Push records the folder in the trail and gives the button's box, so the button must have
    // been measured first.
    placed->SetAttribute("pos", PosText(trail_.Push(text, folder, width)));
    pathButtons_.push_back(placed);
    return_->SetEnabled(true);
    ListFolder(folder);
}

void BrowseWnd::OpenPathButton(ui::Control& button) {
    for (std::size_t i = 0; i < pathButtons_.size(); ++i) {
        if (pathButtons_[i] != &button) continue;
        DropPathButtonsAfter(static_cast<int>(i));
        ListFolder(trail_.back().folder);
        // The pressed button itself stays. Pressing the first of three leaves one button and lists
        // its folder.
        return;
    }
}

// With three buttons open, the last is dropped and the second one's folder is listed. With one,
// there is no parent folder left, so the root view returns.
void BrowseWnd::GoUp() {
    const int n = static_cast<int>(pathButtons_.size());
    if (n == 0) {
        return_->SetEnabled(false);
    } else if (n == 1) {
        DropPathButtonsAfter(-1);
        return_->SetEnabled(false);
        ShowRoot();
    } else {
        DropPathButtonsAfter(n - 2);
        ListFolder(trail_.back().folder);
    }
}

void BrowseWnd::GoRoot() {
    DropPathButtonsAfter(-1);
    return_->SetEnabled(false);
    ShowRoot();
}

void BrowseWnd::ShowFixedDrives(bool checkMarks) {
    prompt_->SetVisible(false);
    prompt1_->SetVisible(false);
    std::vector<FileItem> drives;
    Public::GetDiskInfo("硬盘", &drives);
    std::string desktop;
    Public::GetDesktopPath(desktop);
    // The desktop goes first, so this view has a tile even when no drive is found, and both
    // prompts can stay hidden.
    std::vector<TileSpec> tiles{{"桌面", desktop, true}};
    for (const FileItem& drive : drives) tiles.push_back({drive.Name, drive.Path, true});
    ShowTiles(tiles, checkMarks);
}

void BrowseWnd::ShowRemovableDrives(bool checkMarks) {
    std::vector<FileItem> drives;
    Public::GetDiskInfo("U盘", &drives);
    // Having no removable drive has a prompt of its own, apart from the one ListFolder shows for
    // an empty folder.
    prompt1_->SetVisible(drives.empty());
    prompt_->SetVisible(false);
    std::vector<TileSpec> tiles;
    for (const FileItem& drive : drives) tiles.push_back({drive.Name, drive.Path, true});
    ShowTiles(tiles, checkMarks);
}

// The name is compared too, so a folder tile carrying the same data is not returned. Null means
// that the file is not in the grid on show.
ui::Option* BrowseWnd::TileOfData(const std::string& data) const {
    for (ui::Option* tile : tiles_)
        if (tile->GetName() == TileName(false) && tile->GetUserData() == data) return tile;
    return nullptr;
}

// Judged by the background image that ShowChosen sets, not by the option's selected state.
bool BrowseWnd::LooksChosen(const ui::Control& tile) {
    return tile.GetAttribute("bkimage") == kChosenTileImage;
}

void BrowseWnd::ShowChosen(ui::Option& tile, bool chosen) {
    tile.SetBkImage(chosen ? kChosenTileImage : "");
    tile.SetAttribute("bordersize", chosen ? "1" : "0");
    tile.Selected(chosen, false);
    // The double bound covers grids without check marks, where marks_ is empty.
    for (std::size_t i = 0; i < tiles_.size() && i < marks_.size(); ++i)
        if (tiles_[i] == &tile) marks_[i]->SetVisible(chosen);
}

void BrowseWnd::ShowAllUnchosen() {
    for (ui::Option* tile : tiles_)
        if (tile->GetName() == TileName(false)) ShowChosen(*tile, false);
}

}  // namespace deskpanel
