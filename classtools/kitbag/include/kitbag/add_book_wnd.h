#pragma once
// The textbook chooser "AddBookWnd": the catalogue's books of one study level
// as tiles, nine to a page, with a pager; a tick chooses a book (four at
// most), a click on a tile's picture or name opens the book's site, and
// "SaveBtn" hands the chosen books to the caller in catalogue order.

#include <array>
#include <string>
#include <vector>

#include "kitbag/add_book_logic.h"
#include "kitbag/book_list_ui.h"
#include "platform/ui/ui.h"

namespace kitbag {

class CAddBookWnd : public crest::ui::SkinnedWindow {
  public:
    // The books of `study_level` in the catalogue file `catalogue`; the
    // chosen ones are appended to `result` (none: they are freed).
    CAddBookWnd(const std::string& study_level, std::vector<BookRecord*>* result,
                const std::string& catalogue);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    void InitWindow() override;
    bool OnKeyDown(int qt_key) override;

    const AddBookLogic& logic() const { return logic_; }
    BookListUI* BookList() const { return list_; }

  private:
    void OnSave();
    void OnClose() { Close(1); }
    // A click on a tile: its picture or name, or its tick.
    void OnTileClick(crest::ui::NotifyMsg& msg);
    void OnSite(crest::ui::NotifyMsg& msg);
    void OnTick(crest::ui::NotifyMsg& msg);
    void OnUp() { Apply(logic_.OnUp()); }
    void OnNext() { Apply(logic_.OnNext()); }
    void OnGo() { Apply(logic_.OnGo(entry_->GetText())); }
    void Apply(const AddBookChanges& changes);
    void ApplyPager();
    void ShowTiles();
    void AddBookTile(const BookTile& tile);
    // The tick mark and frame of the tile at `position` on the page.
    void MarkTile(int position, bool selected);

    std::vector<BookRecord*>* result_;
    AddBookLogic logic_;
    BookListUI* list_ = nullptr;
    crest::ui::Option* page1_ = nullptr;
    crest::ui::Option* page2_ = nullptr;
    crest::ui::Option* page3_ = nullptr;
    crest::ui::Option* page4_ = nullptr;
    std::array<crest::ui::Option*, kPageButtons> pages_{};  // the four above, in order
    crest::ui::Button* up_ = nullptr;
    crest::ui::Button* next_ = nullptr;
    crest::ui::Edit* entry_ = nullptr;
    crest::ui::Label* count_ = nullptr;
    crest::ui::Button* save_ = nullptr;
};

}  // namespace kitbag
