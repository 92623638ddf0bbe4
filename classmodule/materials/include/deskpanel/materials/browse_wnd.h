#pragma once
// BrowseWnd: what every material picker that walks folders shares: the
// tile grid in "client" (inside the scrolling "hor1") with a check mark per
// tile, the path bar "path" with the window's root button(s) and one button
// per folder opened, "return", the notices "prompt" ("暂时没有资料~") and
// "prompt1" ("未发现U盘~"), and folder listings through
// Public::TraverseDirectory. The windows built on it say what their root
// view shows, what choosing a file does and how their clicks are ordered.

#include <memory>
#include <string>
#include <vector>

#include "deskpanel/materials/browse_logic.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class BrowseWnd : public crest::ui::SkinnedWindow {
  public:
    explicit BrowseWnd(GridShape grid) : grid_(grid) {}

    // The rows every table of a window built on this one includes: the
    // shared controls and the one click handler (OnNamedClick).
    static const crest::ui::BindingTable& BaseTable();

    // What the tests look at.
    const std::vector<crest::ui::Option*>& tiles() const { return tiles_; }
    const std::vector<crest::ui::Label*>& checkMarks() const { return marks_; }
    const std::vector<FileItem>& listing() const { return listing_; }
    const std::string& currentFolder() const { return folder_; }
    // The folder buttons of the path bar, in bar order (root buttons apart).
    const std::vector<crest::ui::Button*>& pathButtons() const { return pathButtons_; }
    int pathX() const { return trail_.x(); }
    crest::ui::Container* client() const { return client_; }

  protected:
    struct TileSpec {
        std::string text;      // text and tooltip
        std::string userData;  // the folder or file path
        bool folder = true;
    };

    // The click of a control by its name; every click comes here.
    virtual void OnNamedClick(const std::string& name, crest::ui::Control& sender) = 0;
    // Whether a listed file shows as chosen.
    virtual bool IsChosen(const FileItem& entry) const = 0;
    // The entries of a folder (Public::TraverseDirectory unless the window
    // lists another way).
    virtual std::vector<FileItem> ListEntries(const std::string& folder);
    // A tile's user data for its entry, and the folder a folder tile's user
    // data opens: the entry's path by default.
    virtual std::string TileDataOf(const FileItem& entry) const { return entry.Path; }
    virtual std::string FolderOfData(const std::string& data) const { return data; }
    // A file tile's icon.
    virtual std::string TileIconOf(const std::string& name) const { return TileIcon(name); }
    // The name of a folder or file tile (it selects the tile's click handler).
    virtual std::string TileName(bool folder) const { return folder ? "folder" : "file"; }
    // The root view of the window (its tab's, when it has tabs).
    virtual void ShowRoot() = 0;

    // A root button at x 0 ("本地电脑 > ", name "localcomputer"); its width.
    int AddRootButton(const std::string& text, const std::string& name, bool visible);
    // Empties the trail; the next folder button stands at rootWidth.
    void ClearPath(int rootWidth);
    // Shows these tiles from grid position 0 (with a check mark each when
    // asked), the listing emptied.
    void ShowTiles(const std::vector<TileSpec>& specs, bool checkMarks);
    // The root views: the desktop and the fixed drives, or the removable
    // drives with "prompt1" when there is none.
    void ShowFixedDrives(bool checkMarks);
    void ShowRemovableDrives(bool checkMarks);
    // Lists `folder` as the current folder.
    void ListFolder(const std::string& folder);
    // A folder tile was clicked: its button on the bar, then its listing.
    void OpenFolder(crest::ui::Control& tile);
    // A folder button of the bar was clicked.
    void OpenPathButton(crest::ui::Control& button);
    // "return": one folder up; at the first level, the root view.
    void GoUp();
    // The root button: the whole trail dropped, then the root view.
    void GoRoot();
    // The file tile with this user data, or nullptr.
    crest::ui::Option* TileOfData(const std::string& data) const;
    void ShowChosen(crest::ui::Option& tile, bool chosen);
    static bool LooksChosen(const crest::ui::Control& tile);
    void ShowAllUnchosen();

    crest::ui::Control* prompt_ = nullptr;
    crest::ui::Control* prompt1_ = nullptr;
    crest::ui::Button* return_ = nullptr;

  private:
    void OnAnyClick(crest::ui::NotifyMsg& msg);
    // Shows these tiles from grid position 0, `chosen` saying which look
    // chosen, reusing the tiles shown before.
    void FillTiles(const std::vector<TileSpec>& specs, bool checkMarks,
                   const std::vector<bool>& chosen);
    // Tile k (and its check mark) into the grid, a spare one when there is one.
    void PlaceTile(crest::ui::Container& into, int k, const TileSpec& spec);
    void PlaceCheckMark(crest::ui::Container& into, int k);
    void ShowChosenAt(std::size_t k, bool chosen);
    void DropPathButtonsAfter(int i);

    GridShape grid_;
    PathTrail trail_;
    std::vector<crest::ui::Button*> pathButtons_;
    std::vector<crest::ui::Option*> tiles_;
    std::vector<crest::ui::Label*> marks_;
    std::vector<FileItem> listing_;
    std::string folder_;
    // The tile grid is this window's own (not the skin's "client").
    bool ownTiles_ = false;
    // Tiles and check marks of earlier listings that the grid does not show.
    template <class T>
    struct Spare {
        std::unique_ptr<T> control;
        int position;  // in the grid it came from
    };
    std::vector<Spare<crest::ui::Option>> spareTiles_;
    std::vector<Spare<crest::ui::Label>> spareMarks_;

    crest::ui::Container* path_ = nullptr;
    crest::ui::Container* hor1_ = nullptr;
    crest::ui::Container* client_ = nullptr;
};

}  // namespace deskpanel
