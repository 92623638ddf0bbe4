#pragma once
// What the material pickers decide, without windows: the tile grid and the
// chosen list's geometry, the icons, the path bar's trail, how a preview
// makes its page, and which records of the host's list a picker put there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deskpanel/records.h"
#include "platform/win/types.h"

namespace deskpanel {

// The tile grid: columns and margin (5 and 25 in the pickers, 7 and 35 in
// the local material window). Tiles are 85 x 100 at a row pitch of 125.
struct GridShape {
    int columns = 5;
    int margin = 25;
};
inline constexpr GridShape kPickerGrid{5, 25};
inline constexpr GridShape kLocalMaterialGrid{7, 35};
inline constexpr int kTileRowPitch = 125;

// A skin's "pos" text: left, top, right and bottom.
std::string PosText(const crest::win::Rect& box);

// Tile k (from 0) and its 26 x 26 check mark at the tile's top right corner.
crest::win::Rect TileBox(int k, GridShape grid);
crest::win::Rect CheckMarkBox(int k, GridShape grid);
// The tile area's minimum height: whole grid rows of 125.
int GridMinHeight(int tiles, GridShape grid);

// The chosen list: row n (from 1) of `pitch` pixels (35, 48 for the
// teaching plans), 290 wide, and its number text "n、".
inline constexpr int kChosenRowPitch = 35;
inline constexpr int kChosenRowWidth = 290;
crest::win::Rect ChosenRowBox(int n, int pitch = kChosenRowPitch);
std::string ChosenRowNumber(int n);

// A path button at bar position x of that width.
crest::win::Rect PathButtonBox(int x, int width);

// Icons: a file tile's and a chosen row's by extension ("" for other
// types), and the folder and drive tiles' one.
std::string TileIcon(std::string_view fileName);
std::string RowIcon(std::string_view fileName);
// The same pictures placed at another "dest" of the tile or row.
std::string TileIconAt(std::string_view fileName, const char* dest);
std::string RowIconAt(std::string_view fileName, const char* dest);
inline constexpr const char* kFolderTileIcon = "file='file/3.png' dest='20,15,65,55'";
// A chosen tile's background, and the hover image of every tile.
inline constexpr const char* kChosenTileImage = "file/24.png";

// How a preview makes the page it shows, by the source's extension.
enum class PageConversion { kNone, kText, kWord, kSheet };
PageConversion PageConversionOf(std::string_view path);

// The path bar after its root button: one button per folder opened, each
// with its text's width, laid out from the root button's end.
class PathTrail {
  public:
    struct Step {
        std::string text;    // "name > "
        std::string folder;  // the folder it opens
        int width = 0;
    };
    // Empties the trail; the next button stands at x = rootWidth.
    void Reset(int rootWidth);
    // Appends a step; its button's box.
    crest::win::Rect Push(std::string text, std::string folder, int width);
    // Drops the steps after step i; how many went.
    int CutAfter(int i);
    // Drops the last step (none: nothing).
    void Pop();
    int size() const { return static_cast<int>(steps_.size()); }
    bool empty() const { return steps_.empty(); }
    const Step& at(int i) const { return steps_[static_cast<std::size_t>(i)]; }
    const Step& back() const { return steps_.back(); }
    int x() const { return x_; }

  private:
    std::vector<Step> steps_;
    int x_ = 0;
};

// The records a picker put into the host's list (or, for a modal picker,
// the list itself), in the order of its chosen rows. The host's list is
// shared with other pickers and the main window: a record is taken out of it
// by its content, one copy of it, never by row number, so another picker's
// records stay whatever happened to the list meanwhile. Each change of the
// host's list holds the mutex its owner named for it (file_list_guard.h):
// the teacher program's server thread reads and reorders the same list.
class PickedRecords {
  public:
    explicit PickedRecords(std::vector<FileItem>* host = nullptr) : host_(host) {}

    void Add(const FileItem& item);
    // Removes row k (from 0) and its record in the host's list; false when
    // there is no row k.
    bool RemoveRow(int k);
    // Removes every row and its record.
    void Clear();
    // The first row whose record has this path; nullopt for none.
    std::optional<int> RowOfPath(std::string_view path) const;
    bool HasPath(std::string_view path) const { return RowOfPath(path).has_value(); }
    // The same by the record's ID.
    std::optional<int> RowOfId(std::string_view id) const;

    const std::vector<FileItem>& rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }

  private:
    void TakeFromHost(const FileItem& item);

    std::vector<FileItem>* host_;
    std::vector<FileItem> rows_;
};

}  // namespace deskpanel
