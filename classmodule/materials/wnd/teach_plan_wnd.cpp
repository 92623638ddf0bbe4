#include "deskpanel/materials/teach_plan_wnd.h"

#include "common/dialogs/prompt_window.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/host_window.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/select.h"
#include "skin/deskpanel/singlematerial1.h"
#include "skin/deskpanel/teachplan.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr const char* kLogFile = "TeachPlanWnd.cpp";
constexpr const char* kRowSkin = "singlematerial1.xml";
// Controls the browser makes in code: the tree's chapters and sections, the
// tiles by kind, the path's buttons.
constexpr ui::ControlName<ui::Option> kChapter{"chapter"};
constexpr ui::ControlName<ui::Option> kSection{"courseware"};
constexpr ui::ControlName<ui::Option> kFolderTile{"folder"};
constexpr ui::ControlName<ui::Option> kPackageTile{"package"};
constexpr ui::ControlName<ui::Option> kFileTile{"file"};
constexpr ui::ControlName<ui::Button> kFolderPath{"folderpath"};
constexpr ui::ControlName<ui::Button> kPackagePath{"packagepath"};
// The choosers' entries, made in code.
constexpr ui::ControlName<ui::Option> kSubjectEntry{"subject"};
constexpr ui::ControlName<ui::Option> kBookEntry{"book"};
constexpr const char* kTextColour = "#FF333333";
constexpr const char* kBlue = "#FF00A2FF";

void Log(const char* routine, const std::string& text) { WindowLog(kLogFile, routine, text); }

void SetAll(ui::Control& c, std::initializer_list<std::pair<const char*, std::string>> attrs) {
    for (const auto& [name, value] : attrs) c.SetAttribute(name, value);
}

template <class W>
W* Live(win::Hwnd hwnd) {
    return hwnd == 0 ? nullptr : ui::FromHandle<W>(hwnd);
}

}  // namespace

// --- the browser ----------------------------------------------------------------------

template <class F>
auto TeachPlanWnd::Updating(F handler) {
    return [handler](TeachPlanWnd& w) {
        std::invoke(handler, w);
        w.UpdateButtons();
    };
}

template <class F>
auto TeachPlanWnd::WithSender(F handler) {
    return [handler](TeachPlanWnd& w, ui::NotifyMsg& msg) {
        if (msg.sender == nullptr) return;
        std::invoke(handler, w, *msg.sender);
        if (w.GetHWND() != 0) w.UpdateButtons();  // a preview may have closed the window
    };
}

const ui::BindingTable& TeachPlanWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<TeachPlanWnd>(crest::titles::kTeachPlan, {"teachplan.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&TeachPlanWnd::subjectOption_, skin::teachplan::subject)
            .Bind(&TeachPlanWnd::bookOption_, skin::teachplan::book)
            .Bind(&TeachPlanWnd::hor2_, skin::teachplan::hor2)
            .Bind(&TeachPlanWnd::treeList_, skin::teachplan::coursewareslist)
            .Bind(&TeachPlanWnd::return_, skin::teachplan::return_)
            .Bind(&TeachPlanWnd::path_, skin::teachplan::path)
            .Bind(&TeachPlanWnd::hor1_, skin::teachplan::hor1)
            .Bind(&TeachPlanWnd::prompt_, skin::teachplan::prompt)
            .Bind(&TeachPlanWnd::client_, skin::teachplan::client)
            .Bind(&TeachPlanWnd::clear_, skin::teachplan::clear)
            .Bind(&TeachPlanWnd::filelist_, skin::teachplan::filelist)
            .Bind(&TeachPlanWnd::beginclass_, skin::teachplan::beginclass)
            .MadeAtRunTime(kChapter, kSection, kFolderTile, kPackageTile, kFileTile, kFolderPath,
                           kPackagePath, skin::singlematerial1::preview,
                           skin::singlematerial1::delete_)
            // A click ends the lesson, or changes what is shown and then the buttons.
            .OnClick(skin::teachplan::close, [](TeachPlanWnd& w) { w.OnBeginClass(true); })
            .OnClick(skin::teachplan::beginclass, [](TeachPlanWnd& w) { w.OnBeginClass(false); })
            .OnClick(skin::teachplan::subject, Updating(&TeachPlanWnd::OnSubjectOption))
            .OnClick(skin::teachplan::book,
                     [](TeachPlanWnd& w) {
                         if (!w.OnBookOption()) w.UpdateButtons();
                     })
            .OnClick(skin::teachplan::clear, Updating(&TeachPlanWnd::OnClear))
            .OnClick(skin::teachplan::return_, Updating(&TeachPlanWnd::OnReturn))
            .OnClick(kChapter, WithSender(&TeachPlanWnd::OnChapter))
            .OnClick(kSection, WithSender(&TeachPlanWnd::OnSection))
            .OnClick(skin::singlematerial1::preview, WithSender(&TeachPlanWnd::OnPreview))
            .OnClick(skin::singlematerial1::delete_, WithSender(&TeachPlanWnd::OnDelete))
            .OnClick(kFolderTile,
                     WithSender([](TeachPlanWnd& w, ui::Control& tile) { w.OnOpen(tile, false); }))
            .OnClick(kPackageTile,
                     WithSender([](TeachPlanWnd& w, ui::Control& tile) { w.OnOpen(tile, true); }))
            .OnClick(kFileTile, WithSender(&TeachPlanWnd::OnFile))
            .OnClick(kFolderPath, WithSender(&TeachPlanWnd::OnFolderPath))
            .OnClick(kPackagePath, WithSender(&TeachPlanWnd::OnPackagePath))
            .OnMessage(UM_CHANGE_SUBJECT, &TeachPlanWnd::OnChangeSubject)
            .OnMessage(UM_CHANGE_BOOK, &TeachPlanWnd::OnChangeBook);
    return table;
}
CREST_UI_REGISTER_WINDOW(TeachPlanWnd);

TeachPlanWnd::TeachPlanWnd(const LecternInterface& module, TeachPlanArgs args,
                           std::vector<FileItem>* hostList)
    : module_(module), args_(std::move(args)), picked_(hostList) {}

std::optional<std::string> TeachPlanWnd::FirstLoad() {
    TeachPlanLoad load;
    RunBehindWaitingWnd(GetHWND(), [&] { load = LoadTeachPlan(args_); });
    if (GetHWND() == 0) return std::nullopt;
    if (load.outcome != TeachPlanLoad::Outcome::kReady) {
        OnBeginClass(false);
        return std::string(load.outcome == TeachPlanLoad::Outcome::kNoPlatform ? kNoPlatformPrompt
                                                                               : kNoTextbookPrompt);
    }
    address_ = std::move(load.address);
    subjectIds_ = std::move(load.subjectIds);
    books_ = std::move(load.books);
    subject_ = load.selection.subject;
    book_ = load.selection.book;
    subjectOption_->SetText(SubjectName(args_.subjects, subjectIds_[subject_]));
    const TextbookInfo* book = SelectedBook();
    bookOption_->SetText(book->BookName);
    bookOption_->SetToolTip(book->BookName);
    chapters_ = std::move(load.chapters);
    ShowChapters(&load.listing);
    UpdateButtons();
    return std::nullopt;
}

const TextbookInfo* TeachPlanWnd::SelectedBook() const {
    if (!IndexWithin(subject_, books_.size())) return nullptr;
    const auto& books = books_[static_cast<std::size_t>(subject_)];
    return IndexWithin(book_, books.size()) ? &books[static_cast<std::size_t>(book_)] : nullptr;
}

void TeachPlanWnd::OnDestroy() {
    Log("OnClose", "收到关闭窗口消息！");
    // The choosers go with the browser that made them, so no later browser
    // finds one by its title.
    for (const win::Hwnd chooser : {subjectChooser_, bookChooser_})
        if (chooser != 0 && win::IsWindow(chooser)) win::DestroyWindow(chooser);
    subjectChooser_ = bookChooser_ = 0;
}

void TeachPlanWnd::UpdateButtons() {
    beginclass_->SetEnabled(!picked_.empty());
    clear_->SetEnabled(!picked_.empty());
    return_->SetEnabled(pathButtons_.size() >= 2);
}

void TeachPlanWnd::OnBeginClass(bool emptyList) {
    // "close" begins the lesson without this window's materials.
    if (emptyList) picked_.Clear();
    ShowWindow(false);
    Close(1);
    PostToHostMainWindow("T|BeginClass");
    Log("Notify", "关闭教学方案窗口！");
}

// --- the tree ---------------------------------------------------------------------------

void TeachPlanWnd::AddTreeRow(const std::string& name, const std::string& id, bool chapter,
                              bool hasSections) {
    auto row = std::make_unique<ui::HorizontalLayout>();
    row->SetFixedWidth(200);
    row->SetFixedHeight(kTreeRowHeight);
    auto option = std::make_unique<ui::Option>();
    SetAll(*option, {{"float", "true"},
                     {"pos", "0,5,200,20"},
                     {"font", "4"},
                     {"align", "left"},
                     {"endellipsis", "true"},
                     {"textcolor", kTextColour},
                     {"hottextcolor", kBlue},
                     {"textpadding", chapter ? "34,0,5,0" : "42,0,5,0"}});
    option->SetText(name);
    option->SetToolTip(name);
    option->SetUserData(id);
    option->SetName(chapter ? kChapter.name : kSection.name);
    if (hasSections) option->SetAttribute("foreimage", kExpanderOpen);
    treeOptions_.push_back(option.get());
    row->Add(std::move(option));
    treeRows_.push_back(row.get());
    treeList_->Add(std::move(row));
}

void TeachPlanWnd::UnselectAllRows() {
    for (std::size_t i = 0; i < treeOptions_.size(); ++i) {
        treeOptions_[i]->SetAttribute("textcolor", kTextColour);
        treeOptions_[i]->Selected(false, false);
        if (!tree_.rows()[i].chapter) treeOptions_[i]->SetAttribute("foreimage", "");
    }
}

void TeachPlanWnd::SelectRow(int row) {
    if (!IndexWithin(row, treeOptions_.size())) return;
    ui::Option* option = treeOptions_[static_cast<std::size_t>(row)];
    option->SetAttribute("textcolor", kBlue);
    option->Selected(true, false);
    if (!tree_.rows()[static_cast<std::size_t>(row)].chapter)
        option->SetAttribute("foreimage", kSectionSelectedImage);
}

void TeachPlanWnd::SetTreeHeight() {
    treeList_->SetMinHeight(tree_.Height());
    treeList_->SetAttribute("maxheight", std::to_string(tree_.Height()));
}

bool TeachPlanWnd::OnMouseMove(QPoint pt) {
    // The chapter clicked last shows unselected again once the pointer moves.
    if (IndexWithin(lastChapterRow_, treeOptions_.size()))
        treeOptions_[static_cast<std::size_t>(lastChapterRow_)]->Selected(false, false);
    overExpander_ = OverExpander(pt.x());
    return false;
}

void TeachPlanWnd::OnChapter(ui::Control& sender) {
    const std::optional<int> found = tree_.RowOfId(sender.GetUserData());
    if (!found) return;
    const int row = *found;
    lastChapterRow_ = row;
    const PlanTree::Row& chapter = tree_.rows()[static_cast<std::size_t>(row)];
    if (overExpander_) {
        if (!tree_.Toggle(row)) return;
        const bool folded = tree_.IsFolded(row);
        ui::Option* option = treeOptions_[static_cast<std::size_t>(row)];
        option->SetAttribute("foreimage", folded ? kExpanderShut : kExpanderOpen);
        option->SetAttribute("hotforeimage", folded ? kExpanderShutHot : kExpanderOpenHot);
        for (int k = row + 1; k <= row + chapter.sections; ++k)
            treeRows_[static_cast<std::size_t>(k)]->SetVisible(
                tree_.rows()[static_cast<std::size_t>(k)].visible);
        SetTreeHeight();
        return;
    }
    if (chapter.id == nodeId_) return;
    nodeId_ = chapterId_ = chapter.id;
    chapterName_ = chapter.name;
    sectionId_.clear();
    UnselectAllRows();
    AddPathButton(sender.GetText(), chapter.id, 0);
    SelectRow(row);
    ShowPlanList(chapter.id);
}

void TeachPlanWnd::OnSection(ui::Control& sender) {
    const std::string id = sender.GetUserData();
    if (id == nodeId_) return;
    const std::optional<int> row = tree_.RowOfId(id);
    const std::optional<int> chapterRow = tree_.ChapterOfSection(id);
    if (!row || !chapterRow) return;
    nodeId_ = sectionId_ = id;
    const PlanTree::Row& chapter = tree_.rows()[static_cast<std::size_t>(*chapterRow)];
    chapterId_ = chapter.id;
    chapterName_ = chapter.name;
    UnselectAllRows();
    AddPathButton(chapterName_, chapterId_, 0);
    AddPathButton(sender.GetText(), id, 1);
    SelectRow(*row);
    ShowPlanList(id);
}

// --- the path bar -----------------------------------------------------------------------

void TeachPlanWnd::AddPathButton(const std::string& name, const std::string& userData, int flag,
                                 const char* buttonName) {
    if (flag == 0) DropPathButtonsAfter(-1);
    const std::string text = name + " > ";
    auto button = std::make_unique<ui::Button>();
    ui::Button* placed = button.get();
    SetAll(*placed, {{"font", "3"}, {"textcolor", kTextColour}, {"hottextcolor", "#FF0063B0"}});
    placed->SetText(text);
    placed->SetName(buttonName);
    placed->SetUserData(userData);
    path_->Add(std::move(button));
    const int width = placed->MeasureText(text);
    placed->SetMinWidth(width);
    placed->SetMinHeight(14);
    placed->SetAttribute("float", "true");
    placed->SetAttribute("pos", PosText(trail_.Push(text, userData, width)));
    pathButtons_.push_back(placed);
    return_->SetEnabled(pathButtons_.size() >= 2);
}

void TeachPlanWnd::DropPathButtonsAfter(int i) {
    trail_.CutAfter(i);
    while (static_cast<int>(pathButtons_.size()) > i + 1) {
        path_->Remove(pathButtons_.back());
        pathButtons_.pop_back();
    }
}

std::string TeachPlanWnd::PathIdentifier(const std::string& userData) const {
    // A node's button holds the node's ID as it stands; a folder's or a
    // package's holds its item text.
    if (tree_.RowOfId(userData)) return userData;
    return ItemId(userData);
}

void TeachPlanWnd::OnOpen(ui::Control& tile, bool package) {
    const std::string data = tile.GetUserData();
    AddPathButton(tile.GetText(), data, 1, package ? kPackagePath.name : kFolderPath.name);
    openedId_ = ItemId(data);
    if (package)
        ShowPackageFiles(openedId_);
    else
        ShowPlanList(openedId_);
}

void TeachPlanWnd::OnFolderPath(ui::Control& sender) {
    for (std::size_t i = 0; i < pathButtons_.size(); ++i) {
        if (pathButtons_[i] != &sender) continue;
        const std::string data = sender.GetUserData();
        DropPathButtonsAfter(static_cast<int>(i));
        if (pathButtons_.size() == 1 && !tree_.empty()) {
            UnselectAllRows();
            if (const auto row = tree_.RowOfId(data)) SelectRow(*row);
            nodeId_ = chapterId_;
            return_->SetEnabled(false);
        }
        ShowPlanList(PathIdentifier(data));
        return;
    }
}

void TeachPlanWnd::OnPackagePath(ui::Control& sender) {
    for (std::size_t i = 0; i < pathButtons_.size(); ++i) {
        if (pathButtons_[i] != &sender) continue;
        const std::string data = sender.GetUserData();
        DropPathButtonsAfter(static_cast<int>(i));
        ShowPackageFiles(PathIdentifier(data));
        return;
    }
}

void TeachPlanWnd::OnReturn() {
    const int n = static_cast<int>(pathButtons_.size());
    if (n < 2) return;
    if (n == 2 && !tree_.empty()) {
        UnselectAllRows();
        if (const auto row = tree_.RowOfId(chapterId_)) SelectRow(*row);
        nodeId_ = chapterId_;
    }
    DropPathButtonsAfter(n - 2);
    ShowPlanList(PathIdentifier(pathButtons_.back()->GetUserData()));
}

// --- listings ---------------------------------------------------------------------------

void TeachPlanWnd::ShowPlanList(const std::string& nodeId) {
    hor1_->SetScrollPos({0, 0});
    std::vector<TeachPlanListItem> items;
    if (const TextbookInfo* book = SelectedBook())
        Public::SearchFloderOrTeachingPlanList(address_, args_.token, args_.teacherId, book->BookId,
                                               nodeId, items);
    ShowPlanListing(items);
}

void TeachPlanWnd::ShowPlanListing(const std::vector<TeachPlanListItem>& items) {
    const std::vector<std::string> listed = ListedExtensions();
    std::vector<TileSpec> specs;
    for (const TeachPlanListItem& item : items) {
        const std::string data = item.ID + "," + item.DownloadUrl;
        if (item.Type == kTeachPlanFolder)
            specs.push_back({item.Name, data, kFolderTile.name});
        else if (item.Type == kTeachPlanPackage)
            specs.push_back({item.Name, data, kPackageTile.name});
        else if (item.Type == 0 && IsListedFile(item.Name, listed))
            specs.push_back({item.Name, data, kFileTile.name});
    }
    prompt_->SetVisible(specs.empty());
    PlaceTiles(specs, static_cast<int>(specs.size()));
}

void TeachPlanWnd::ShowPackageFiles(const std::string& packageId) {
    std::vector<TeachPlanPackageFile> files;
    if (const TextbookInfo* book = SelectedBook())
        Public::GetTeachPlanPackageInfo(address_, args_.token, args_.teacherId, book->BookId,
                                        nodeId_, packageId, files);
    const std::vector<std::string> listed = ListedExtensions();
    std::vector<TileSpec> specs;
    for (const TeachPlanPackageFile& file : files)
        if (IsListedFile(file.FileName, listed))
            specs.push_back({file.FileName, file.FileID + "," + file.FileUrl, kFileTile.name});
    prompt_->SetVisible(files.empty());
    // The area is as high as every file of the package needs, shown or not.
    PlaceTiles(specs, static_cast<int>(files.size()));
}

void TeachPlanWnd::PlaceTiles(const std::vector<TileSpec>& specs, int minHeightTiles) {
    tiles_.clear();
    marks_.clear();
    // The tiles are made in a container away from the window, which then
    // lays itself out once as it takes them all.
    auto fresh = std::make_unique<ui::Container>();
    fresh->SetName(skin::teachplan::client.name);
    for (std::size_t k = 0; k < specs.size(); ++k) {
        const TileSpec& spec = specs[k];
        const int n = static_cast<int>(k);
        const bool file = spec.kind == kFileTile.name;
        auto tile = std::make_unique<ui::Option>();
        SetAll(*tile,
               {{"float", "true"},
                {"pos", PosText(TileBox(n, kTeachPlanGrid))},
                {"font", "3"},
                {"textcolor", kTextColour},
                {"textpadding", "5,60,5,0"},
                {"hotimage", "file/43.png"},
                {"bordercolor", "#FFDBDBDB"},
                {"endellipsis", "true"},
                {"foreimage", spec.kind == kFolderTile.name    ? std::string(kPlanFolderIcon)
                              : spec.kind == kPackageTile.name ? std::string(kPlanPackageIcon)
                                                               : PlanTileIcon(spec.name)}});
        tile->SetText(spec.name);
        tile->SetToolTip(spec.name);
        tile->SetUserData(spec.userData);
        tile->SetName(spec.kind);
        ui::Option* placed = tile.get();
        tiles_.push_back(placed);
        fresh->Add(std::move(tile));
        if (!file) continue;
        auto mark = std::make_unique<ui::Label>();
        SetAll(*mark, {{"float", "true"},
                       {"pos", PosText(CheckMarkBox(n, kTeachPlanGrid))},
                       {"bkimage", "file/4.png"},
                       {"mouse", "false"}});
        mark->SetVisible(false);
        marks_.push_back(mark.get());
        fresh->Add(std::move(mark));
        if (picked_.RowOfId(ItemId(spec.userData))) ShowTicked(*placed, true);
    }
    fresh->SetMinHeight(GridMinHeight(minHeightTiles, kTeachPlanGrid));
    const int index = hor1_->GetItemIndex(client_);
    hor1_->Remove(client_);
    client_ = fresh.get();
    hor1_->AddAt(std::move(fresh), index < 0 ? hor1_->GetCount() : index);
}

// --- the chosen list --------------------------------------------------------------------

ui::Option* TeachPlanWnd::FileTileOf(const std::string& userData) const {
    for (ui::Option* tile : tiles_)
        if (tile->GetName() == kFileTile.name && tile->GetUserData() == userData) return tile;
    return nullptr;
}

void TeachPlanWnd::ShowTicked(ui::Option& tile, bool ticked) {
    tile.SetBkImage(ticked ? kChosenTileImage : "");
    tile.SetAttribute("bordersize", ticked ? "1" : "0");
    tile.Selected(ticked, false);
    std::size_t mark = 0;
    for (ui::Option* t : tiles_) {
        if (t->GetName() != kFileTile.name) continue;
        if (t == &tile && mark < marks_.size()) marks_[mark]->SetVisible(ticked);
        ++mark;
    }
}

void TeachPlanWnd::OnFile(ui::Control& sender) {
    const std::string data = sender.GetUserData();
    ui::Option* tile = FileTileOf(data);
    if (tile == nullptr) return;
    if (tile->GetAttribute("bkimage") != kChosenTileImage) {
        ShowTicked(*tile, true);
        const FileItem item{ItemId(data), "1", tile->GetText(), ItemUrl(data), ItemUrl(data)};
        picked_.Add(item);
        AddRow(item, data);
    } else {
        ShowTicked(*tile, false);
        if (const auto k = picked_.RowOfId(ItemId(data))) RemoveRow(*k);
    }
    filelist_->SetMinHeight(picked_.size() * kTeachPlanRowPitch);
}

void TeachPlanWnd::AddRow(const FileItem& item, const std::string& userData) {
    ui::SkinBuilder builder(Resources(),
                            [this](const std::string& cls) { return CreateControl(cls); });
    std::string error;
    std::unique_ptr<ui::Control> built = builder.BuildFile(kRowSkin, nullptr, &error);
    ChosenRow row;
    ui::Control* option = nullptr;
    if (built) {
        row.root = built.get();
        row.number = built->FindControl(skin::singlematerial1::row.name);
        row.preview = built->FindControl(skin::singlematerial1::preview.name);
        row.remove = built->FindControl(skin::singlematerial1::delete_.name);
        option = built->FindControl(skin::singlematerial1::option_1.name);
    }
    if (!row.number || !row.preview || !row.remove || !option) {
        Log("AddRow", "资料行模板无法读取：" + error);
        rows_.push_back({});  // keeps the rows beside the records
        return;
    }
    const int n = static_cast<int>(rows_.size()) + 1;
    built->SetAttribute("float", "true");
    built->SetAttribute("pos", PosText(ChosenRowBox(n, kTeachPlanRowPitch)));
    row.number->SetText(ChosenRowNumber(n));
    option->SetText(item.Name);
    option->SetToolTip(item.Name);
    option->SetAttribute("foreimage", PlanRowIcon(item.Name));
    row.preview->SetUserData(userData);
    row.remove->SetUserData(userData);
    filelist_->Add(std::move(built));
    rows_.push_back(row);
}

void TeachPlanWnd::RemoveRow(int k) {
    if (!IndexWithin(k, rows_.size())) return;
    if (ui::Control* root = rows_[static_cast<std::size_t>(k)].root) filelist_->Remove(root);
    for (int i = k + 1; i < static_cast<int>(rows_.size()); ++i) {
        const ChosenRow& later = rows_[static_cast<std::size_t>(i)];
        if (later.root == nullptr) continue;
        later.number->SetText(ChosenRowNumber(i));
        later.root->SetAttribute("pos", PosText(ChosenRowBox(i, kTeachPlanRowPitch)));
    }
    picked_.RemoveRow(k);
    rows_.erase(rows_.begin() + k);
    filelist_->SetMinHeight(picked_.size() * kTeachPlanRowPitch);
}

void TeachPlanWnd::OnDelete(ui::Control& sender) {
    const std::string data = sender.GetUserData();
    if (const auto k = picked_.RowOfId(ItemId(data))) RemoveRow(*k);
    if (ui::Option* tile = FileTileOf(data)) ShowTicked(*tile, false);
}

void TeachPlanWnd::OnClear() {
    if (AskQuestion(GetHWND(), "是否清空资料？") != 1 || picked_.empty()) return;
    for (const ChosenRow& row : rows_)
        if (row.root != nullptr) filelist_->Remove(row.root);
    rows_.clear();
    picked_.Clear();
    filelist_->SetMinHeight(0);
    for (ui::Option* tile : tiles_)
        if (tile->GetName() == kFileTile.name) ShowTicked(*tile, false);
}

void TeachPlanWnd::OnPreview(ui::Control& sender) {
    const std::string data = sender.GetUserData();
    std::string name;
    for (std::size_t k = 0; k < rows_.size() && k < picked_.rows().size(); ++k) {
        if (rows_[k].preview != nullptr && rows_[k].preview->GetUserData() == data) {
            name = picked_.rows()[k].Name;
            break;
        }
    }
    std::string shown = TempFolder();
    RunBehindWaitingWnd(GetHWND(), [&] {
        shown = DownloadAndConvert(data, TempFolder(), DownloadNaming::kAfterSlashReused, kLogFile,
                                   "TeachPlanWnd::DownloadAndConversion")
                    .path;
    });
    if (GetHWND() == 0) return;
    // The preview opens whatever the download and the conversion gave.
    RunPreview(module_, GetHWND(), name, shown, 0);
}

// --- the choosers and a change of subject or textbook -------------------------------------

win::Rect TeachPlanWnd::ChooserRect(int anchorY, int entries) const {
    const win::Rect r = GetRect();
    return {r.x + kChooserAnchorX, r.y + anchorY, kChooserWidth, ChooserHeight(entries)};
}

void TeachPlanWnd::OnSubjectOption() {
    auto* chooser = Live<SubjectSelectWnd>(subjectChooser_);
    if (subjectOption_->GetAttribute("foreimage") != kArrowDown) {
        subjectOption_->SetAttribute("foreimage", kArrowDown);
        if (chooser) chooser->ShowWindow(false);
        return;
    }
    subjectOption_->SetAttribute("foreimage", kArrowUp);
    const win::Rect rect = ChooserRect(kSubjectAnchorY, static_cast<int>(subjectIds_.size()));
    if (chooser) {
        win::MoveWindow(subjectChooser_, rect);
        chooser->ShowWindow(true);
        return;
    }
    ui::CreateSpec spec;
    spec.title = "SubjectSelectWnd";
    spec.options.rect = rect;
    spec.options.tool = true;
    subjectChooser_ = ui::Open<SubjectSelectWnd>(spec, subjectIds_, subject_, args_.subjects);
    if (auto* made = Live<SubjectSelectWnd>(subjectChooser_)) made->ShowWindow(true);
}

bool TeachPlanWnd::OnBookOption() {
    auto* chooser = Live<BookSelectWnd>(bookChooser_);
    const int entries = IndexWithin(subject_, books_.size())
                            ? static_cast<int>(books_[static_cast<std::size_t>(subject_)].size())
                            : 0;
    const win::Rect rect = ChooserRect(kBookAnchorY, entries);
    if (chooser && !chooser->IsVisible()) {
        bookOption_->SetAttribute("foreimage", kArrowUp);
        win::MoveWindow(bookChooser_, rect);
        chooser->ShowWindow(true);
        return true;
    }
    if (chooser) {
        bookOption_->SetAttribute("foreimage", kArrowDown);
        chooser->ShowWindow(false);
        return false;
    }
    bookOption_->SetAttribute("foreimage", kArrowUp);
    ui::CreateSpec spec;
    spec.title = "BookSelectWnd";
    spec.options.rect = rect;
    spec.options.tool = true;
    std::vector<TextbookInfo> books;
    if (IndexWithin(subject_, books_.size())) books = books_[static_cast<std::size_t>(subject_)];
    bookChooser_ = ui::Open<BookSelectWnd>(spec, std::move(books), book_);
    if (auto* made = Live<BookSelectWnd>(bookChooser_)) made->ShowWindow(true);
    return false;
}

void TeachPlanWnd::HideChoosers() {
    subjectOption_->SetAttribute("foreimage", kArrowDown);
    bookOption_->SetAttribute("foreimage", kArrowDown);
    if (auto* chooser = Live<SubjectSelectWnd>(subjectChooser_)) chooser->ShowWindow(false);
    if (auto* chooser = Live<BookSelectWnd>(bookChooser_)) chooser->ShowWindow(false);
}

bool TeachPlanWnd::OnLButtonDown(QPoint pt) {
    if (HitTest(pt) == ui::HitArea::kCaption) {
        HideChoosers();
        return false;
    }
    if (!InBookBand(pt.x(), pt.y())) {
        bookOption_->SetAttribute("foreimage", kArrowDown);
        if (auto* chooser = Live<BookSelectWnd>(bookChooser_)) chooser->ShowWindow(false);
    }
    if (!InSubjectBand(pt.x(), pt.y())) {
        subjectOption_->SetAttribute("foreimage", kArrowDown);
        if (auto* chooser = Live<SubjectSelectWnd>(subjectChooser_)) chooser->ShowWindow(false);
    }
    return false;
}

void TeachPlanWnd::ResetChoice() {
    trail_.Reset(0);
    pathButtons_.clear();
    tree_.Clear();
    treeRows_.clear();
    treeOptions_.clear();
    lastChapterRow_ = -1;
    picked_.Clear();  // this window's records leave the host's list
    rows_.clear();
    tiles_.clear();
    marks_.clear();
    treeList_->RemoveAll();
    path_->RemoveAll();
    filelist_->RemoveAll();
    client_->RemoveAll();
    filelist_->SetMinHeight(0);
    return_->SetEnabled(false);
    beginclass_->SetEnabled(false);
    clear_->SetEnabled(false);
    hor2_->SetScrollPos({0, 0});
    chapters_.clear();
    nodeId_.clear();
    chapterId_.clear();
    chapterName_.clear();
    sectionId_.clear();
    openedId_.clear();
}

void TeachPlanWnd::FetchChapters() {
    if (const TextbookInfo* book = SelectedBook())
        Public::GetBookCategoryInfo(address_, args_.token, args_.teacherId, book->BookId,
                                    chapters_);
}

void TeachPlanWnd::ShowChapters(const std::vector<TeachPlanListItem>* firstListing) {
    tree_.Build(chapters_);
    for (const BookUnitInfo& chapter : chapters_) {
        AddTreeRow(chapter.UnionName, chapter.UnionId, true, !chapter.chapters.empty());
        for (const BookChapterInfo& section : chapter.chapters)
            AddTreeRow(section.UnionName, section.UnionId, false, false);
    }
    if (!tree_.empty()) {
        chapterId_ = nodeId_ = tree_.rows().front().id;
        chapterName_ = tree_.rows().front().name;
        AddPathButton(chapterName_, chapterId_, 0);
        treeOptions_.front()->SetAttribute("textcolor", kBlue);
        if (firstListing != nullptr)
            ShowPlanListing(*firstListing);
        else
            ShowPlanList(chapterId_);
    }
    SetTreeHeight();
}

void TeachPlanWnd::OnChangeSubject(win::Message& m) {
    const std::string* name = m.Data<std::string>();
    const auto index = static_cast<long long>(m.wparam);
    if (name == nullptr || name->empty()) {
        subjectOption_->SetAttribute("foreimage", kArrowDown);
        return;
    }
    // A chooser speaks of this browser's subjects only; any other index is
    // not one of them.
    if (!IndexWithin(index, subjectIds_.size())) {
        Log("OnChangeSubject", "学科序号" + std::to_string(index) + "无效，未切换！");
        subjectOption_->SetAttribute("foreimage", kArrowDown);
        return;
    }
    subject_ = static_cast<int>(index);
    subjectOption_->SetText(*name);
    Log("OnChangeSubject", *name);
    // The textbook chooser showed the old subject's textbooks.
    if (bookChooser_ != 0 && win::IsWindow(bookChooser_)) win::DestroyWindow(bookChooser_);
    bookChooser_ = 0;
    ResetChoice();
    book_ = CurrentTermBook(books_[static_cast<std::size_t>(subject_)]);
    const TextbookInfo* book = SelectedBook();
    bookOption_->SetText(book->BookName);
    bookOption_->SetToolTip(book->BookName);
    FetchChapters();
    ShowChapters(nullptr);
    subjectOption_->SetAttribute("foreimage", kArrowDown);
}

void TeachPlanWnd::OnChangeBook(win::Message& m) {
    const std::string* name = m.Data<std::string>();
    const auto index = static_cast<long long>(m.wparam);
    if (name == nullptr || name->empty()) {
        bookOption_->SetAttribute("foreimage", kArrowDown);
        return;
    }
    const std::size_t books = IndexWithin(subject_, books_.size())
                                  ? books_[static_cast<std::size_t>(subject_)].size()
                                  : 0;
    if (!IndexWithin(index, books)) {
        Log("OnChangeBook", "教材序号" + std::to_string(index) + "无效，未切换！");
        bookOption_->SetAttribute("foreimage", kArrowDown);
        return;
    }
    bookOption_->SetText(*name);
    Log("OnChangeBook", *name);
    ResetChoice();
    book_ = static_cast<int>(index);
    FetchChapters();
    ShowChapters(nullptr);
    bookOption_->SetAttribute("foreimage", kArrowDown);
}

// --- the choosers -----------------------------------------------------------------------

namespace {

ui::Option* AddChooserEntry(ui::Container& main, int i, const std::string& text, const char* name) {
    auto option = std::make_unique<ui::Option>();
    SetAll(*option, {{"float", "true"},
                     {"pos", PosText(ChooserEntryBox(i))},
                     {"font", "3"},
                     {"textcolor", kTextColour},
                     {"textpadding", "10,0,10,0"},
                     {"align", "left"},
                     {"hotbkcolor", "#FFCEE5F4"}});
    option->SetUserData(std::to_string(i));
    option->SetName(name);
    option->SetText(text);
    ui::Option* placed = option.get();
    main.Add(std::move(option));
    return placed;
}

// The chosen entry to the browser: wParam 0 and an empty name for the
// current one, else its index and its text.
void PostChoice(win::MessageId id, const ui::Control& option, int current) {
    const win::Hwnd browser = FindModuleWindow(crest::titles::kTeachPlan);
    if (browser == 0) return;
    int index = -1;
    try {
        index = std::stoi(option.GetUserData());
    } catch (const std::exception&) {
        return;
    }
    const bool same = index == current;
    win::PostMessage(browser, id, same ? 0 : static_cast<win::Wparam>(index), 0,
                     win::MakePayload<std::string>(same ? std::string() : option.GetText()));
}

}  // namespace

const ui::BindingTable& SubjectSelectWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<SubjectSelectWnd>("SubjectSelectWnd", {"select.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&SubjectSelectWnd::main_, skin::select::main)
            .MadeAtRunTime(kSubjectEntry)  // one entry a subject, made in code
            .OnClick(kSubjectEntry, &SubjectSelectWnd::OnChoice);
    return table;
}
CREST_UI_REGISTER_WINDOW(SubjectSelectWnd);

void SubjectSelectWnd::InitWindow() {
    for (std::size_t i = 0; i < ids_.size(); ++i)
        AddChooserEntry(*main_, static_cast<int>(i), SubjectName(subjects_, ids_[i]),
                        kSubjectEntry.name);
}

void SubjectSelectWnd::OnChoice(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    PostChoice(UM_CHANGE_SUBJECT, *msg.sender, current_);
    Close(1);
}

const ui::BindingTable& BookSelectWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<BookSelectWnd>("BookSelectWnd", {"select.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&BookSelectWnd::main_, skin::select::main)
            .MadeAtRunTime(kBookEntry)  // one entry a book, made in code
            .OnClick(kBookEntry, &BookSelectWnd::OnChoice);
    return table;
}
CREST_UI_REGISTER_WINDOW(BookSelectWnd);

void BookSelectWnd::InitWindow() {
    for (std::size_t i = 0; i < books_.size(); ++i) {
        ui::Option* entry =
            AddChooserEntry(*main_, static_cast<int>(i), books_[i].BookName, kBookEntry.name);
        entry->SetToolTip(books_[i].BookName);
        entry->SetAttribute("endellipsis", "true");
    }
}

void BookSelectWnd::OnChoice(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    PostChoice(UM_CHANGE_BOOK, *msg.sender, current_);
    Close(1);
}

// --- the opener -------------------------------------------------------------------------

win::Hwnd OpenTeachPlan(const TeachPlanRequest& request, const LecternInterface& module) {
    ui::CreateSpec spec = PlacedSpec(request.place, crest::titles::kTeachPlan);
    TeachPlanArgs args{request.a,        request.b, request.c, request.d,
                       request.subjects, request.e, request.f};
    const win::Hwnd hwnd = ui::Open<TeachPlanWnd>(spec, module, std::move(args), request.hostList);
    auto* window = Live<TeachPlanWnd>(hwnd);
    if (window == nullptr) return hwnd;
    const std::optional<std::string> prompt = window->FirstLoad();
    if (prompt) {
        // The browser has gone and the host was told to begin class; the
        // prompt stands on its own, on the GUI thread.
        crest::dialogs::PromptOptions options;
        options.flavour = crest::dialogs::PromptFlavour::kDeskpanel;
        options.log = ModuleDialogLog("TeachPlanWnd::Init");
        options.title = "TeachPlanPromptWnd";
        crest::dialogs::ShowPromptWindow(0, *prompt, 1, "知道了", "", 3, options);
        return hwnd;
    }
    if (auto* live = Live<TeachPlanWnd>(hwnd)) live->ShowWindow(true);
    return hwnd;
}

}  // namespace deskpanel
