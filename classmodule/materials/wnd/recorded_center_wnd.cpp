#include "deskpanel/materials/recorded_center_wnd.h"

#include <filesystem>

#include "common/log/mask.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/recorded_address.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "deskpanel/recorded_download.h"
#include "platform/text/winpath.h"
#include "platform/ui/window_owner.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;

constexpr int kRestApiVersion = 5300;
constexpr int kOldApiVersion = 5200;

}  // namespace

const ui::BindingTable& RecordedCenterWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<RecordedCenterWnd>("RecordedCenterWnd", {"material.xml"})
            .Include(PickerTable())
            .MadeAtRunTime(kRoot)
            .OnClick(kRoot, &RecordedCenterWnd::OnRoot);
    return table;
}
CREST_UI_REGISTER_WINDOW(RecordedCenterWnd);

RecordedCenterListing::TopLevel RecordedCenterListing::LoadTopLevel() {
    TopLevel top;
    version_ = Public::GetPackageVersion(address_);
    if (version_ >= kRestApiVersion) {
        top.classrooms = true;
        Public::GetClassRoomNameDir(address_, teacher_, top.roots);
    } else if (version_ >= kOldApiVersion) {
        top.rootDir = Public::GetTeacherDirID(address_, teacher_);
    }
    return top;
}

std::vector<FileItem> RecordedCenterListing::List(const std::string& folderId) const {
    std::vector<FileItem> entries;
    if (version_ >= kRestApiVersion)
        Public::GetSubDirInfo(address_, folderId, teacher_, entries);
    else if (version_ >= kOldApiVersion)
        Public::TraverseRecordedCenter(address_, folderId, entries);
    return entries;
}

void RecordedCenterWnd::ShowRoot() {
    const RecordedCenterListing::TopLevel top = listing_.LoadTopLevel();
    if (top.classrooms) {
        prompt_->SetVisible(top.roots.empty());
        std::vector<TileSpec> tiles;
        for (const FileItem& root : top.roots) tiles.push_back({root.Name, root.ID + ",", true});
        ShowTiles(tiles, false);
    } else if (top.rootDir) {
        ListFolder(*top.rootDir);
    }
    // Below that (or no answer): no folder is asked for; the area stays.
}

std::vector<FileItem> RecordedCenterWnd::ListEntries(const std::string& folderId) {
    return listing_.List(folderId);
}

FileItem RecordedCenterWnd::RecordOf(const ui::Control& tile) const {
    FileItem item = MaterialPickerWnd::RecordOf(tile);
    item.OrigPath = item.Path;
    return item;
}

std::string FetchRecording(const std::string& itemText, const std::string& folder,
                           const char* logFile, const char* routine) {
    const auto say = [logFile](const char* at, const std::string& text) {
        WindowLog(logFile, at, text);
    };
    const std::size_t comma = itemText.find(',');
    const std::string address = comma == std::string::npos ? itemText : itemText.substr(comma + 1);
    say(routine, "文件路径:" + MaskRecordedCenterPath(address));
    const std::optional<RecordedAddress> at = ParseRecordedAddress(address);
    const std::string name = at ? RecordingFileName(at->remote) : std::string();
    if (!at || name.empty()) {
        say(routine, "录播文件地址无法使用，未下载！");
        return folder;
    }
    crest::log::AddSecretValue(at->password);
    const std::string local = folder + "/" + name;
    say(routine, "FTP服务器地址:" + at->host);
    say(routine, "FTP服务器用户名:" + at->user);
    say(routine, std::string("FTP服务器密码:") + std::string(crest::log::kMasked));
    say(routine, "FTP服务器端口:" + at->port);
    say(routine, "文件下载路径:" + at->remote);
    say(routine, "文件保存路径:" + local);
    // A file of that name from another recording is not this one.
    std::error_code ec;
    if (!FetchedFrom(local, address)) std::filesystem::remove(local, ec);
    const bool ok = Public::DownloadFileFromRecordedCenter(at->host, at->user, at->password,
                                                           at->port, at->remote, local) == 1;
    if (ok) RecordFetch(local, address);
    say(routine, at->remote + (ok ? "下载成功！" : "下载失败！"));
    return local;
}

void RecordedCenterWnd::OnPreview(ui::Control& button) {
    const std::string data = button.GetUserData();
    std::string shown = TempFolder();
    RunBehindWaitingWnd(GetHWND(), [&] { shown = FetchRecording(data, TempFolder()); });
    if (GetHWND() == 0) return;
    // The preview opens also when the download failed.
    RunPreviewAt(module_, {GetHWND(), PreviewRect(), false}, crest::text::WinBaseName(shown), shown,
                 0);
}

void RecordedCenterWnd::OnDestroy() { WindowLog(LogFile(), "OnClose", "收到关闭窗口消息！"); }

win::Hwnd OpenRecordedCenter(const RecordedCenterRequest& request, LecternInterface& module) {
    ui::CreateSpec spec = PlacedSpec(request.place, "RecordedCenterWnd");
    const win::Hwnd hwnd =
        ui::Open<RecordedCenterWnd>(spec, module, request.a, request.b, request.hostList);
    if (auto* window = ui::FromHandle<RecordedCenterWnd>(hwnd)) window->ShowWindow(true);
    return hwnd;
}

}  // namespace deskpanel
