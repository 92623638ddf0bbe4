#include "deskpanel/materials/material_picker_wnd.h"

#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/materials/host_window.h"
#include "deskpanel/materials/page_maker.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "platform/text/winpath.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "skin/deskpanel/material.h"
#include "skin/deskpanel/singlefile.h"
#include "skin/deskpanel/singlematerial.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

// The parts of a chosen row, in each row skin (RowSkin).
constexpr auto kRowNumber = ui::InEvery(skin::singlematerial::row, skin::singlefile::row);
constexpr auto kRowPreview = ui::InEvery(skin::singlematerial::preview, skin::singlefile::preview);
constexpr auto kRowRemove = ui::InEvery(skin::singlematerial::delete_, skin::singlefile::delete_);
constexpr auto kRowOption = ui::InEvery(skin::singlematerial::option_1, skin::singlefile::option_1);

}  // namespace

const ui::BindingTable& MaterialPickerWnd::ChosenListTable() {
    static const ui::BindingTable table =
        ui::Bindings<MaterialPickerWnd>("MaterialPickerWnd", {"material.xml"})
            .Include(BaseTable())
            .Bind(&MaterialPickerWnd::title_, skin::material::title)
            .Bind(&MaterialPickerWnd::filelist_, skin::material::filelist)
            .Bind(&MaterialPickerWnd::clear_, skin::material::clear);
    return table;
}

const ui::BindingTable& MaterialPickerWnd::PickerTable() {
    static const ui::BindingTable table =
        ui::Bindings<MaterialPickerWnd>("MaterialPickerWnd", {"material.xml"})
            .Include(ChosenListTable())
            .Bind(&MaterialPickerWnd::beginclass_, skin::material::beginclass)
            .MadeAtRunTime(kFolderTile, kFileTile, kPathButton, kRowPreview, kRowRemove)
            .OnClick(skin::material::close, &MaterialPickerWnd::OnCancel)
            .OnClick(skin::material::beginclass, &MaterialPickerWnd::OnBeginClass)
            .OnClick(skin::material::clear, ThenUpdate(&MaterialPickerWnd::OnClear))
            .OnClick(kRowPreview, ThenUpdate(WithSender(&MaterialPickerWnd::OnPreview)))
            .OnClick(kRowRemove, ThenUpdate(WithSender(&MaterialPickerWnd::OnDelete)))
            .OnClick(kFolderTile, ThenUpdate(WithSender(&MaterialPickerWnd::OpenFolder)))
            .OnClick(kFileTile, ThenUpdate(WithSender(&MaterialPickerWnd::Choose)))
            .OnClick(skin::material::return_, ThenUpdate(&MaterialPickerWnd::GoUp))
            .OnClick(kPathButton, ThenUpdate(WithSender(&MaterialPickerWnd::OpenPathButton)));
    return table;
}

void MaterialPickerWnd::Log(const char* routine, const std::string& text) const {
    WindowLog(LogFile(), routine, text);
}

void MaterialPickerWnd::InitWindow() {
    title_->SetText(TitleText());
    ClearPath(AddRootButton(RootText(), RootName(), true));
    ShowRoot();
    UpdateButtons();
}

void MaterialPickerWnd::OnRoot() {
    GoRoot();
    UpdateButtons();
}

void MaterialPickerWnd::UpdateButtons() {
    if (beginclass_ != nullptr) beginclass_->SetEnabled(!picked_.empty());
    clear_->SetEnabled(!picked_.empty());
}

namespace {

// The item text "ID,address": the ID before its first ',', the address after.
std::string IdOf(const std::string& data) { return data.substr(0, data.find(',')); }
std::string AddressOf(const std::string& data) {
    const std::size_t comma = data.find(',');
    return comma == std::string::npos ? std::string() : data.substr(comma + 1);
}

}  // namespace

FileItem MaterialPickerWnd::RecordOf(const ui::Control& tile) const {
    const std::string data = tile.GetUserData();
    if (key_ == RecordKey::kPath) return {"", SourceCode(), tile.GetText(), data, data};
    return {IdOf(data), SourceCode(), tile.GetText(), AddressOf(data), ""};
}

std::string MaterialPickerWnd::TileDataOf(const FileItem& entry) const {
    return key_ == RecordKey::kPath ? entry.Path : entry.ID + "," + entry.Path;
}

std::string MaterialPickerWnd::FolderOfData(const std::string& data) const {
    return key_ == RecordKey::kPath ? data : IdOf(data);
}

bool MaterialPickerWnd::IsChosen(const FileItem& entry) const {
    return key_ == RecordKey::kPath ? picked_.HasPath(entry.Path)
                                    : picked_.RowOfId(entry.ID).has_value();
}

std::optional<int> MaterialPickerWnd::RowOfData(const std::string& data) const {
    return key_ == RecordKey::kPath ? picked_.RowOfPath(data) : picked_.RowOfId(IdOf(data));
}

void MaterialPickerWnd::Choose(ui::Control& sender) {
    ui::Option* tile = TileOfData(sender.GetUserData());
    if (tile == nullptr) return;
    if (!LooksChosen(*tile)) {
        ShowChosen(*tile, true);
        const FileItem item = RecordOf(*tile);
        picked_.Add(item);
        AddRow(item);
    } else {
        ShowChosen(*tile, false);
        if (const auto k = RowOfData(tile->GetUserData())) RemoveRow(*k, false);
    }
    filelist_->SetMinHeight(picked_.size() * kChosenRowPitch);
}

void MaterialPickerWnd::AddChosen(const FileItem& item) {
    picked_.Add(item);
    AddRow(item);
    filelist_->SetMinHeight(picked_.size() * kChosenRowPitch);
}

void MaterialPickerWnd::AddRow(const FileItem& item) {
    ui::SkinBuilder builder(Resources(),
                            [this](const std::string& cls) { return CreateControl(cls); });
    std::string error;
    std::unique_ptr<ui::Control> built = builder.BuildFile(RowSkin(), nullptr, &error);
    ChosenRow row;
    if (built) {
        row.root = built.get();
        row.number = built->FindControl(kRowNumber.name);
        row.preview = built->FindControl(kRowPreview.name);
        row.remove = built->FindControl(kRowRemove.name);
    }
    ui::Control* option = built ? built->FindControl(kRowOption.name) : nullptr;
    if (!row.number || !row.preview || !row.remove || !option) {
        Log("AddRow", "资料行模板无法读取：" + error);
        rows_.push_back(row);  // keeps the rows beside the records
        return;
    }
    const int n = static_cast<int>(rows_.size()) + 1;
    built->SetAttribute("float", "true");
    built->SetAttribute("pos", PosText(ChosenRowBox(n)));
    row.number->SetText(ChosenRowNumber(n));
    option->SetText(item.Name);
    option->SetToolTip(item.Name);
    option->SetAttribute("foreimage", RowIconOfRecord(item));
    row.preview->SetUserData(RowDataOf(item));
    row.remove->SetUserData(RowDataOf(item));
    filelist_->Add(std::move(built));
    rows_.push_back(row);
    DecorateRow(row, item);
}

void MaterialPickerWnd::RemoveRow(int k, bool fromDelete) {
    if (k < 0 || k >= static_cast<int>(rows_.size())) return;
    const std::string data = RowDataOf(picked_.rows()[static_cast<std::size_t>(k)]);
    if (rows_[static_cast<std::size_t>(k)].root != nullptr)
        filelist_->Remove(rows_[static_cast<std::size_t>(k)].root);
    for (int i = k + 1; i < static_cast<int>(rows_.size()); ++i) {
        const ChosenRow& later = rows_[static_cast<std::size_t>(i)];
        if (later.root == nullptr) continue;
        later.number->SetText(ChosenRowNumber(i));
        later.root->SetAttribute("pos", PosText(ChosenRowBox(i)));
    }
    if (fromDelete) OnRecordRemoved(picked_.rows()[static_cast<std::size_t>(k)]);
    picked_.RemoveRow(k);
    rows_.erase(rows_.begin() + k);
    filelist_->SetMinHeight(picked_.size() * kChosenRowPitch);
    if (fromDelete) {
        if (ui::Option* tile = TileOfData(data)) ShowChosen(*tile, false);
    }
}

void MaterialPickerWnd::OnDelete(ui::Control& button) {
    if (const auto k = RowOfData(button.GetUserData())) RemoveRow(*k, true);
}

void MaterialPickerWnd::OnClear() {
    if (AskQuestion(GetHWND(), "是否清空资料？") != 1 || picked_.empty()) return;
    for (const FileItem& item : picked_.rows()) OnRecordRemoved(item);
    for (const ChosenRow& row : rows_)
        if (row.root != nullptr) filelist_->Remove(row.root);
    rows_.clear();
    picked_.Clear();
    filelist_->SetMinHeight(0);
    ShowAllUnchosen();
}

crest::win::Rect MaterialPickerWnd::PreviewRect() const {
    return CentredOn(HostMainWindowRect(), kPreviewWidth, kPreviewHeight);
}

void MaterialPickerWnd::OnPreview(ui::Control& button) {
    const std::string source = button.GetUserData();
    std::string target = TempFolder();
    // Each preview starts allowed; any failed conversion keeps it shut, so
    // no preview opens on a page that was never written.
    previewAllowed_ = true;
    if (Public::StringFindFromVector(ExtensionOf(source), MediaExtensions()) == 1) {
        target = source;
    } else {
        bool made = false;
        RunBehindWaitingWnd(GetHWND(), [&] { made = MakePage(source, target); });
        Log("Conversion",
            ConversionLogPrefix() + source + (made ? "转换成网页成功！" : "转换成网页失败！"));
        previewAllowed_ = made;
    }
    if (!previewAllowed_ || GetHWND() == 0) return;
    RunPreviewAt(module_, {GetHWND(), PreviewRect(), false}, crest::text::WinBaseName(source),
                 target, PreviewCentredOnScreen());
}

void MaterialPickerWnd::OnBeginClass() {
    Log("Notify", BeginClassLog());
    ShowWindow(false);
    PostToHostMainWindow("T|BeginClass");
    Close(1);
}

void MaterialPickerWnd::OnCancel() {
    ShowWindow(false);
    // Only this window's records leave the host's list: another picker's stay.
    picked_.Clear();
    PostToHostMainWindow("T|BeginClass");
    Close(1);
}

// --- the two local variants ---------------------------------------------------------

const ui::BindingTable& LocalComputerWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<LocalComputerWnd>("LocalComputerWnd", {"material.xml"})
            .Include(PickerTable())
            .MadeAtRunTime(kRoot)
            .OnClick(kRoot, &LocalComputerWnd::OnRoot);
    return table;
}
CREST_UI_REGISTER_WINDOW(LocalComputerWnd);

void LocalComputerWnd::ShowRoot() { ShowFixedDrives(true); }

void LocalComputerWnd::OnDestroy() { Log("OnDestroy", "收到关闭窗口消息！"); }

const ui::BindingTable& UDiskWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<UDiskWnd>("UDiskWnd", {"material.xml"})
                                              .Include(PickerTable())
                                              .MadeAtRunTime(kRoot)
                                              .OnClick(kRoot, &UDiskWnd::OnRoot);
    return table;
}
CREST_UI_REGISTER_WINDOW(UDiskWnd);

void UDiskWnd::ShowRoot() { ShowRemovableDrives(true); }

crest::win::Rect UDiskWnd::PreviewRect() const {
    // Centred on the host main window, then once more on this window.
    return CentredOn(GetRect(), kPreviewWidth, kPreviewHeight);
}

void UDiskWnd::OnDestroy() { Log("OnClose", "收到关闭窗口消息！"); }

// --- openers ------------------------------------------------------------------------

namespace {

template <class W>
win::Hwnd OpenPicker(const PickerRequest& request, const char* title, LecternInterface& module) {
    ui::CreateSpec spec = PlacedSpec(request.place, title);
    const win::Hwnd hwnd = ui::Open<W>(spec, module, request.hostList);
    if (auto* window = ui::FromHandle<W>(hwnd)) window->ShowWindow(true);
    return hwnd;
}

}  // namespace

win::Hwnd OpenLocalComputer(const PickerRequest& request, LecternInterface& module) {
    return OpenPicker<LocalComputerWnd>(request, "LocalComputerWnd", module);
}

win::Hwnd OpenUDisk(const PickerRequest& request, LecternInterface& module) {
    return OpenPicker<UDiskWnd>(request, "UDiskWnd", module);
}

}  // namespace deskpanel
