/*
 * Offers the entries of a personal space in a picker window and previews them. Entries come from a
 * listing function held once for the whole process; the picked rows leave through the module's
 * SelectedMaterials, not through a return value.
 */
#include "deskpanel/materials/my_space_wnd.h"

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "platform/ui/window_owner.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;

// Created on first use, so it is ready however early the listing is set.
MySpaceListing& Listing() {
    static MySpaceListing listing;
    return listing;
}

}  // namespace

void SetMySpaceListingForTesting(MySpaceListing listing) { Listing() = std::move(listing); }

const ui::BindingTable& MySpaceWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<MySpaceWnd>("MySpaceWnd", {"material.xml"}).Include(PickerTable());
    return table;
}
CREST_UI_REGISTER_WINDOW(MySpaceWnd);

std::vector<FileItem> MySpaceWnd::ListEntries(const std::string& folderId) {
    // The personal space's own listing is not part of this system: it
    // yields no entries.
    if (Listing()) return Listing()(base_, host_, folderId);
    return {};
}

crest::win::Rect MySpaceWnd::PreviewRect() const {
    // Centred on the host main window, then once more on this window.
    return CentredOn(GetRect(), kPreviewWidth, kPreviewHeight);
}

void MySpaceWnd::OnPreview(ui::Control& button) {
    const std::string key = button.GetUserData();
    // The name follows the last bar: "7|a|b.doc" gives "b.doc". A key without a bar is the name
    // itself.
    const std::size_t bar = key.rfind('|');
    const std::string name = bar == std::string::npos ? key : key.substr(bar + 1);
    std::string shown = TempFolder();
    // The work refers to key and shown in this call, so it must not outlast the call.
    RunBehindWaitingWnd(GetHWND(), [&] {
        shown = DownloadAndConvert(key, TempFolder(), DownloadNaming::kAfterBarFetched, LogFile(),
                                   "MySpaceWnd::DownloadAndConversion")
                    .path;
    });
    // The window may have been closed during the wait; nothing of it may be used then.
    if (GetHWND() == 0) return;
    // The preview opens whatever the download and conversion gave.
    RunPreviewAt({GetHWND(), PreviewRect(), false}, name, shown, 0);
}

void MySpaceWnd::OnBeginClass() {
    // Handed over before Close, so the rows are in place when RunMySpace returns to its caller.
    Module().SelectedMaterials = picked_.rows();
    Close(1);
}

void RunMySpace(const AccountPickerRequest& request) {
    ui::Owned<MySpaceWnd> window(request.a, request.b);
    ui::CreateSpec spec;
    spec.owner = request.place.owner;
    spec.title = "MySpaceWnd";
    spec.options.rect = request.place.rect;
    ui::ShowModal(window, spec);
}

}  // namespace deskpanel
