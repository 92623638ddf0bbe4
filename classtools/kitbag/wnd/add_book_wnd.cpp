#include "kitbag/add_book_wnd.h"

#include <Qt>

#include "common/titles/window_titles.h"
#include "kitbag/book_catalogue.h"
#include "kitbag/operation_log.h"
#include "kitbag/prompt_box.h"
#include "kitbag/skin_setup.h"
#include "platform/proc/shell_open.h"
#include "platform/ui/skin_builder.h"
#include "skin/AddBookWnd.h"
#include "skin/BookListUI.h"

namespace kitbag {

namespace ui = crest::ui;
namespace skin = crest::skin::AddBookWnd;
namespace tile_skin = crest::skin::BookListUI;

namespace {

// Books of every study level come from the subject "其他" of the catalogue.
constexpr const char* kSubjectFilter = "其他";
constexpr const char* kTileSkin = "BookListUI.xml";
constexpr const char* kChosenFrame = "#FF29A9FE";
constexpr const char* kPlainFrame = "#FFE8E8E8";

std::unique_ptr<ui::Control> MakeControl(const std::string& class_name) {
    if (class_name == "Videolist") return std::make_unique<BookListUI>();
    return nullptr;
}

// The book list: the window's own tile layout, which its factory makes.
constexpr ui::ControlName<BookListUI> kBookList{skin::Videolist.name};

// A tile's control, or nullptr (a template without it skips its step).
template <class C>
C* TilePart(ui::Control& tile, ui::ControlName<C> part) {
    return dynamic_cast<C*>(tile.FindControl(part.name));
}

}  // namespace

const ui::BindingTable& CAddBookWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CAddBookWnd>(crest::titles::kAddBook, {"AddBookWnd.xml"})
            .Controls(&MakeControl)
            .Bind(&CAddBookWnd::list_, kBookList)
            .Bind(&CAddBookWnd::up_, skin::upbtn)
            .Bind(&CAddBookWnd::next_, skin::nextbtn)
            .Bind(&CAddBookWnd::entry_, skin::PagNum)
            .Bind(&CAddBookWnd::count_, skin::PagNumShow)
            .Bind(&CAddBookWnd::save_, skin::SaveBtn)
            .Bind(&CAddBookWnd::page1_, skin::_1btn)
            .Bind(&CAddBookWnd::page2_, skin::_2btn)
            .Bind(&CAddBookWnd::page3_, skin::_3btn)
            .Bind(&CAddBookWnd::page4_, skin::_4btn)
            .OnClick(skin::SaveBtn, &CAddBookWnd::OnSave)
            .OnClick(skin::closebtn, &CAddBookWnd::OnClose)
            .OnClick(skin::upbtn, &CAddBookWnd::OnUp)
            .OnClick(skin::nextbtn, &CAddBookWnd::OnNext)
            .OnClick(skin::gobtn, &CAddBookWnd::OnGo)
            .OnClick(skin::_1btn, [](CAddBookWnd& w) { w.Apply(w.logic_.OnPageButton(0)); })
            .OnClick(skin::_2btn, [](CAddBookWnd& w) { w.Apply(w.logic_.OnPageButton(1)); })
            .OnClick(skin::_3btn, [](CAddBookWnd& w) { w.Apply(w.logic_.OnPageButton(2)); })
            .OnClick(skin::_4btn, [](CAddBookWnd& w) { w.Apply(w.logic_.OnPageButton(3)); })
            // The tiles' controls come from the tile template, one set per tile.
            .OnClickWithin(kBookList, &CAddBookWnd::OnTileClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CAddBookWnd);

CAddBookWnd::CAddBookWnd(const std::string& study_level, std::vector<BookRecord*>* result,
                         const std::string& catalogue)
    : result_(result), logic_(ReadCatalogue(catalogue, kSubjectFilter, study_level)) {}

std::string CAddBookWnd::GetSkinFolder() { return SkinFolder(); }

void CAddBookWnd::InitWindow() {
    pages_ = {page1_, page2_, page3_, page4_};
    Apply(logic_.Init());
    entry_->SetText(logic_.page_entry());
}

bool CAddBookWnd::OnKeyDown(int qt_key) {
    // Enter, Escape and Space neither save nor close the chooser.
    return qt_key == Qt::Key_Return || qt_key == Qt::Key_Enter || qt_key == Qt::Key_Escape ||
           qt_key == Qt::Key_Space;
}

void CAddBookWnd::OnSave() {
    std::vector<std::unique_ptr<BookRecord>> chosen = logic_.TakeChosen();
    if (result_ != nullptr)
        for (auto& book : chosen) result_->push_back(book.release());
    Close(1);
}

void CAddBookWnd::OnTileClick(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    // Each tile's parts carry the template's names.
    const std::string& part = msg.sender->GetName();
    if (part == tile_skin::bookimage.name || part == tile_skin::bookname.name)
        OnSite(msg);
    else if (part == tile_skin::Changebtn.name)
        OnTick(msg);
}

void CAddBookWnd::OnSite(ui::NotifyMsg& msg) {
    const AddBookChanges changes = logic_.OnOpenSite(msg.sender->GetUserData());
    if (!changes.open_site) return;
    std::string error;
    if (!crest::proc::ShellOpen(*changes.open_site, &error))
        WriteOperationLog("打开教材网址失败：%s（%s）", changes.open_site->c_str(), error.c_str());
}

void CAddBookWnd::OnTick(ui::NotifyMsg& msg) {
    auto* tick = dynamic_cast<ui::Option*>(msg.sender);
    if (tick == nullptr) return;
    // The click comes before the option turns, so it turns to the opposite.
    const AddBookChanges changes =
        logic_.OnTick(static_cast<int>(tick->GetTag()), !tick->IsSelected());
    if (changes.refused) {
        ShowPromptBox(GetHWND(), 1, "最多只能选择四本教材！", "知道了", "知道了", 3);
        // Selected now, so the option's own turn that follows leaves it unticked.
        tick->Selected(true, false);
        return;
    }
    Apply(changes);
}

void CAddBookWnd::Apply(const AddBookChanges& changes) {
    ApplyPager();
    if (changes.page_shown) ShowTiles();
    if (changes.tile) {
        const auto tiles = logic_.PageTiles();
        const auto position = static_cast<std::size_t>(*changes.tile);
        if (position < tiles.size()) MarkTile(*changes.tile, tiles[position].selected);
    }
}

void CAddBookWnd::ApplyPager() {
    const PagerState& pager = logic_.pager();
    for (int i = 0; i < kPageButtons; ++i) {
        ui::Option* page = pages_[static_cast<std::size_t>(i)];
        const PageButton& button = pager.buttons[static_cast<std::size_t>(i)];
        page->SetVisible(button.visible);
        page->SetText(button.text);
    }
    pages_[static_cast<std::size_t>(pager.selected)]->Selected(true, false);
    up_->SetVisible(pager.up_visible);
    up_->SetEnabled(pager.up_enabled);
    next_->SetVisible(pager.next_visible);
    next_->SetEnabled(pager.next_enabled);
    save_->SetEnabled(pager.save_enabled);
    count_->SetText(pager.page_count);
}

void CAddBookWnd::ShowTiles() {
    list_->RemoveAll();
    list_->SetScrollPos(QPoint(0, 0));
    for (const BookTile& tile : logic_.PageTiles()) AddBookTile(tile);
}

void CAddBookWnd::AddBookTile(const BookTile& tile) {
    ui::SkinBuilder builder(Resources(), &MakeControl);
    std::string error;
    std::unique_ptr<ui::Control> item = builder.BuildFile(kTileSkin, nullptr, &error);
    if (!item) {
        WriteOperationLog("教材卡片模板无法读取：%s", error.c_str());
        return;
    }
    if (auto* frame = TilePart(*item, tile_skin::itemwnd))
        list_->SetAttribute("itemsize", std::to_string(frame->GetFixedWidth()) + "," +
                                            std::to_string(frame->GetFixedHeight()));
    for (const char* name : {tile_skin::bookimage.name, tile_skin::Changebtn.name,
                             tile_skin::bookname.name, tile_skin::deletebtn.name}) {
        if (ui::Control* part = item->FindControl(name)) {
            part->SetUserData(tile.website);
            part->SetTag(static_cast<std::uintptr_t>(tile.number));
        }
    }
    if (auto* image = TilePart(*item, tile_skin::bookimage))
        image->SetBkImage("file='" + tile.picture + "' dest='2,21,67,102'");
    if (auto* tick = TilePart(*item, tile_skin::Changebtn)) tick->Selected(tile.selected, false);
    if (auto* name = TilePart(*item, tile_skin::bookname)) {
        name->SetText(tile.name);
        name->SetToolTip(tile.name);
    }
    list_->Add(std::move(item));
    MarkTile(list_->GetCount() - 1, tile.selected);
}

void CAddBookWnd::MarkTile(int position, bool selected) {
    ui::Control* tile = list_->GetItemAt(position);
    if (tile == nullptr) return;
    if (auto* mark = TilePart(*tile, tile_skin::deletebtn)) mark->SetVisible(selected);
    if (auto* frame = TilePart(*tile, tile_skin::itemVertical))
        frame->SetAttribute("bordercolor", selected ? kChosenFrame : kPlainFrame);
}

}  // namespace kitbag
