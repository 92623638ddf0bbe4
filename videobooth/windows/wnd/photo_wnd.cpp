#include "dorided/photo_wnd.h"

#include <filesystem>
#include <system_error>

#include "dorided/booth_dialogs.h"
#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "dorided/client_rules.h"
#include "dorided/colour_key.h"
#include "dorided/photo_names.h"
#include "platform/text/profile.h"
#include "platform/thread/named_thread.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "skin/ListPhotoItem.h"
#include "skin/PhotoUI.h"

namespace crest::booth {

namespace skin = crest::skin::PhotoUI;
namespace item_skin = crest::skin::ListPhotoItem;

namespace {

constexpr const char* kItemSkin = "ListPhotoItem.xml";
constexpr const char* kCopyFailed = "图片复制失败！";

// Copies `from` to `to`, replacing what is there. False when it failed.
bool CopyPicture(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        BoothLog().Writef("图片复制失败：%s -> %s (%s)", from.c_str(), to.c_str(),
                          ec.message().c_str());
    return !ec;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void Prompt(const std::string& text, int icon) {
    ShowPromptWindow(0, text, icon, "知道了", "知道了", 3);
}

}  // namespace

const ui::BindingTable& PhotoWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<PhotoWnd>("PhotoWnd", {"PhotoUI.xml"})
            .Bind(&PhotoWnd::photo_, skin::photo)
            .Bind(&PhotoWnd::chooseAll_, skin::chooseall)
            .Bind(&PhotoWnd::class_, skin::class_)
            .Bind(&PhotoWnd::save_, skin::btnSave)
            .Bind(&PhotoWnd::right_, skin::right)
            .OnClick(skin::chooseall, &PhotoWnd::OnChooseAll)
            .OnClick(skin::class_, &PhotoWnd::OnHandOff)
            .OnClick(skin::btnSave, &PhotoWnd::OnSave)
            .OnClick(skin::right, &PhotoWnd::OnHide)
            // Each photo's tick box, made with its item.
            .OnClickWithin(skin::photo, &PhotoWnd::OnItemControlClick)
            .OnMessage(WM_BOOTH_PHOTO_ADDED, &PhotoWnd::OnPhotoAdded);
    return table;
}
CREST_UI_REGISTER_WINDOW(PhotoWnd);

PhotoWnd::PhotoWnd(BoothCommandLine command_line, std::string photoFolder)
    : commandLine_(std::move(command_line)), photoFolder_(std::move(photoFolder)) {}

PhotoWnd::~PhotoWnd() { WaitForSaves(); }

void PhotoWnd::InitWindow() {
    const bool handOff = commandLine_.IsHandOff();
    if (handOff)
        BoothLog().Writef("列表界面 启动参数：%llu %s",
                          static_cast<unsigned long long>(commandLine_.NoticeWindow()),
                          commandLine_.HandOffFolder().c_str());
    class_->SetVisible(handOff);
    save_->SetVisible(!handOff);
    right_->SetAttribute("pos",
                         "1," + std::to_string((win::ScreenSize().height - 112) / 2) + ",0,0");
    SetColourKey(kBoothColourKey);
}

void PhotoWnd::OnDestroy() { WaitForSaves(); }

void PhotoWnd::WaitForSaves() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(savesMutex_);
        running.swap(saves_);
    }
    for (std::thread& t : running) t.join();
}

int PhotoWnd::ItemCount() const { return photo_->GetCount(); }

ui::Control* PhotoWnd::ItemPart(int position, const std::string& name) const {
    ui::Control* item = photo_->GetItemAt(position);
    return item != nullptr ? item->FindControl(name) : nullptr;
}

ui::CheckBox* PhotoWnd::ItemCheck(int position) const {
    return dynamic_cast<ui::CheckBox*>(ItemPart(position, item_skin::choose.name));
}

std::string PhotoWnd::ItemPicture(int position) const {
    ui::Control* pic = ItemPart(position, item_skin::pic.name);
    return pic != nullptr ? PathOfPictureImage(pic->BkImage()) : std::string();
}

void PhotoWnd::SetPhotoImage(int position, const std::string& path) {
    if (ui::Control* pic = ItemPart(position, item_skin::pic.name))
        pic->SetBkImage(PictureImageText(path));
}

win::Lresult PhotoWnd::OnPhotoAdded(win::Message& m) {
    const PhotoPath* added = m.Data<PhotoPath>();
    if (added == nullptr) return 0;
    ui::SkinBuilder builder(Resources());
    std::string error;
    std::unique_ptr<ui::Control> item = builder.BuildFile(kItemSkin, nullptr, &error);
    ui::Control* pic = item ? item->FindControl(item_skin::pic.name) : nullptr;
    ui::Control* order = item ? item->FindControl(item_skin::order.name) : nullptr;
    auto* choose =
        item ? dynamic_cast<ui::CheckBox*>(item->FindControl(item_skin::choose.name)) : nullptr;
    ui::Control* straight = item ? item->FindControl(item_skin::straight.name) : nullptr;
    if (pic == nullptr || order == nullptr || choose == nullptr || straight == nullptr) {
        BoothLog().Writef("照片列表项无法读取：%s", error.c_str());
        return 0;
    }
    pic->SetBkImage(PictureImageText(added->path));
    order->SetText(std::to_string(photo_->GetCount() + 1));
    order->SetUserData(std::to_string(nextNumber_));
    item->SetUserData(added->path);
    straight->SetVisible(false);
    choose->SetCheck(true, false);
    photo_->Add(std::move(item));
    bool all = true;
    for (int i = 0; i < photo_->GetCount(); ++i)
        if (ui::CheckBox* box = ItemCheck(i); box == nullptr || !box->IsChecked()) all = false;
    chooseAll_->SetCheck(all, false);
    ++nextNumber_;
    return 0;
}

void PhotoWnd::Notify(ui::NotifyMsg& msg) {
    if (msg.type == ui::kNotifyItemClick && msg.sender != nullptr &&
        photo_->GetItemIndex(msg.sender) >= 0) {
        OnItemClick(static_cast<int>(msg.wparam));
    }
}

void PhotoWnd::OnItemControlClick(ui::NotifyMsg& msg) {
    if (msg.sender != nullptr && msg.sender->GetName() == item_skin::choose.name)
        OnChoose(msg.sender);
}

void PhotoWnd::OnChooseAll() {
    // The click comes before the box changes: it takes the other state.
    const bool check = !chooseAll_->IsChecked();
    for (int i = 0; i < photo_->GetCount(); ++i)
        if (ui::CheckBox* box = ItemCheck(i)) box->SetCheck(check, false);
}

void PhotoWnd::OnChoose(ui::Control* sender) {
    auto* clicked = dynamic_cast<ui::CheckBox*>(sender);
    if (clicked == nullptr) return;
    if (clicked->IsChecked()) {  // this click unchecks it
        chooseAll_->SetCheck(false, false);
        return;
    }
    bool others = true;
    for (int i = 0; i < photo_->GetCount(); ++i) {
        ui::CheckBox* box = ItemCheck(i);
        if (box != nullptr && box != clicked && !box->IsChecked()) others = false;
    }
    chooseAll_->SetCheck(others, false);
}

void PhotoWnd::OnItemClick(int position) {
    ui::Control* marker = ItemPart(position, item_skin::straight.name);
    if (marker == nullptr) return;
    if (marker->IsVisible()) {
        PostToBooth(kClientTitle, WM_BOOTH_SHOW_LIVE);
        marker->SetVisible(false);
        current_ = position;
        return;
    }
    if (ui::Control* shown = ItemPart(current_, item_skin::straight.name)) shown->SetVisible(false);
    marker->SetVisible(true);
    current_ = position;
    const ui::Control* order = ItemPart(position, item_skin::order.name);
    int number = 0;
    try {
        number = std::stoi(order->GetUserData());
    } catch (const std::exception&) {
    }
    ShownPhoto shown(position + 1, number, ItemPicture(position));
    SendToBooth(kClientTitle, WM_BOOTH_SHOW_PHOTO, 0, 0, &shown);
}

void PhotoWnd::ReturnToLive() {
    ui::Control* marker = ItemPart(current_, item_skin::straight.name);
    if (marker == nullptr || !marker->IsVisible()) return;
    marker->SetVisible(false);
    PostToBooth(kClientTitle, WM_BOOTH_SHOW_LIVE);
}

std::vector<std::string> PhotoWnd::CheckedPictures() const {
    std::vector<std::string> pictures;
    for (int i = 0; i < photo_->GetCount(); ++i)
        if (ui::CheckBox* box = ItemCheck(i); box != nullptr && box->IsChecked())
            pictures.push_back(ItemPicture(i));
    return pictures;
}

void PhotoWnd::OnHandOff() {
    const std::string folder = commandLine_.HandOffFolder();
    std::vector<std::string> names;
    bool copied = true;
    for (const std::string& picture : CheckedPictures()) {
        const std::string name = FileNameOf(picture);
        copied = CopyPicture(picture, InFolder(folder, name)) && copied;
        names.push_back(name);
    }
    if (names.empty()) {
        Prompt("请选择图片进行上课！", 5);
        return;
    }
    // The teacher program opens what class.ini names, and closing the booth
    // removes the only other copies: hand off only what arrived whole.
    std::string error;
    if (!copied || !text::WriteProfileString(InFolder(folder, "class.ini"), "ClassSet", "Imgs",
                                             ImagesValue(names), &error)) {
        if (!error.empty()) BoothLog().Writef("class.ini 写入失败：%s", error.c_str());
        Prompt(kCopyFailed, 4);
        return;
    }
    if (const win::Hwnd owner = commandLine_.NoticeWindow())
        win::PostMessage(owner, WM_BOOTH_IMAGES_MSG);
    PostToBooth(kFrameTitle, win::kWmClose);
}

void PhotoWnd::OnSave() {
    std::vector<std::string> names;
    for (const std::string& picture : CheckedPictures()) names.push_back(FileNameOf(picture));
    if (names.empty()) {
        Prompt("未选择图片！", 5);
        return;
    }
    const std::string folder = ChooseFolder(FindBoothWindow(kClientTitle));
    if (folder.empty()) return;
    saveFolder_ = folder;
    chosenNames_ = names;
    // The worker copies what was chosen now; a later save does not touch it.
    dialogs::WaitingTicket ticket = ShowWaitingWindow(0, "正在保存图片...");
    std::lock_guard lock(savesMutex_);
    saves_.push_back(crest::thread::StartNamed(
        "photo-save", [names = std::move(names), folder, from = photoFolder_,
                       ticket = std::move(ticket)]() mutable {
            bool copied = true;
            for (const std::string& name : names)
                copied = CopyPicture(InFolder(from, name), InFolder(folder, name)) && copied;
            ticket.Close();
            if (copied)
                ShowTipWindow(0, "图片保存成功！", 3, 1500);
            else
                ShowTipWindow(0, kCopyFailed, 4, 1500);
        }));
}

void PhotoWnd::OnHide() {
    ShowWindow(false);
    if (const win::Hwnd expand = FindBoothWindow(kExpandTitle)) {
        win::SetTopmost(expand, true);
        win::ShowWindow(expand, true);
    }
}

bool PhotoWnd::OnMouseMove(QPoint) {
    PostToBooth(kClientTitle, WM_BOOTH_DRAG_CANCEL);
    return false;
}

}  // namespace crest::booth
