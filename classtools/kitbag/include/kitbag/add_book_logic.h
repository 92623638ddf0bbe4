#pragma once
// The textbook chooser without its window: the catalogue's books, nine to a
// page, a pager of four page buttons in groups of four pages, and the ticks
// (at most four books). Each event returns what the window must change; the
// pager and the page's tiles are read from here after it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kitbag/book_record.h"

namespace kitbag {

inline constexpr int kBooksPerPage = 9;
inline constexpr int kPageButtons = 4;
inline constexpr int kMaxChosenBooks = 4;

struct PageButton {
    bool visible = false;
    std::string text;
};

struct PagerState {
    std::array<PageButton, kPageButtons> buttons{
        {{false, "1"}, {false, "2"}, {false, "3"}, {false, "4"}}};
    int selected = 0;  // the button shown selected, 0..3
    bool up_visible = false;
    bool up_enabled = true;
    bool next_visible = false;
    bool next_enabled = true;
    bool save_enabled = true;
    std::string page_count;  // the page-count label
};

// One tile of the page shown.
struct BookTile {
    int number = 0;
    std::string name;
    std::string website;
    bool selected = false;
    std::string picture;  // "image/addbook/web<number % 3>.png"
};

struct AddBookChanges {
    bool page_shown = false;               // the tiles are those of PageTiles() now
    std::optional<int> tile;               // position on the page of the tile whose tick changed
    bool refused = false;                  // a fifth tick: the prompt, and the tile stays unticked
    std::optional<std::string> open_site;  // the site to show in the browser
};

class AddBookLogic {
  public:
    explicit AddBookLogic(std::vector<std::unique_ptr<BookRecord>> books);

    // The window's start: page 1, the page count in label and entry.
    AddBookChanges Init();
    // A page button ("1btn" .. "4btn", index 0 .. 3).
    AddBookChanges OnPageButton(int index);
    AddBookChanges OnNext();
    AddBookChanges OnUp();
    // "gobtn" with the page entry's text.
    AddBookChanges OnGo(const std::string& entry);
    // The tick of book `number` turning to `selected`.
    AddBookChanges OnTick(int number, bool selected);
    // A click on a tile's picture or name: only web addresses are opened.
    AddBookChanges OnOpenSite(const std::string& website);
    // The chosen books in catalogue order, taken out of the chooser.
    std::vector<std::unique_ptr<BookRecord>> TakeChosen();

    const PagerState& pager() const { return pager_; }
    std::vector<BookTile> PageTiles() const;
    std::string page_entry() const { return page_entry_; }
    int book_count() const { return static_cast<int>(books_.size()); }
    int page_count() const { return page_count_; }
    int current_page() const { return current_page_; }
    int page_group() const { return page_group_; }
    int chosen_count() const;

  private:
    // UpdatePageButtons: the buttons of the group and the page's tiles.
    AddBookChanges ShowPage(int page);
    // The buttons for the group's pages from `first`, hidden past the last page.
    void LabelButtons(int first, bool hide_missing);
    BookRecord* Book(int number) const;

    std::vector<std::unique_ptr<BookRecord>> books_;
    PagerState pager_;
    std::string page_entry_;
    int page_count_ = 0;
    int page_group_ = 1;
    int current_page_ = 1;
};

}  // namespace kitbag
