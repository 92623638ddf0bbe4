#pragma once
// RecordedCenterWnd: the recorded-lesson centre (modeless, "material.xml",
// heading "录播中心", Source "3"). The platform's package version picks the
// API once per top-level load: 5300 and above list the teacher's classroom
// folders and their content (REST), 5200 to 5299 the teacher's root folder
// (the old API), below that nothing. Tiles carry "ID,address"; records are
// matched by ID and keep the recording's FTP address, which the later
// download reads. A preview fetches the recording by FTP into the temp
// folder (once per address) and opens it.

#include <string>
#include <vector>

#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/material_picker_wnd.h"

namespace deskpanel {

class RecordedCenterWnd : public MaterialPickerWnd {
  public:
    RecordedCenterWnd(std::string address, std::string teacherId, std::vector<FileItem>* host)
        : MaterialPickerWnd(host, RecordKey::kIdAndAddress),
          address_(std::move(address)),
          teacher_(std::move(teacherId)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    int packageVersion() const { return version_; }

  protected:
    std::string TitleText() const override { return "录播中心"; }
    std::string RootText() const override { return "录播中心 > "; }
    std::string RootName() const override { return "recordedcenter"; }
    std::string SourceCode() const override { return "3"; }
    std::string BeginClassLog() const override { return "关闭录播中心窗口！"; }
    const char* LogFile() const override { return "RecordedCenterWnd.cpp"; }

    void ShowRoot() override;
    std::vector<FileItem> ListEntries(const std::string& folderId) override;
    std::string TileIconOf(const std::string&) const override {
        return "file='file/11.png' dest='20,10,65,60'";
    }
    std::string RowIconOf(const std::string&) const override {
        return "file='file/22.png' dest='50,9,65,26'";
    }
    FileItem RecordOf(const crest::ui::Control& tile) const override;
    void OnPreview(crest::ui::Control& button) override;
    void OnDestroy() override;

  private:
    const std::string address_, teacher_;
    int version_ = -1;
};

// Fetches the recording of a tile's item text "ID,address" into `folder`;
// the path to preview (the folder when the address cannot be used). Logs
// what it does without the password. Runs on the preview's worker.
std::string FetchRecording(const std::string& itemText, const std::string& folder);

crest::win::Hwnd OpenRecordedCenter(const RecordedCenterRequest& request);

}  // namespace deskpanel
