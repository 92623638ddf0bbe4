#pragma once
// RecordedCenterWnd: the recorded-lesson centre (modeless, "material.xml",
// heading "录播中心", Source "3"). The platform's package version picks the
// API once per top-level load: 5300 and above list the teacher's classroom
// folders and their content (REST), 5200 to 5299 the teacher's root folder
// (the old API), below that nothing. Tiles carry "ID,address"; records are
// matched by ID and keep the recording's FTP address, which the later
// download reads. A preview fetches the recording by FTP into the temp
// folder (once per address) and opens it.

#include <optional>
#include <string>
#include <vector>

#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/material_picker_wnd.h"

namespace deskpanel {

// Every recording's tile and chosen row show the video icon.
inline constexpr const char* kRecordingTileIcon = "file='file/11.png' dest='20,10,65,60'";
inline constexpr const char* kRecordingRowIcon = "file='file/22.png' dest='50,9,65,26'";

// The recorded centre's listings for one teacher at one platform address.
// The top level asks the package version, which then picks the API of the
// folder listings: 5300 and above the classroom folders and their content,
// 5200 to 5299 the teacher's root folder through the old API, below that
// (or no answer) nothing.
class RecordedCenterListing {
  public:
    RecordedCenterListing(std::string address, std::string teacherId)
        : address_(std::move(address)), teacher_(std::move(teacherId)) {}

    struct TopLevel {
        bool classrooms = false;             // the version lists classroom folders
        std::vector<FileItem> roots;         // those folders
        std::optional<std::string> rootDir;  // else the teacher's root folder ID
    };
    TopLevel LoadTopLevel();
    std::vector<FileItem> List(const std::string& folderId) const;
    int version() const { return version_; }

  private:
    std::string address_, teacher_;
    int version_ = -1;
};

class RecordedCenterWnd : public MaterialPickerWnd {
  public:
    RecordedCenterWnd(LecternInterface& module, std::string address, std::string teacherId,
                      std::vector<FileItem>* host)
        : MaterialPickerWnd(module, host, RecordKey::kIdAndAddress),
          listing_(std::move(address), std::move(teacherId)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    int packageVersion() const { return listing_.version(); }

  protected:
    std::string TitleText() const override { return "录播中心"; }
    std::string RootText() const override { return "录播中心 > "; }
    static constexpr crest::ui::ControlName<crest::ui::Button> kRoot{"recordedcenter"};
    std::string RootName() const override { return kRoot.name; }
    std::string SourceCode() const override { return "3"; }
    std::string BeginClassLog() const override { return "关闭录播中心窗口！"; }
    const char* LogFile() const override { return "RecordedCenterWnd.cpp"; }

    void ShowRoot() override;
    std::vector<FileItem> ListEntries(const std::string& folderId) override;
    std::string TileIconOf(const std::string&) const override { return kRecordingTileIcon; }
    std::string RowIconOf(const std::string&) const override { return kRecordingRowIcon; }
    FileItem RecordOf(const crest::ui::Control& tile) const override;
    void OnPreview(crest::ui::Control& button) override;
    void OnDestroy() override;

  private:
    RecordedCenterListing listing_;
};

// Fetches the recording of a tile's item text "ID,address" into `folder`;
// the path to preview (the folder when the address cannot be used). Logs
// what it does without the password, under the caller's file and routine.
// Runs on the preview's worker.
std::string FetchRecording(const std::string& itemText, const std::string& folder,
                           const char* logFile = "RecordedCenterWnd.cpp",
                           const char* routine = "RecordedCenterWnd::Download");

crest::win::Hwnd OpenRecordedCenter(const RecordedCenterRequest& request, LecternInterface& module);

}  // namespace deskpanel
