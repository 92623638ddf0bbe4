// The "确定" worker of the add-material dialog.
#include <filesystem>

#include "common/log/mask.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/materials/add_file_wnd.h"
#include "deskpanel/materials/recorded_address.h"
#include "deskpanel/public.h"
#include "deskpanel/recorded_download.h"

namespace deskpanel {
namespace {

constexpr const char* kRecordedSource = "3";

void Log(const std::string& text) { WindowLog("AddFileWnd.cpp", "AddFileWnd::FetchChosen", text); }

// A recording's FTP fetch into `folder`, alone, so that a failed one leaves
// the others to be fetched; false when it is not there afterwards.
bool FetchRecordingInto(FileItem& item, const std::string& folder) {
    const std::optional<RecordedAddress> at = ParseRecordedAddress(item.Path);
    if (!at || RecordingFileName(at->remote).empty()) {
        Log("录播文件地址无法使用，未下载！" + MaskRecordedCenterPath(item.Path));
        return false;
    }
    crest::log::AddSecretValue(at->password);
    std::vector<FileItem> one{item};
    if (Public::DownloadFilesFromRecordedCenter(one, folder) != 1) return false;
    item = one.front();
    return true;
}

}  // namespace

void FetchChosenMaterials(std::vector<FileItem>& chosen, const std::string& folder) {
    std::vector<FileItem> fetched;
    for (FileItem& item : chosen) {
        if (item.Source == kRecordedSource && !FetchRecordingInto(item, folder)) {
            Log(item.Name + "下载失败，不加入资料！");
            continue;
        }
        fetched.push_back(item);
    }
    Public::DownloadFilesFromPersonDiskAndConversion(&fetched, folder);
    // What the conversion names must be there: a failed fetch or copy leaves
    // a path to nothing, which the lesson could not open.
    chosen.clear();
    for (FileItem& item : fetched) {
        std::error_code ec;
        if (std::filesystem::exists(item.Path, ec)) {
            chosen.push_back(std::move(item));
        } else {
            Log(item.Name + "未取得，不加入资料！");
        }
    }
}

}  // namespace deskpanel
