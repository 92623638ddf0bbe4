/*
 * Browses folders as a grid of tiles whose controls are reused from one listing to the next.
 * ListFolder and ShowTiles turn their input into tile specs, and FillTiles takes the grid out of
 * the window, returns its controls to two spare stacks, places what the new listing needs and puts
 * the grid back. tiles_ and marks_ point at the controls on show, in grid order; the spares own
 * those not in use. Path buttons and trail_ grow and shrink together, and the last trail entry is
 * the folder on show.
 */
#include "deskpanel/materials/browse_wnd.h"

#include "deskpanel/board/module_windows.h"
#include "deskpanel/public.h"
#include "skin/deskpanel/material.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;

constexpr const char* kTextColour = "#FF333333";

// The cast is unchecked, so the caller must already know the control's type.
template <class T>
std::unique_ptr<T> Own(std::unique_ptr<ui::Control> control) {
    return std::unique_ptr<T>(static_cast<T*>(control.release()));
}

void SetAll(ui::Control& c, std::initializer_list<std::pair<const char*, std::string>> attrs) {
    for (const auto& [name, value] : attrs) c.SetAttribute(name, value);
}

}  // namespace

// Binds controls without any click handler; clicks on tiles and path buttons are bound by derived
// windows' tables, by name.
const ui::BindingTable& BrowseWnd::BaseTable() {
    static const ui::BindingTable table = ui::Bindings<BrowseWnd>("BrowseWnd", {"material.xml"})
                                              .Folder(kSkinSubfolder)
                                              .Bind(&BrowseWnd::prompt_, skin::material::prompt)
                                              .Bind(&BrowseWnd::prompt1_, skin::material::prompt1)
                                              .Bind(&BrowseWnd::return_, skin::material::return_)
                                              .Bind(&BrowseWnd::path_, skin::material::path)
                                              .Bind(&BrowseWnd::hor1_, skin::material::hor1)
                                              .Bind(&BrowseWnd::client_, skin::material::client);
    return table;
}

int BrowseWnd::AddRootButton(const std::string& text, const std::string& name, bool visible) {
    auto button = std::make_unique<ui::Button>();
    ui::Button* root = button.get();
    SetAll(*root, {{"font", "3"}, {"textcolor", kTextColour}, {"hottextcolor", "#FF0063B0"}});
    root->SetText(text);
    root->SetName(name);
    path_->Add(std::move(button));
    // Measured with the font already set and the button in path_. The caller keeps the width for
    // ClearPath, since the trail starts after the root button.
    const int width = root->MeasureText(text);
    root->SetMinWidth(width);
    root->SetMinHeight(14);
    root->SetAttribute("float", "true");
    root->SetAttribute("pos", PosText(PathButtonBox(0, width)));
    root->SetVisible(visible);
    return width;
}

// Used when the root changes: the trail restarts from the width of the root button now on show.
void BrowseWnd::ClearPath(int rootWidth) {
    for (ui::Button* button : pathButtons_) path_->Remove(button);
    pathButtons_.clear();
    trail_.Reset(rootWidth);
}

// Keeps buttons 0 to i: with three buttons, i = 0 leaves one and i = -1 none. Cutting one list
// without the other would make a path button open the wrong folder.
void BrowseWnd::DropPathButtonsAfter(int i) {
    trail_.CutAfter(i);
    while (static_cast<int>(pathButtons_.size()) > i + 1) {
        path_->Remove(pathButtons_.back());
        pathButtons_.pop_back();
    }
}

void BrowseWnd::ShowTiles(const std::vector<TileSpec>& specs, bool checkMarks) {
    FillTiles(specs, checkMarks, std::vector<bool>(specs.size(), false));
    // Tiles made from specs have no folder entries behind them, so those of the last folder must
    // not linger.
    listing_.clear();
}

// chosen needs an entry for each spec, as it is indexed without a check.
void BrowseWnd::FillTiles(const std::vector<TileSpec>& specs, bool checkMarks,
                          const std::vector<bool>& chosen) {
    // The tiles are laid out in a container of their own, taken out of the
    // window while they change, which lays itself out once as it goes back:
    // changing thousands in place would lay it out once per tile. The tiles
    // and check marks of the last listing are kept and given the new
    // entries, so a listing makes only the tiles it has more than any
    // listing before, and sets only what differs.
    std::unique_ptr<ui::Container> grid;
    // Read before the grid leaves hor1_, so that it can go back to the same place among its
    // neighbours.
    const int index = hor1_->GetItemIndex(client_);
    // False until the first fill: client_ is then the skin's own container, which is replaced
    // rather than searched for tiles to reuse.
    if (ownTiles_) {
        std::unique_ptr<ui::Control> held = hor1_->Release(client_);
        grid.reset(static_cast<ui::Container*>(held.release()));
        // Back to the spares, the last first, so that the spares' backs are
        // the first tile and mark again.
        int tile = static_cast<int>(tiles_.size()), mark = static_cast<int>(marks_.size());
        // Three tiles with marks lie as tile 0, mark 0, tile 1 and so on. Walking back from item 5
        // stacks positions 2, 1, 0, so position 0 is taken first. Tiles left over from a longer
        // listing lie below with the higher positions, and the order carries on through them.
        for (int i = grid->GetCount() - 1; i >= 0; --i) {
            std::unique_ptr<ui::Control> item = grid->Release(grid->GetItemAt(i));
            // Anything that is not an Option is taken for a Label, so nothing but tiles and check
            // marks may be added to the grid.
            if (dynamic_cast<ui::Option*>(item.get()) != nullptr)
                spareTiles_.push_back({Own<ui::Option>(std::move(item)), --tile});
            else
                spareMarks_.push_back({Own<ui::Label>(std::move(item)), --mark});
        }
    } else {
        hor1_->Remove(client_);
        grid = std::make_unique<ui::Container>();
        grid->SetName(skin::material::client.name);
    }
    client_ = grid.get();
    // Cleared only now, because the sizes gave the positions for the spares above.
    tiles_.clear();
    marks_.clear();
    for (std::size_t k = 0; k < specs.size(); ++k) {
        PlaceTile(*grid, static_cast<int>(k), specs[k]);
        if (checkMarks) PlaceCheckMark(*grid, static_cast<int>(k));
        // Needs tile k, and mark k if there is one, to be recorded already.
        ShowChosenAt(k, chosen[k]);
    }
    ownTiles_ = true;
    grid->SetMinHeight(GridMinHeight(static_cast<int>(tiles_.size()), grid_));
    hor1_->AddAt(std::move(grid), index < 0 ? hor1_->GetCount() : index);
}

// Appends to tiles_, so calls must come in the order of k for index and position to agree.
void BrowseWnd::PlaceTile(ui::Container& into, int k, const TileSpec& spec) {
    std::unique_ptr<ui::Option> tile;
    int was = -1;  // the grid position it had
    if (!spareTiles_.empty()) {
        tile = std::move(spareTiles_.back().control);
        // Read before pop_back destroys the entry.
        was = spareTiles_.back().position;
        spareTiles_.pop_back();
        // It may still look hot or pressed from the click that listed anew.
        tile->Event(ui::ControlEvent(ui::ControlEvent::kMouseLeave));
    } else {
        // Attributes that are the same for all tiles are set once here; a reused tile still has
        // them.
        tile = std::make_unique<ui::Option>();
        tile->SetAttribute("float", "true");
        SetAll(*tile, {{"font", "3"},
                       {"textcolor", kTextColour},
                       {"textpadding", "5,60,5,0"},
                       {"hotimage", kChosenTileImage},
                       {"bordercolor", "#FFD6E1EC"},
                       {"endellipsis", "true"}});
    }
    // A new tile has position -1 and so gets its box here. A reused one usually returns to the
    // place it had and skips this.
    if (was != k) tile->SetAttribute("pos", PosText(TileBox(k, grid_)));
    if (tile->GetText() != spec.text) tile->SetText(spec.text);
    tile->SetToolTip(spec.text);
    tile->SetUserData(spec.userData);
    tile->SetName(TileName(spec.folder));
    const std::string icon = spec.folder ? kFolderTileIcon : TileIconOf(spec.text);
    if (tile->GetAttribute("foreimage") != icon) tile->SetAttribute("foreimage", icon);
    tiles_.push_back(tile.get());
    into.Add(std::move(tile));
}

// Called right after PlaceTile for the same k, so that marks_[k] belongs to tiles_[k].
void BrowseWnd::PlaceCheckMark(ui::Container& into, int k) {
    std::unique_ptr<ui::Label> mark;
    int was = -1;
    if (!spareMarks_.empty()) {
        mark = std::move(spareMarks_.back().control);
        was = spareMarks_.back().position;
        spareMarks_.pop_back();
    } else {
        mark = std::make_unique<ui::Label>();
        mark->SetAttribute("float", "true");
        SetAll(*mark, {{"bkimage", "file/4.png"}, {"mouse", "false"}});
    }
    if (was != k) mark->SetAttribute("pos", PosText(CheckMarkBox(k, grid_)));
    // A reused mark may still be showing from the last listing.
    mark->SetVisible(false);
    marks_.push_back(mark.get());
    into.Add(std::move(mark));
}

// The default source is the file system; overrides supply other listings in the same form.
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
    std::vector<TileSpec> specs;
    std::vector<bool> chosen;
    specs.reserve(entries.size());
    chosen.reserve(entries.size());
    for (const FileItem& entry : entries) {
        // Having a Source is what makes an entry a file. Folders are never marked as chosen, even
        // if a record should match.
        const bool file = !entry.Source.empty();
        specs.push_back({entry.Name, TileDataOf(entry), !file});
        chosen.push_back(file && IsChosen(entry));
    }
    FillTiles(specs, true, chosen);
    // Moved last, as the loop above refers to the entries. Unlike ShowTiles, this leaves listing_
    // in step with the tiles.
    listing_ = std::move(entries);
}

// The tile may be reused by ListFolder for an entry of the new listing, with other text and data,
// so everything taken from it is read before that call.
void BrowseWnd::OpenFolder(ui::Control& tile) {
    const std::string text = tile.GetText() + " > ";
    const std::string folder = FolderOfData(tile.GetUserData());
    auto button = std::make_unique<ui::Button>();
    ui::Button* placed = button.get();
    SetAll(*placed, {{"font", "3"}, {"textcolor", kTextColour}, {"hottextcolor", "#FF0063B0"}});
    placed->SetText(text);
    placed->SetName(kPathButton.name);
    placed->SetUserData(tile.GetUserData());
    path_->Add(std::move(button));
    const int width = placed->MeasureText(text);
    placed->SetMinWidth(width);
    placed->SetMinHeight(14);
    placed->SetAttribute("float", "true");
    // Push stores the folder and returns the box that follows the earlier buttons, which depends
    // on the width just measured.
    placed->SetAttribute("pos", PosText(trail_.Push(text, folder, width)));
    pathButtons_.push_back(placed);
    return_->SetEnabled(true);
    ListFolder(folder);
}

// Lists the pressed button's folder and drops the buttons after it. A control that is not a path
// button changes nothing.
void BrowseWnd::OpenPathButton(ui::Control& button) {
    for (std::size_t i = 0; i < pathButtons_.size(); ++i) {
        if (pathButtons_[i] != &button) continue;
        DropPathButtonsAfter(static_cast<int>(i));
        ListFolder(trail_.back().folder);
        return;
    }
}

void BrowseWnd::GoUp() {
    const int n = static_cast<int>(pathButtons_.size());
    if (n == 0) {
        return_->SetEnabled(false);
    } else if (n == 1) {
        DropPathButtonsAfter(-1);
        return_->SetEnabled(false);
        ShowRoot();
    } else {
        // With n = 3 this keeps buttons 0 and 1, so the last trail entry is the parent of the
        // folder just left.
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
    // The desktop is always offered ahead of the drives, so the view is not empty even without
    // any.
    std::vector<TileSpec> tiles{{"桌面", desktop, true}};
    for (const FileItem& drive : drives) tiles.push_back({drive.Name, drive.Path, true});
    ShowTiles(tiles, checkMarks);
}

void BrowseWnd::ShowRemovableDrives(bool checkMarks) {
    std::vector<FileItem> drives;
    Public::GetDiskInfo("U盘", &drives);
    // Stands for "no drive present"; the other prompt is for empty folders and is hidden.
    prompt1_->SetVisible(drives.empty());
    prompt_->SetVisible(false);
    std::vector<TileSpec> tiles;
    for (const FileItem& drive : drives) tiles.push_back({drive.Name, drive.Path, true});
    ShowTiles(tiles, checkMarks);
}

// Looks just among file tiles of the current naming. The pointer is good until the next listing,
// which may give the same control to another entry.
ui::Option* BrowseWnd::TileOfData(const std::string& data) const {
    for (ui::Option* tile : tiles_)
        if (tile->GetName() == TileName(false) && tile->GetUserData() == data) return tile;
    return nullptr;
}

bool BrowseWnd::LooksChosen(const ui::Control& tile) {
    return tile.GetAttribute("bkimage") == kChosenTileImage;
}

// Turns the tile into its index, which also finds its mark. A tile not in the grid is ignored.
void BrowseWnd::ShowChosen(ui::Option& tile, bool chosen) {
    for (std::size_t k = 0; k < tiles_.size(); ++k)
        if (tiles_[k] == &tile) ShowChosenAt(k, chosen);
}

// Background, border, selected state and check mark change together here, so that LooksChosen can
// go by the background alone.
void BrowseWnd::ShowChosenAt(std::size_t k, bool chosen) {
    ui::Option& tile = *tiles_[k];
    // A listing shows most tiles unchosen: a tile that looks so already is
    // left alone.
    if (!chosen && !tile.IsSelected() && !LooksChosen(tile)) {
        if (k < marks_.size()) marks_[k]->SetVisible(false);
        return;
    }
    tile.SetBkImage(chosen ? kChosenTileImage : "");
    tile.SetAttribute("bordersize", chosen ? "1" : "0");
    tile.Selected(chosen, false);
    // marks_ is empty for a grid without check marks, hence the bound.
    if (k < marks_.size()) marks_[k]->SetVisible(chosen);
}

// Changes the look of file tiles alone; the record of what is chosen is not touched here.
void BrowseWnd::ShowAllUnchosen() {
    for (std::size_t k = 0; k < tiles_.size(); ++k)
        if (tiles_[k]->GetName() == TileName(false)) ShowChosenAt(k, false);
}

}  // namespace deskpanel
