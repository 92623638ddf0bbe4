#include "deskpanel/materials/material_share_wnd.h"

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pupil_post.h"
#include "deskpanel/public.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/deskpanel/materialshare.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr std::chrono::milliseconds kNoticeTime{2000};
constexpr const char* kTileImage = "fileshare/12-1.png";
constexpr const char* kTileCornerImage = "fileshare/12-2.png";

void Log(const char* routine, std::string_view text) {
    WindowLog("MaterialShareWnd.cpp", routine, text);
}

void SetAll(ui::Control& c, std::initializer_list<std::pair<const char*, std::string>> attrs) {
    for (const auto& [name, value] : attrs) c.SetAttribute(name, value);
}

// The tiles of the list, made in code: one a file, and the one that adds.
constexpr ui::ControlName<ui::Option> kFileTile{"deletefile"};
constexpr ui::ControlName<ui::Option> kAddTile{"add"};

}  // namespace

const ui::BindingTable& MaterialShareWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<MaterialShareWnd>(crest::titles::kMaterialShare, {"materialshare.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&MaterialShareWnd::client_, skin::materialshare::client)
            .OnClick(skin::materialshare::close, &MaterialShareWnd::OnClose)
            .OnClick(skin::materialshare::share, &MaterialShareWnd::OnShare)
            // The tiles and the adding tile are made for the list.
            .MadeAtRunTime(kAddTile)
            .OnClick(kAddTile, &MaterialShareWnd::OnAdd)
            .OnMessage(crest::WM_TOOL_WND_MSG, &MaterialShareWnd::OnRequest)
            .OnMessage(UM_WND_COMMAND, &MaterialShareWnd::OnWithdrawConfirmed)
            .OnMessage(UM_SHARE_REPORT, &MaterialShareWnd::OnReport)
            .OnTimer(kShareNoticeTimer, &MaterialShareWnd::OnNoticeTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(MaterialShareWnd);

MaterialShareWnd::MaterialShareWnd(LecternInterface& module, win::ThreadId hostThread,
                                   std::string s1, ShareFtpTexts ftp,
                                   std::vector<std::string> students, std::vector<FileItem> files,
                                   win::Hwnd mask)
    : module_(module),
      hostThread_(hostThread),
      shareFolder_(std::move(s1)),
      ftp_(std::move(ftp)),
      students_(std::move(students)),
      files_(std::move(files)),
      mask_(mask) {}

void MaterialShareWnd::InitWindow() {
    list_ = ShareList(module_.SharedFileList);
    BuildTiles();
}

void MaterialShareWnd::StoreList() { module_.SharedFileList = list_.entries(); }

void MaterialShareWnd::BuildTiles() {
    tiles_.clear();
    badges_.clear();
    add_ = nullptr;
    client_->RemoveAll();
    const std::vector<SharedFileEntry>& entries = list_.entries();
    const int n = static_cast<int>(entries.size());
    client_->SetMinHeight(ShareListMinHeight(n));
    for (int i = 0; i < n; ++i) {
        const SharedFileEntry& entry = entries[static_cast<std::size_t>(i)];
        const std::string name = SharedFileName(entry.Path);
        auto tile = std::make_unique<ui::Option>();
        tile->SetFloatPos(ToQRect(ShareTileRect(i)));
        tile->SetText(name);
        tile->SetToolTip(name);
        SetAll(*tile, {{"font", "3"},
                       {"textcolor", "#FF333333"},
                       {"textpadding", "5,80,15,0"},
                       {"endellipsis", "true"},
                       {"hotimage", kTileImage},
                       {"pushedimage", kTileImage},
                       {"selectedimage", kTileImage},
                       {"foreimage", FileIconImage(name)}});
        tile->SetName(kFileTile.name);
        tile->SetUserData(std::to_string(i));
        auto badge = std::make_unique<ui::Label>();
        badge->SetFloatPos(ToQRect(ShareBadgeRect(i)));
        SetAll(*badge, {{"bkimage", "fileshare/14.png"}, {"mouse", "false"}});
        badge->SetVisible(entry.Shared);
        tiles_.push_back(tile.get());
        badges_.push_back(badge.get());
        client_->Add(std::move(tile));
        client_->Add(std::move(badge));
    }
    auto add = std::make_unique<ui::Option>();
    add->SetFloatPos(ToQRect(ShareTileRect(n)));
    add->SetText("添加资料");
    SetAll(*add, {{"font", "3"},
                  {"textcolor", "#FF333333"},
                  {"textpadding", "5,80,15,0"},
                  {"foreimage", "file='fileshare/2-1.png' dest='20,20,80,80'"},
                  {"hotforeimage", "file='fileshare/2-2.png' dest='20,20,80,80'"}});
    add->SetName(kAddTile.name);
    add_ = add.get();
    client_->Add(std::move(add));
}

int MaterialShareWnd::TileAt(QPoint pt) const {
    ui::Control* under = FindControlAt(pt);
    if (under == nullptr || under->GetName() != kFileTile.name) return -1;
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i]->GetUserData() == under->GetUserData()) return static_cast<int>(i);
    return -1;
}

bool MaterialShareWnd::OnLButtonDown(QPoint pt) {
    const int place = TileAt(pt);
    if (place < 0) return false;
    const QRect r = tiles_[static_cast<std::size_t>(place)]->GetPos();
    if (!InWithdrawCorner({r.x(), r.y(), r.width(), r.height()}, pt.x(), pt.y())) return false;
    pending_ = place;
    const win::Hwnd mask = OpenMask(module_, GetHWND(), kMaskBarrier);
    if (mask == 0) return false;
    ui::CreateSpec spec;
    spec.owner = mask;
    spec.title = "AskWnd";
    // The confirmation closes that mask and tells this window (UM_WND_COMMAND).
    if (auto* ask =
            ui::FromHandle<AskWnd>(ui::Open<AskWnd>(spec, "是否取消共享？", mask, GetHWND()))) {
        ask->CenterWindow();
        ask->ShowWindow(true);
    } else {
        win::DestroyWindow(mask);
    }
    return false;
}

bool MaterialShareWnd::OnMouseMove(QPoint pt) {
    const int place = TileAt(pt);
    if (place < 0) return false;
    for (ui::Option* tile : tiles_) tile->Selected(false, true);
    ui::Option* tile = tiles_[static_cast<std::size_t>(place)];
    const QRect r = tile->GetPos();
    if (InWithdrawCorner({r.x(), r.y(), r.width(), r.height()}, pt.x(), pt.y())) {
        tile->SetAttribute("hotimage", kTileCornerImage);
    } else {
        SetAll(
            *tile,
            {{"hotimage", kTileImage}, {"pushedimage", kTileImage}, {"selectedimage", kTileImage}});
    }
    return false;
}

void MaterialShareWnd::OnAdd() {
    const win::Hwnd mask = OpenMask(module_, GetHWND(), kMaskBarrier, "MaskWnd", true);
    win::EnableWindow(mask, false);
    ui::OpenFileRequest ask;
    ask.owner = GetHWND();
    ask.title = "资料共享";
    ask.multiple = true;
    const std::vector<std::string> chosen = ui::ChooseFilesToOpen(ask);
    if (!chosen.empty()) {
        for (const ShareList::Refusal& refused :
             list_.Add(chosen, [](const std::string& path) { return Public::FileSize(path); }))
            Log("MaterialShareWnd::AddMaterial", "文件" + refused.path + refused.reason);
        StoreList();
        BuildTiles();
    }
    if (mask != 0) win::DestroyWindow(mask);
}

void MaterialShareWnd::OnShare() {
    if (win::IsWindow(mask_)) {
        win::ShowWindow(mask_, false);
        ShowWindow(false);
    }
    const std::vector<SharedFileEntry> entries = list_.entries();
    const win::Hwnd self = GetHWND();
    const win::ThreadId host = hostThread_;
    workers_.Start([entries, folder = shareFolder_, self, host](int serial) {
        ShareReport report{serial, CopyAndSend(entries, folder, host), entries};
        win::PostMessage(self, UM_SHARE_REPORT, 0, 0,
                         win::MakePayload<ShareReport>(std::move(report)));
    });
}

void MaterialShareWnd::OnReport(win::Message& m) {
    const auto* report = m.Data<ShareReport>();
    if (report == nullptr) return;
    workers_.Finish(report->serial);
    if (!report->outcome.posted) return;
    list_.MarkShared(report->sent);
    StoreList();
    for (std::size_t i = 0; i < badges_.size() && i < list_.entries().size(); ++i)
        badges_[i]->SetVisible(list_.entries()[i].Shared);
    if (report->sent.empty()) return;
    // Shown once the files are in the share folder and the pupils have the list.
    if (win::IsWindow(notice_)) win::DestroyWindow(notice_);
    ui::CreateSpec spec;
    spec.owner = GetHWND();
    spec.title = "SmallPromptWnd";
    spec.options.topmost = true;
    notice_ = ui::Open<SmallPromptWnd>(spec);
    if (auto* notice = ui::FromHandle<SmallPromptWnd>(notice_)) {
        notice->CenterWindow();
        notice->ShowWindow(true);
        win::SetTimer(GetHWND(), kShareNoticeTimer, kNoticeTime);
    }
}

void MaterialShareWnd::OnNoticeTimer() {
    win::KillTimer(GetHWND(), kShareNoticeTimer);
    if (win::IsWindow(notice_)) win::PostMessage(notice_, win::kWmClose);
}

void MaterialShareWnd::OnWithdrawConfirmed() {
    const int k = pending_;
    pending_ = -1;
    if (!list_.Withdraw(k)) return;
    StoreList();
    BuildTiles();
    ShareMaterialList(list_.Shared(), hostThread_);
}

void MaterialShareWnd::OnClose() {
    if (!win::IsWindow(mask_)) return;
    win::ShowWindow(mask_, false);
    ShowWindow(false);
}

void MaterialShareWnd::OnRequest(win::Message& m) {
    const char* routine = "MaterialShareWnd::ShareMaterial";
    const auto* text = m.Data<std::string>();
    if (text == nullptr) return;
    lastRequest_ = *text;
    Log(routine, "资料共享接收消息:" + lastRequest_);
    if (lastRequest_.empty()) return;
    const std::optional<FileRequest> request = ParseFileRequest(lastRequest_);
    if (!request) {
        Log(routine, "资料共享请求无法解析，不予回复！");
        return;
    }
    if (list_.FindShared(request->name) == nullptr) {
        Log(routine, "文件" + request->name + "未共享，不予回复！");
        return;
    }
    Log(routine,
        "给学生端发送资料共享消息:" + FileDownloadText(request->name, shareFolder_, ftp_, true));
    if (PostToPupils(hostThread_, FileDownloadText(request->name, shareFolder_, ftp_),
                     request->address))
        Log(routine, "资料共享:Post Message success,WM_MSG_SEND");
    else
        Log(routine, "资料共享:Post Message failed,WM_MSG_SEND");
}

const ui::BindingTable& SmallPromptWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<SmallPromptWnd>("SmallPromptWnd", {"smallprompt.xml"}).Folder(kSkinSubfolder);
    return table;
}
CREST_UI_REGISTER_WINDOW(SmallPromptWnd);

win::Hwnd OpenMaterialShare(const MaterialShareRequest& request, LecternInterface& module) {
    ui::CreateSpec spec;
    spec.owner = request.place.owner;
    spec.title = crest::titles::kMaterialShare;
    const win::Hwnd hwnd =
        ui::Open<MaterialShareWnd>(spec, module, request.hostThreadId, request.s1,
                                   ShareFtpTexts{request.s2, request.s3, request.s4, request.s5},
                                   request.students, request.files, request.place.owner);
    if (auto* window = ui::FromHandle<MaterialShareWnd>(hwnd)) {
        window->CenterWindow();
        window->ShowWindow(true);
    }
    return hwnd;
}

}  // namespace deskpanel
