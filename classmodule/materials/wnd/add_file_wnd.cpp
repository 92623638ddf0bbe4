/*
 * Runs a modal dialog that collects files from four sources into one chosen list and hands them to
 * the module. tab_ selects the source, and with it the root view, the listing, the control names,
 * the icons and the key that identifies a record, so it has to change before anything is shown
 * again. Browsing comes from the base classes, which call back into the overrides here. Confirming
 * fetches the chosen files behind a waiting window, stores those that arrived in SelectedMaterials
 * and closes.
 */
#include "deskpanel/materials/add_file_wnd.h"

#include <set>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/materials/my_space_wnd.h"
#include "deskpanel/materials/preview_logic.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "platform/text/winpath.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "skin/deskpanel/addfile.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr AddFileTab kTabs[] = {AddFileTab::kLocal, AddFileTab::kUDisk, AddFileTab::kRecorded,
                                AddFileTab::kSpace};

// The value indexes rootWidths_ and roots_, so a new tab needs room in both arrays as well as an
// entry in kTabs.
int IndexOf(AddFileTab tab) { return static_cast<int>(tab); }
// Decides when two records count as the same file: by path for some sources, by id and address for
// the others.
RecordKey KeyOf(AddFileTab tab) {
    return KeyedByPath(tab) ? RecordKey::kPath : RecordKey::kIdAndAddress;
}

}  // namespace

AddFileWnd::AddFileWnd(LecternInterface& module, std::string baseAddress,
                       std::string recordedAddress, std::string spaceHost, std::string teacherId,
                       std::string destFolder, std::string openPresentation)
    : MaterialPickerWnd(module, nullptr, RecordKey::kPath),
      base_(std::move(baseAddress)),
      spaceHost_(std::move(spaceHost)),
      dest_(std::move(destFolder)),
      openPresentation_(std::move(openPresentation)),
      recorded_(std::move(recordedAddress), std::move(teacherId)) {}

const ui::BindingTable& AddFileWnd::Table() {
    static const ui::BindingTable table = [] {
        ui::Bindings<AddFileWnd> rows("AddFileWnd", {"addfile.xml"});
        rows.Include(ChosenListTable())
            .BindOptional(&AddFileWnd::cover_, skin::addfile::BkControl)
            .OnClick(skin::addfile::local, [](AddFileWnd& w) { w.SwitchTab(AddFileTab::kLocal); })
            .OnClick(skin::addfile::udisk, [](AddFileWnd& w) { w.SwitchTab(AddFileTab::kUDisk); })
            .OnClick(skin::addfile::record,
                     [](AddFileWnd& w) { w.SwitchTab(AddFileTab::kRecorded); })
            .OnClick(skin::addfile::space, [](AddFileWnd& w) { w.SwitchTab(AddFileTab::kSpace); })
            .OnClick(skin::addfile::ensure, &AddFileWnd::OnEnsure)
            .OnClick(skin::addfile::close, &AddFileWnd::OnCancel)
            .OnClick(skin::addfile::clear, ThenUpdate(&AddFileWnd::OnClear))
            .OnClick(skin::addfile::return_, ThenUpdate(&AddFileWnd::GoUp))
            .MadeAtRunTime(kPathButton)
            .OnClick(kPathButton, ThenUpdate(WithSender(&AddFileWnd::OpenPathButton)));
        // Each source's tiles, row buttons and root button, made at run time
        // under its names (the local computer and U disks share theirs). A
        // row's "delete" takes its record by its own source's key, which need
        // not be the tab on show's.
        std::set<std::string> named;
        // The first handler for a name wins. Tabs that share a "remove" name therefore also share
        // the first tab's key, so their KeyOf must agree.
        const auto add = [&](const char* name, auto handler) {
            if (!named.insert(name).second) return;
            const ui::ControlName<ui::Control> control{name};
            rows.MadeAtRunTime(control).OnClick(control, handler);
        };
        for (const AddFileTab tab : kTabs) {
            const AddFileNames names = NamesOf(tab);
            add(RootNameOf(tab), ThenUpdate(&AddFileWnd::GoRoot));  // only the tab's root shows
            add(names.folder, ThenUpdate(WithSender(&AddFileWnd::OpenFolder)));
            add(names.file, ThenUpdate(WithSender(&AddFileWnd::Choose)));
            add(names.remove, WithSender([tab](AddFileWnd& w, ui::Control& button) {
                    // The key is switched for this one deletion. A row added from another tab
                    // would otherwise be looked up by the wrong fields.
                    w.SetRecordKey(KeyOf(tab));
                    w.OnDelete(button);
                    w.UpdateButtons();
                    // Back to the key of the tab on show, which later choices are recorded by.
                    w.SetRecordKey(KeyOf(w.tab_));
                }));
            switch (tab) {
                case AddFileTab::kRecorded:
                    add(names.preview, WithSender(&AddFileWnd::OnRecordedPreview));
                    break;
                case AddFileTab::kSpace:
                    add(names.preview, WithSender(&AddFileWnd::OnSpacePreview));
                    break;
                default:
                    add(names.preview, ThenUpdate(WithSender(&AddFileWnd::OnPreview)));
            }
        }
        return ui::BindingTable(rows);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(AddFileWnd);

// All root buttons are made at once in the same starting place, with just the local one visible.
// Their widths are kept because the path of a tab starts after its own root button.
void AddFileWnd::InitWindow() {
    for (AddFileTab tab : kTabs) {
        const int i = IndexOf(tab);
        rootWidths_[i] = AddRootButton(RootTextOf(tab), RootNameOf(tab), tab == AddFileTab::kLocal);
        roots_[i] = FindControl(RootNameOf(tab));
    }
    ClearPath(rootWidths_[IndexOf(AddFileTab::kLocal)]);
    ShowRoot();
}

// tab_ and the key are set first, since ShowRoot and the overrides it reaches read them. The
// chosen list is not emptied here, so files from several sources can be gathered in one go.
void AddFileWnd::SwitchTab(AddFileTab tab) {
    tab_ = tab;
    SetRecordKey(KeyOf(tab));
    for (AddFileTab each : kTabs)
        if (roots_[IndexOf(each)] != nullptr) roots_[IndexOf(each)]->SetVisible(each == tab);
    ClearPath(rootWidths_[IndexOf(tab)]);
    // The new tab starts at its root, where there is nothing to go up to.
    return_->SetEnabled(false);
    ShowRoot();
}

void AddFileWnd::ShowRoot() {
    switch (tab_) {
        case AddFileTab::kLocal:
            ShowFixedDrives(true);
            break;
        case AddFileTab::kUDisk:
            ShowRemovableDrives(true);
            break;
        case AddFileTab::kRecorded: {
            prompt1_->SetVisible(false);
            const RecordedCenterListing::TopLevel top = recorded_.LoadTopLevel();
            // The top level has three outcomes: a set of classrooms shown as folders, a single
            // root folder listed straight away, or neither, which leaves an empty grid without a
            // prompt.
            if (top.classrooms) {
                prompt_->SetVisible(top.roots.empty());
                std::vector<TileSpec> tiles;
                // A classroom tile carries its id and a bare comma: id 7 gives "7,".
                for (const FileItem& root : top.roots)
                    tiles.push_back({root.Name, root.ID + ",", true});
                ShowTiles(tiles, false);
            } else if (top.rootDir) {
                ListFolder(*top.rootDir);
            } else {
                prompt_->SetVisible(false);
                ShowTiles({}, false);
            }
            break;
        }
        case AddFileTab::kSpace:
            prompt1_->SetVisible(false);
            // The top level takes the same way as any folder, so its files get check marks and
            // show whether they are chosen.
            ListFolder("");
            break;
    }
}

// ListFolder calls this for the tab on show, so the meaning of folder changes with the tab: it is
// whatever that source's tiles carry.
std::vector<FileItem> AddFileWnd::ListEntries(const std::string& folder) {
    switch (tab_) {
        case AddFileTab::kRecorded:
            return recorded_.List(folder);
        case AddFileTab::kSpace:
            return MySpaceEntries(base_, spaceHost_, folder);
        default:
            return MaterialPickerWnd::ListEntries(folder);
    }
}

// Differing names let Table bind a handler per source. The base class also compares tiles with
// these names, so they must match the tab the grid was filled for.
std::string AddFileWnd::TileName(bool folder) const {
    const AddFileNames names = NamesOf(tab_);
    return folder ? names.folder : names.file;
}

// Recordings share one icon whatever their name; the other sources go by the file name.
std::string AddFileWnd::TileIconOf(const std::string& name) const {
    return tab_ == AddFileTab::kRecorded ? kRecordingTileIcon : TileIcon(name);
}

std::string AddFileWnd::RowIconOf(const std::string& name) const {
    return tab_ == AddFileTab::kRecorded ? kRecordingRowIcon : RowIcon(name);
}

FileItem AddFileWnd::RecordOf(const ui::Control& tile) const {
    FileItem item = MaterialPickerWnd::RecordOf(tile);
    // Kept apart because Path has to name a file on disk by the time FetchChosenMaterials checks
    // it.
    if (tab_ == AddFileTab::kRecorded) item.OrigPath = item.Path;  // the FTP address
    return item;
}

// Names the row's buttons after the source it was chosen from, so that a click still reaches that
// source's handlers once another tab is on show.
void AddFileWnd::DecorateRow(const ChosenRow& row, const FileItem& item) {
    if (row.preview == nullptr || row.remove == nullptr) return;
    const AddFileNames names = NamesOf(tab_);
    row.preview->SetName(names.preview);
    row.remove->SetName(names.remove);
    // With a presentation open, some files cannot be previewed; this is asked just for sources
    // keyed by path.
    if (KeyedByPath(tab_) && PreviewShutForPresentation(item.Name, openPresentation_))
        row.preview->SetEnabled(false);
}

void AddFileWnd::ShowCover(bool shown) {
    // The cover is bound as optional, so a skin may lack it.
    if (cover_ != nullptr) cover_->SetVisible(shown);
}

win::Rect AddFileWnd::PreviewRect() const {
    return CentredOnScreen(module_.ScreenWidth, module_.ScreenHeight, kPreviewWidth,
                           kPreviewHeight);
}

void AddFileWnd::OnPreview(ui::Control& button) {
    ShowCover(true);
    MaterialPickerWnd::OnPreview(button);
    // The preview may outlive the dialog; the cover may be touched only while the window still
    // exists.
    if (GetHWND() != 0) ShowCover(false);
}

void AddFileWnd::OnRecordedPreview(ui::Control& button) {
    ShowCover(true);
    const std::string data = button.GetUserData();
    // Stands as the path to preview until the fetch assigns its own result.
    std::string shown = TempFolder();
    RunBehindWaitingWnd(GetHWND(), [&] {
        shown = FetchRecording(data, TempFolder(), LogFile(), "AddFileWnd::Download");
    });
    if (GetHWND() == 0) return;
    // Centred on the console's main window where it stands, else on the
    // screen; the preview opens also when the download failed.
    win::Rect rect = PreviewRect();
    // Tells the preview which of the two placements was used: 1 for the screen, 0 for the
    // console's window. It must change together with rect, and both stay as they are when the
    // console or its rectangle cannot be found.
    int centredOnScreen = 1;
    if (const win::Hwnd console = FindModuleWindow(crest::titles::kGroupConsole); console != 0) {
        if (const auto info = win::GetWindowInfo(console)) {
            rect = CentredOn(info->rect, kPreviewWidth, kPreviewHeight);
            centredOnScreen = 0;
        }
    }
    RunPreviewAt(module_, {GetHWND(), rect, false}, crest::text::WinBaseName(shown), shown,
                 centredOnScreen);
    if (GetHWND() != 0) ShowCover(false);
}

void AddFileWnd::OnSpacePreview(ui::Control& button) {
    // Centred over this dialog; the preview's controls go by the screen.
    PreviewSpaceFile(module_, GetHWND(), button.GetUserData(),
                     CentredOn(GetRect(), kPreviewWidth, kPreviewHeight), 1, LogFile(),
                     "AddFileWnd::DownloadAndConversion");
}

void AddFileWnd::OnEnsure() {
    ShowWindow(false);
    // The worker fetches into a copy; the dialog reads it once the box has gone.
    auto fetched = std::make_shared<std::vector<FileItem>>(chosen());
    // The worker gets this copy and a shared list by value and nothing of the dialog, so neither
    // depends on the window staying open.
    const std::string folder = dest_;
    RunBehindWaitingWnd(FindModuleWindow(crest::titles::kClassShadow),
                        [fetched, folder] { FetchChosenMaterials(*fetched, folder); });
    // Holds what FetchChosenMaterials left: files found on disk, possibly fewer than were chosen
    // or none.
    module_.SelectedMaterials = *fetched;
    if (GetHWND() != 0) Close(1);
}

// The six strings go to the constructor by position: base address, recorded address, space host,
// teacher id, destination folder, open presentation. As all are plain strings, a swapped pair
// would still compile.
void RunAddFile(const AddFileRequest& request, LecternInterface& module) {
    ui::Owned<AddFileWnd> window(module, request.s1, request.s2, request.s3, request.s4, request.s5,
                                 request.s6);
    ui::CreateSpec spec = PlacedSpec(request.place, "AddFileWnd");
    ui::ShowModal(window, spec);
}

}  // namespace deskpanel
