#include "callprogram/viewdeck_binding.h"

#include <glog/logging.h>

#include "callprogram/viewdeck_exports.h"
#include "common/records/tool_messages.h"

namespace lectern {

namespace vd = viewdeck;

void ViewdeckBinding::LoadViewdeck(bool group_teaching, const std::string& program_folder,
                                   const std::string& parameters, void* deskpanel) {
    if (!group_teaching) return;
    std::string folder = program_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string error;
    library_ = crest::dl::Library::Load(folder + kViewdeckFile, &error);
    if (!library_) {
        LOG(ERROR) << "加载Viewdeck.dll失败！ " << error;
        return;
    }
    if (auto* init = library_->FindAs<vd::InitViewdeckFn>("InitViewdeck"))
        init(parameters.c_str(), deskpanel);
}

void ViewdeckBinding::UnloadViewdeck() {
    if (!library_) {
        LOG(ERROR) << "卸载Viewdeck.dll失败！";
        return;
    }
    if (auto* uninit = library_->FindAs<vd::UnInitViewdeckFn>("UnInitViewdeck")) uninit();
    library_.reset();
}

int ViewdeckBinding::CallShowViewdeck() {
    if (!library_) {
        LOG(ERROR) << "显示Viewdeck失败！";
        return 0;
    }
    auto* show = library_->FindAs<vd::ShowViewdeckFn>("ShowViewdeck");
    return show != nullptr ? show() : 0;
}

void ViewdeckBinding::CallHideViewdeck() {
    if (!library_) {
        LOG(ERROR) << "隐藏Viewdeck失败！";
        return;
    }
    if (auto* hide = library_->FindAs<vd::HideViewdeckFn>("HideViewdeck")) hide();
}

void ViewdeckBinding::CallNotifyToViewdeck(bool group_teaching, const std::string& text) {
    if (!group_teaching) return;
    LOG(INFO) << "通知Viewdeck！" << text;
    if (!library_) {
        LOG(ERROR) << "通知Viewdeck失败！";
        return;
    }
    LOG(INFO) << text;
    if (auto* notify = library_->FindAs<vd::NotifyToViewdeckFn>("NotifyToViewdeck"))
        notify(crest::WM_TOOL_WND_MSG, 0, text.c_str());
}

}  // namespace lectern
