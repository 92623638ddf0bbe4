#include "deskpanel/materials/my_space_wnd.h"

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;

MySpaceListing& Listing() {
    static MySpaceListing listing;
    return listing;
}

}  // namespace

void SetMySpaceListingForTesting(MySpaceListing listing) { Listing() = std::move(listing); }

const ui::BindingTable& MySpaceWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<MySpaceWnd>("MySpaceWnd", {"material.xml"})
                                              .Include(PickerTable())
                                              .MadeAtRunTime(kRoot)
                                              .OnClick(kRoot, &MySpaceWnd::OnRoot);
    return table;
}
CREST_UI_REGISTER_WINDOW(MySpaceWnd);

std::vector<FileItem> MySpaceEntries(const std::string& baseAddress, const std::string& host,
                                     const std::string& folderId) {
    // The personal space's own listing is not part of this system: it
    // yields no entries.
    if (Listing()) return Listing()(baseAddress, host, folderId);
    return {};
}

std::vector<FileItem> MySpaceWnd::ListEntries(const std::string& folderId) {
    return MySpaceEntries(base_, host_, folderId);
}

crest::win::Rect MySpaceWnd::PreviewRect() const {
    // Centred on the host main window, then once more on this window.
    return CentredOn(GetRect(), kPreviewWidth, kPreviewHeight);
}

void PreviewSpaceFile(const LecternInterface& module, crest::win::Hwnd owner,
                      const std::string& itemText, const crest::win::Rect& place,
                      int centredOnScreen, const char* logFile, const char* routine) {
    const std::size_t bar = itemText.rfind('|');
    const std::string name = bar == std::string::npos ? itemText : itemText.substr(bar + 1);
    std::string shown = TempFolder();
    RunBehindWaitingWnd(owner, [&] {
        shown = DownloadAndConvert(itemText, TempFolder(), DownloadNaming::kAfterBarFetched,
                                   logFile, routine)
                    .path;
    });
    if (!crest::win::IsWindow(owner)) return;
    // The preview opens whatever the download and conversion gave.
    RunPreviewAt(module, {owner, place, false}, name, shown, centredOnScreen);
}

void MySpaceWnd::OnPreview(ui::Control& button) {
    PreviewSpaceFile(module_, GetHWND(), button.GetUserData(), PreviewRect(), 0, LogFile(),
                     "MySpaceWnd::DownloadAndConversion");
}

void MySpaceWnd::OnBeginClass() {
    module_.SelectedMaterials = picked_.rows();
    Close(1);
}

void RunMySpace(const AccountPickerRequest& request, LecternInterface& module) {
    ui::Owned<MySpaceWnd> window(module, request.a, request.b);
    ui::CreateSpec spec = PlacedSpec(request.place, "MySpaceWnd");
    ui::ShowModal(window, spec);
}

}  // namespace deskpanel
