#include "deskpanel/materials/local_material_wnd.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/localcomputer.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr int kLocalMaterialWidth = 1049;
constexpr int kLocalMaterialHeight = 690;
// The path bar's root buttons, one a tab, made in code.
constexpr ui::ControlName<ui::Button> kLocalRoot{"localcomputer"};
constexpr ui::ControlName<ui::Button> kUdiskRoot{"u_disk"};

}  // namespace

const ui::BindingTable& LocalMaterialWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<LocalMaterialWnd>(crest::titles::kLocalMaterial, {"localcomputer.xml"})
            .Include(BaseTable())
            .Bind(&LocalMaterialWnd::local_, skin::localcomputer::local)
            .Bind(&LocalMaterialWnd::udisk_, skin::localcomputer::udisk)
            .MadeAtRunTime(kFolderTile, kFileTile, kPathButton, kLocalRoot, kUdiskRoot)
            .OnClick(skin::localcomputer::close, [](LocalMaterialWnd& w) { w.ShowWindow(false); })
            .OnClick(skin::localcomputer::local, [](LocalMaterialWnd& w) { w.SwitchTab(true); })
            .OnClick(skin::localcomputer::udisk, [](LocalMaterialWnd& w) { w.SwitchTab(false); })
            .OnClick(skin::localcomputer::ensure, &LocalMaterialWnd::OnEnsure)
            .OnClick(kFolderTile, WithSender(&LocalMaterialWnd::OpenFolder))
            .OnClick(kFileTile, WithSender(&LocalMaterialWnd::Tick))
            .OnClick(skin::localcomputer::return_, &LocalMaterialWnd::GoUp)
            .OnClick(kLocalRoot, &LocalMaterialWnd::GoRoot)
            .OnClick(kUdiskRoot, &LocalMaterialWnd::GoRoot)
            .OnClick(kPathButton, WithSender(&LocalMaterialWnd::OpenPathButton));
    return table;
}
CREST_UI_REGISTER_WINDOW(LocalMaterialWnd);

void LocalMaterialWnd::InitWindow() {
    localRootWidth_ = AddRootButton("本地电脑 > ", kLocalRoot.name, true);
    udiskRootWidth_ = AddRootButton("U盘 > ", kUdiskRoot.name, false);
    localRoot_ = FindControl(kLocalRoot.name);
    udiskRoot_ = FindControl(kUdiskRoot.name);
    ClearPath(localRootWidth_);
    ShowFixedDrives(false);
}

void LocalMaterialWnd::ShowRoot() {
    if (udisk_->IsSelected())
        ShowRemovableDrives(false);
    else
        ShowFixedDrives(false);
}

void LocalMaterialWnd::SwitchTab(bool local) {
    localRoot_->SetVisible(local);
    udiskRoot_->SetVisible(!local);
    ClearPath(local ? localRootWidth_ : udiskRootWidth_);
    return_->SetEnabled(false);
    if (local)
        ShowFixedDrives(false);
    else
        ShowRemovableDrives(false);
}

bool LocalMaterialWnd::IsChosen(const FileItem& entry) const {
    for (const FileItem& item : chosen_)
        if (item.Path == entry.Path) return true;
    return false;
}

void LocalMaterialWnd::Tick(ui::Control& sender) {
    ui::Option* tile = TileOfData(sender.GetUserData());
    if (tile == nullptr) return;
    if (!LooksChosen(*tile)) {
        ShowChosen(*tile, true);
        chosen_.push_back({"", "0", tile->GetText(), tile->GetUserData(), ""});
        return;
    }
    ShowChosen(*tile, false);
    for (auto it = chosen_.begin(); it != chosen_.end(); ++it) {
        if (it->Path != tile->GetUserData()) continue;
        chosen_.erase(it);
        return;
    }
}

void LocalMaterialWnd::OnEnsure() {
    // The worker converts a copy: the ticks keep the paths as ticked, so a
    // second "确定" converts the same files once, not the converted ones.
    auto converted = std::make_shared<std::vector<FileItem>>(chosen_);
    const std::string target = target_;
    RunBehindWaitingWnd(GetHWND(), [converted, target] {
        Public::DownloadFilesFromPersonDiskAndConversion(converted.get(), target);
        Public::DownloadFilesFromRecordedCenter(*converted, target);
    });
    if (GetHWND() == 0) return;
    ShowWindow(false);
    if (owner_ == 0) return;
    win::PostMessage(owner_, UM_LOCAL_MATERIAL_LIST, 0, 0,
                     win::MakePayload<std::vector<FileItem>>(*converted));
}

win::Hwnd OpenLocalMaterial(const LocalMaterialRequest& request, const LecternInterface& module) {
    ui::CreateSpec spec;
    spec.owner = request.place.owner;
    spec.title = crest::titles::kLocalMaterial;
    spec.options.rect = CentredOnScreen(module.ScreenWidth, module.ScreenHeight,
                                        kLocalMaterialWidth, kLocalMaterialHeight);
    const win::Hwnd hwnd = ui::Open<LocalMaterialWnd>(spec, request.place.owner, request.a);
    if (auto* window = ui::FromHandle<LocalMaterialWnd>(hwnd)) window->ShowWindow(true);
    return hwnd;
}

}  // namespace deskpanel
