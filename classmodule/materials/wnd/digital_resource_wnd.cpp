#include "deskpanel/materials/digital_resource_wnd.h"

#include "common/dialogs/prompt_window.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lookwell.h"
#include "deskpanel/materials/browse_logic.h"
#include "deskpanel/materials/digital_notice.h"
#include "deskpanel/materials/file_types.h"
#include "deskpanel/materials/page_maker.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "platform/com/control.h"
#include "platform/com/runtime.h"
#include "platform/lookwell_pane/pane_interface.h"
#include "platform/registry/registry.h"
#include "platform/ui/window_owner.h"
#include "platform/win/copy_data.h"
#include "platform/win/messaging.h"

namespace deskpanel {
namespace {

namespace com = crest::com;
namespace lookwell = crest::lookwell;
namespace ui = crest::ui;
namespace win = crest::win;
using com::Variant;

// The library's settings: its edition code, sent with "A00" to the platform.
constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\DigitalResource";
constexpr const char* kFilter = "C}F}}I}1|2|3|4|5|6|7|8}";
constexpr const char* kWindowTitle = "DigitalResourceWnd";
constexpr com::SiteRect kPaneRect{0, 48, 590, 446};

std::string EditionCode() {
    namespace reg = crest::registry;
    reg::Key key;
    std::string value;
    if (reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kRead, &key)))
        key.GetString("EditionCode", &value);
    return value;
}

// Calls one member of the pane; its result is not checked.
void Call(com::DispatchObject& pane, com::DispId id, com::Args args) {
    Variant result;
    pane.Invoke(id, com::InvokeKind::kMethod, args, &result);
}

std::string FullWidthColons(const std::string& text) {
    std::string out;
    for (char c : text) out += c == ':' ? std::string("：") : std::string(1, c);
    return out;
}

}  // namespace

DigitalResourceWnd::DigitalResourceWnd(LecternInterface& module, std::string platformIp,
                                       std::string platformPort)
    : MaterialPickerWnd(module, nullptr, RecordKey::kIdAndAddress),
      platformIp_(std::move(platformIp)),
      platformPort_(std::move(platformPort)) {}

DigitalResourceWnd::~DigitalResourceWnd() = default;

const ui::BindingTable& DigitalResourceWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DigitalResourceWnd>("DigitalResourceWnd", {"material.xml"})
            .Include(PickerTable())
            .MadeAtRunTime(kRoot)
            .OnClick(kRoot, &DigitalResourceWnd::OnRoot);
    return table;
}
CREST_UI_REGISTER_WINDOW(DigitalResourceWnd);

void DigitalResourceWnd::InitWindow() {
    MaterialPickerWnd::InitWindow();
    if (LoadFtpSettings()) DigitalResourceLibrary();
}

bool DigitalResourceWnd::LoadFtpSettings() {
    std::string first;
    if (!Public::GetSubSystemServerInfo(platformIp_, platformPort_, "A00", EditionCode(), first,
                                        libraryAddress_)) {
        crest::dialogs::PromptOptions options;
        options.flavour = crest::dialogs::PromptFlavour::kDeskpanel;
        options.log = ModuleDialogLog("DigitalResourceWnd::LoadFtpSettings");
        options.title = "DesktopControlPromptWnd";
        crest::dialogs::ShowPromptWindow(GetHWND(), "数字化资源库未安转！", 1, "知道了", "", 3,
                                         options);
        // Posted: the modal loop that follows ends at once.
        Close(1);
        return false;
    }
    // Only the component of the program folder is asked for the account.
    LookwellLibrary lookwell;
    if (FillDigitalResourceFtp(lookwell, libraryAddress_)) ftp_ = DigitalResourceFtp();
    return true;
}

void DigitalResourceWnd::DigitalResourceLibrary() {
    auto made = com::CreateObject(lookwell::kPaneProgId);
    std::shared_ptr<com::DispatchObject> pane = made ? made.value() : nullptr;
    auto* answers = dynamic_cast<com::Interfaces*>(pane.get());
    auto* sited = dynamic_cast<com::SitedControl*>(pane.get());
    if (answers == nullptr || sited == nullptr || !answers->Answers(lookwell::kPaneIid)) {
        Log("DigitalResourceLibrary", "数字化资源库控件注册失败！");
        return;
    }
    site_ = std::make_shared<com::WindowSite>(GetHWND());
    const auto placed = sited->SetSite(site_, kPaneRect);
    if (!placed || placed.value() == 0) {
        Log("DigitalResourceLibrary", "数字化资源库控件注册失败！");
        return;
    }
    pane_ = std::move(pane);
    paneWindow_ = static_cast<win::Hwnd>(placed.value());
    const LibraryHostPort at = LibraryHostPortOf(libraryAddress_);
    Call(*pane_, lookwell::kSetLibrary,
         {Variant::String(at.host), Variant::String(at.port), Variant::String(kFilter),
          Variant::String("1")});
    Call(*pane_, lookwell::kSetPaneSize,
         {Variant::I4(kPaneRect.width), Variant::I4(kPaneRect.height)});
    Call(*pane_, lookwell::kSetNoticeWindow, {Variant::String(kWindowTitle)});
    Call(*pane_, lookwell::kSetChooseMode, {Variant::String("1")});
    Call(*pane_, lookwell::kSetDisplayOption, {Variant::I4(6)});
    std::int64_t removal = 0;
    Call(*pane_, lookwell::kGetRemovalWindow, {Variant::RefI8(&removal)});
    removalWindow_ = static_cast<win::Hwnd>(removal);
}

win::Lresult DigitalResourceWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    handled = false;
    if (m.id != win::kWmCopyData) return 0;
    const auto* notice = m.Data<win::CopyData>();
    if (notice == nullptr) return 0;
    // Only the hosted pane chooses resources: a notice of any other window is
    // not taken.
    if (paneWindow_ == 0 || static_cast<win::Hwnd>(m.wparam) != paneWindow_) {
        Log("OnCopyData", "通知不是数字化资源库控件发来的，已忽略！");
        return 0;
    }
    OnCopyData(notice->data, notice->bytes);
    return 0;
}

void DigitalResourceWnd::OnCopyData(std::uintptr_t data, const std::string& text) {
    const DigitalNotice notice = ParseDigitalNotice(text);
    if (notice.command != "Select" && notice.command != "View") return;
    if (!notice.parsed) {
        Log("OnCopyData", "数字化资源库通知的内容无法读取，已忽略：" + notice.command);
        return;
    }
    const std::string path = ChooseResourcePath(notice.filePath, notice.resourceType);
    if (notice.command == "View") {
        Preview(notice.resourceName, "/" + path);
        return;
    }
    if (data == 1) {
        AddChosen({notice.resourceId, SourceCode(), notice.resourceName, path, ""});
    } else if (data == 0) {
        if (const auto k = picked_.RowOfId(notice.resourceId)) RemoveChosen(*k);
    }
    fileList()->SetMinHeight(picked_.size() * kChosenRowPitch);
    UpdateButtons();
}

std::string DigitalResourceWnd::RowIconOfRecord(const FileItem& item) const {
    const std::size_t dot = item.Path.rfind('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : LowerAscii(item.Path.substr(dot));
    if (extension == ".srt" || extension == ".lrc") return "file='file/16.png' dest='50,9,65,26'";
    return RowIcon(item.Path);
}

void DigitalResourceWnd::OnRecordRemoved(const FileItem& item) {
    if (removalWindow_ == 0) return;
    win::Boxed<std::string> text("0," + item.ID);
    win::SendMessage(removalWindow_, lookwell::kRemovalMessage, 0, 0, &text);
}

crest::win::Rect DigitalResourceWnd::PreviewRect() const {
    // Centred on the host main window, then once more on this window.
    return CentredOn(GetRect(), kPreviewWidth, kPreviewHeight);
}

void DigitalResourceWnd::OnPreview(ui::Control& button) {
    const std::string data = button.GetUserData();
    const std::size_t comma = data.find(',');
    const std::string path = comma == std::string::npos ? std::string() : data.substr(comma + 1);
    const auto k = picked_.RowOfPath(path);
    Preview(k ? picked_.rows()[static_cast<std::size_t>(*k)].Name : std::string(), "/" + path);
}

void DigitalResourceWnd::Preview(const std::string& name, const std::string& remotePath) {
    const std::string folder = TempFolder();
    const DigitalResourceFtpInfo ftp = ftp_;
    std::string shown = folder;
    RunBehindWaitingWnd(GetHWND(), [&] {
        const bool fetched = Public::FtpDownloadSingleFile(ftp.host, ftp.user, ftp.password,
                                                           ftp.port, name, remotePath, folder) == 1;
        Log("DownloadAndConversion", remotePath + (fetched ? "下载成功！" : "下载失败！"));
        const std::string local = DigitalLocalName(name, remotePath);
        if (local.empty()) return;  // nothing to name in the folder: the folder is shown
        const std::string file = folder + "/" + local;
        if (PageConversionOf(file) == PageConversion::kNone) {
            shown = file;
            return;
        }
        std::string page = folder;
        const bool made = MakePage(file, page);
        Log("DownloadAndConversion",
            "文件" + file + (made ? "转换成网页成功！" : "转换成网页失败！"));
        shown = page;
    });
    if (GetHWND() == 0) return;
    // The preview opens whatever the download and conversion gave.
    RunPreviewAt(module_, {GetHWND(), PreviewRect(), false}, FullWidthColons(name), shown, 0);
}

void DigitalResourceWnd::OnBeginClass() {
    module_.SelectedMaterials = picked_.rows();
    Close(1);
}

void DigitalResourceWnd::OnDestroy() {
    // The pane's window goes with this one; the pane itself with it.
    if (auto* sited = dynamic_cast<com::SitedControl*>(pane_.get()))
        (void)sited->SetSite(nullptr, {});
    pane_.reset();
    paneWindow_ = removalWindow_ = 0;
}

void RunDigitalResource(const AccountPickerRequest& request, LecternInterface& module) {
    ui::Owned<DigitalResourceWnd> window(module, request.a, request.b);
    ui::CreateSpec spec = PlacedSpec(request.place, kWindowTitle);
    ui::ShowModal(window, spec);
}

}  // namespace deskpanel
