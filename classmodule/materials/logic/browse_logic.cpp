/*
 * Computes the places and icon texts for a grid of file tiles and a list of chosen rows, and keeps
 * the records behind them. The geometry functions are pure: an index and a grid shape or pitch go
 * in, a rectangle comes out. The path trail holds a running x, so each button's place depends on
 * the pushes and pops before it. Picked records live twice, in the picker's own rows and in a host
 * list that may be null; the host list is changed only under its lock.
 */
#include "deskpanel/materials/browse_logic.h"

#include <algorithm>

#include "common/records/file_list_guard.h"
#include "deskpanel/materials/file_types.h"

namespace deskpanel {
namespace {

// Tile and row pictures, in MaterialFileType's order.
constexpr const char* kTilePictures[] = {"file/5.png",  "file/30.png", "file/6.png",
                                         "file/7.png",  "file/8.png",  "file/9.png",
                                         "file/10.png", "file/11.png", "file/12.png"};
constexpr const char* kRowPictures[] = {"file/16.png", "file/31.png", "file/17.png",
                                        "file/18.png", "file/19.png", "file/20.png",
                                        "file/21.png", "file/22.png", "file/23.png"};

// The file type's enum value indexes the picture table directly, so a new type needs an entry at
// the same position in both tables, or the read runs past the end. A name without a known type
// gives an empty text.
std::string Icon(const char* const* pictures, std::string_view fileName, const char* dest) {
    const auto type = MaterialFileTypeOf(fileName);
    if (!type) return {};
    return "file='" + std::string(pictures[static_cast<int>(*type)]) + "' dest='" + dest + "'";
}

crest::win::Rect FromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

}  // namespace

// Writes edges, not a size: {25, 25, 85, 100} becomes "25,25,110,125".
std::string PosText(const crest::win::Rect& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.x + b.width) +
           "," + std::to_string(b.y + b.height);
}

// Tiles are 85 wide and 100 high. With 4 columns and margin 25, tile 5 is column 1 of row 1, so it
// spans x 135 to 220.
crest::win::Rect TileBox(int k, GridShape g) {
    const int c = k % g.columns, r = k / g.columns;
    return FromEdges(g.margin + c * (g.margin + 85), 25 + kTileRowPitch * r,
                     (g.margin + 85) * (c + 1), 125 + kTileRowPitch * r);
}

// A 26 x 26 box centred on the tile's top right corner, so it sticks out 13 above and to the
// right.
crest::win::Rect CheckMarkBox(int k, GridShape g) {
    const crest::win::Rect tile = TileBox(k, g);
    const int r = k / g.columns;
    return FromEdges(tile.x + 72, 12 + kTileRowPitch * r, tile.x + tile.width + 13,
                     38 + kTileRowPitch * r);
}

// Rounds up to whole rows: 5 tiles in 4 columns give 8 / 4 = 2 rows, and 0 tiles give 0.
int GridMinHeight(int tiles, GridShape g) {
    return (tiles + g.columns - 1) / g.columns * kTileRowPitch;
}

// Rows count from 1: with pitch 48, row 2 spans y 48 to 96.
crest::win::Rect ChosenRowBox(int n, int pitch) {
    return FromEdges(0, (n - 1) * pitch, kChosenRowWidth, n * pitch);
}

std::string ChosenRowNumber(int n) { return std::to_string(n) + "、"; }

crest::win::Rect PathButtonBox(int x, int width) { return FromEdges(x, 10, x + width, 30); }

std::string TileIcon(std::string_view fileName) {
    return Icon(kTilePictures, fileName, "20,10,65,60");
}

std::string RowIcon(std::string_view fileName) {
    return Icon(kRowPictures, fileName, "50,9,65,26");
}

std::string TileIconAt(std::string_view fileName, const char* dest) {
    return Icon(kTilePictures, fileName, dest);
}

std::string RowIconAt(std::string_view fileName, const char* dest) {
    return Icon(kRowPictures, fileName, dest);
}

PageConversion PageConversionOf(std::string_view path) {
    // A dot in a folder name does no harm: "v1.doc\notes" yields ".doc\notes", which matches no
    // extension.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return PageConversion::kNone;
    const std::string ext = LowerAscii(path.substr(dot));
    if (ext == ".txt") return PageConversion::kText;
    if (ext == ".doc" || ext == ".docx" || ext == ".wps") return PageConversion::kWord;
    if (ext == ".xls" || ext == ".xlsx") return PageConversion::kSheet;
    return PageConversion::kNone;
}

void PathTrail::Reset(int rootWidth) {
    steps_.clear();
    x_ = rootWidth;
}

crest::win::Rect PathTrail::Push(std::string text, std::string folder, int width) {
    const crest::win::Rect box = PathButtonBox(x_, width);
    steps_.push_back({std::move(text), std::move(folder), width});
    x_ += width;
    return box;
}

// Keeps steps 0 to i, so -1 empties the trail; the result counts the steps dropped.
int PathTrail::CutAfter(int i) {
    int removed = 0;
    while (size() > i + 1) {
        Pop();
        ++removed;
    }
    return removed;
}

void PathTrail::Pop() {
    if (steps_.empty()) return;
    // Giving the width back keeps x_ at the root width plus the widths of the remaining steps.
    x_ -= steps_.back().width;
    steps_.pop_back();
}

void PickedRecords::Add(const FileItem& item) {
    rows_.push_back(item);
    if (host_ == nullptr) return;
    const auto lock = crest::LockFileList(host_);
    host_->push_back(item);
}

void PickedRecords::TakeFromHost(const FileItem& item) {
    if (host_ == nullptr) return;
    const auto lock = crest::LockFileList(host_);
    // The last copy: a copy that another picker added later than ours is as
    // good as ours, and the list keeps as many copies as pickers hold rows.
    const auto it = std::find(host_->rbegin(), host_->rend(), item);
    // A reverse iterator's base() is one element further on, so stepping once first makes erase
    // hit the match itself.
    if (it != host_->rend()) host_->erase(std::next(it).base());
}

bool PickedRecords::RemoveRow(int k) {
    if (k < 0 || k >= size()) return false;
    // Copied before the erase, since a reference into rows_ would no longer name this record
    // afterwards.
    const FileItem item = rows_[static_cast<std::size_t>(k)];
    rows_.erase(rows_.begin() + k);
    TakeFromHost(item);
    return true;
}

void PickedRecords::Clear() {
    for (const FileItem& item : rows_) TakeFromHost(item);
    rows_.clear();
}

// Exact comparison; among duplicates the lowest row wins.
std::optional<int> PickedRecords::RowOfPath(std::string_view path) const {
    for (int i = 0; i < size(); ++i)
        if (rows_[static_cast<std::size_t>(i)].Path == path) return i;
    return std::nullopt;
}

std::optional<int> PickedRecords::RowOfId(std::string_view id) const {
    for (int i = 0; i < size(); ++i)
        if (rows_[static_cast<std::size_t>(i)].ID == id) return i;
    return std::nullopt;
}

}  // namespace deskpanel
