/*
 * Pages a list of textbooks through a short row of page buttons and keeps track of which are
 * chosen, with no window code. Init comes first; after it, each user action returns an
 * AddBookChanges that tells the caller what to redraw, open or refuse, while pager_ holds the
 * state of the buttons. Page moves end in ShowPage, which sets current_page_, and PageTiles then
 * builds its tiles from that page. TakeChosen hands the chosen records over and belongs at the
 * end.
 */
#include "kitbag/add_book_logic.h"

#include <algorithm>
#include <charconv>

#include "kitbag/operation_log.h"
#include "platform/net/http_client.h"

namespace kitbag {

namespace {

// The number at the start of an entry (0 when it starts with none).
int LeadingNumber(const std::string& text) {
    // Leading spaces are not skipped and a number too big for int is an error, so "12x" gives 12
    // while " 5" gives 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

}  // namespace

AddBookLogic::AddBookLogic(std::vector<std::unique_ptr<BookRecord>> books)
    : books_(std::move(books)) {
    // Rounds up, so a partly filled last page still counts; an empty list gives 0 pages.
    page_count_ = (book_count() + kBooksPerPage - 1) / kBooksPerPage;
}

// Numbers start at 1 and must follow the list order: the lookup goes by position, while PageTiles
// filters by the stored number. The record stays owned by books_.
BookRecord* AddBookLogic::Book(int number) const {
    if (number < 1 || number > book_count()) return nullptr;
    return books_[static_cast<std::size_t>(number - 1)].get();
}

int AddBookLogic::chosen_count() const {
    return static_cast<int>(
        std::count_if(books_.begin(), books_.end(), [](const auto& b) { return b->selected; }));
}

AddBookChanges AddBookLogic::Init() {
    page_group_ = 1;
    current_page_ = 1;
    AddBookChanges changes = ShowPage(1);
    page_entry_ = std::to_string(page_count_);
    pager_.up_enabled = false;
    pager_.save_enabled = false;
    pager_.selected = 0;
    return changes;
}

AddBookChanges AddBookLogic::ShowPage(int page) {
    int shown = 0;
    // The loop below only turns buttons on. Hiding is left to LabelButtons, so a caller that
    // changes the group relabels before it comes here.
    if (page_group_ == 1) {
        shown = std::min(page_count_, kPageButtons);
    } else {
        shown = page_count_ % kPageButtons;
        if (shown == 0 && page_count_ != 0) shown = kPageButtons;
    }
    for (int i = 0; i < shown; ++i) pager_.buttons[static_cast<std::size_t>(i)].visible = true;
    if (page_count_ == 0) pager_.buttons[0].visible = true;
    if (page_count_ > kPageButtons) {
        pager_.next_visible = true;
        pager_.up_visible = true;
    }
    pager_.page_count = std::to_string(page_count_);
    current_page_ = page;
    AddBookChanges changes;
    changes.page_shown = true;
    return changes;
}

std::vector<BookTile> AddBookLogic::PageTiles() const {
    std::vector<BookTile> tiles;
    const int first = (current_page_ - 1) * kBooksPerPage;
    for (const auto& book : books_) {
        if (book->number <= first || book->number > first + kBooksPerPage) continue;
        tiles.push_back({book->number, book->name, book->website, book->selected,
                         "image/addbook/web" + std::to_string(book->number % 3) + ".png"});
    }
    return tiles;
}

void AddBookLogic::LabelButtons(int first, bool hide_missing) {
    for (int i = 0; i < kPageButtons; ++i) {
        PageButton& button = pager_.buttons[static_cast<std::size_t>(i)];
        const int page = first + i;
        button.text = std::to_string(page);
        button.visible = !hide_missing || page <= page_count_;
    }
}

AddBookChanges AddBookLogic::OnPageButton(int index) {
    if (index < 0 || index >= kPageButtons) return {};
    pager_.selected = index;
    const int page = LeadingNumber(pager_.buttons[static_cast<std::size_t>(index)].text);
    if (page == current_page_) return {};
    return ShowPage(page);
}

AddBookChanges AddBookLogic::OnNext() {
    if (kPageButtons * page_group_ >= page_count_) return {};
    // Worked out before page_group_ moves on: with four buttons, group 1 leads to page 5.
    const int first = kPageButtons * page_group_ + 1;
    LabelButtons(first, true);
    ++page_group_;
    pager_.selected = 0;
    if (kPageButtons * page_group_ >= page_count_) pager_.next_enabled = false;
    pager_.up_enabled = true;
    return ShowPage(first);
}

AddBookChanges AddBookLogic::OnUp() {
    if (page_group_ == 1) return {};
    // First page of the previous group. The 7 fits a row of four buttons: from group 3, 12 - 7 =
    // 5. It must change together with kPageButtons, as must the 3 in OnGo. An earlier group is
    // always full, so nothing needs hiding.
    const int first = kPageButtons * page_group_ - 7;
    LabelButtons(first, false);
    --page_group_;
    if (page_group_ == 1) pager_.up_enabled = false;
    pager_.next_enabled = true;
    pager_.selected = 0;
    return ShowPage(first);
}

AddBookChanges AddBookLogic::OnGo(const std::string& entry) {
    const int page = LeadingNumber(entry);
    // Page 1 passes even when the list is empty.
    if (page != 1 && (page < 1 || page > page_count_)) return {};
    if (page == current_page_ && current_page_ != 1) return {};
    // With four buttons, page 6 gives group (6 + 3) / 4 = 2, labels from 8 - 3 = 5 and button
    // index 1. Page 8 has remainder 0 and so takes the last button, index 3.
    page_group_ = (page + kPageButtons - 1) / kPageButtons;
    LabelButtons(kPageButtons * page_group_ - 3, true);
    const int remainder = page % kPageButtons;
    pager_.selected = (remainder == 0 ? kPageButtons : remainder) - 1;
    pager_.next_enabled = kPageButtons * page_group_ < page_count_;
    pager_.up_enabled = page_group_ > 1;
    return ShowPage(page);
}

AddBookChanges AddBookLogic::OnTick(int number, bool selected) {
    BookRecord* book = Book(number);
    if (book == nullptr) return {};
    AddBookChanges changes;
    // Only a new choice can meet the limit; unticking, or ticking a book that is already chosen,
    // passes.
    if (selected && !book->selected && chosen_count() >= kMaxChosenBooks) {
        changes.refused = true;
        return changes;
    }
    book->selected = selected;
    // Zero-based place on the page now shown. A book on another page still changes state but
    // reports no tile.
    const int position = number - 1 - (current_page_ - 1) * kBooksPerPage;
    if (position >= 0 && position < kBooksPerPage) changes.tile = position;
    pager_.save_enabled = chosen_count() > 0;
    return changes;
}

AddBookChanges AddBookLogic::OnOpenSite(const std::string& website) {
    AddBookChanges changes;
    const std::string scheme = crest::net::UrlScheme(website);
    if (scheme == "http" || scheme == "https") {
        changes.open_site = website;
    } else {
        WriteOperationLog("教材网址不是网页地址，不打开：%s", website.c_str());
    }
    return changes;
}

std::vector<std::unique_ptr<BookRecord>> AddBookLogic::TakeChosen() {
    std::vector<std::unique_ptr<BookRecord>> chosen;
    for (auto& book : books_)
        if (book->selected) chosen.push_back(std::move(book));
    // Moved-out slots are null, and chosen_count and PageTiles dereference each slot. Once they
    // are gone, positions no longer match book numbers, so Book can't be relied on.
    std::erase(books_, nullptr);
    return chosen;
}

}  // namespace kitbag
