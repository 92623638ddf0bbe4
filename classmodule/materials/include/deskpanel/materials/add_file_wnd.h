#pragma once
// AddFileWnd: "添加资料" (modal, 1049 x 690, skin "addfile.xml"), the
// materials of a lesson gathered from four sources at once: the tabs
// "本地电脑", "U盘", "录播中心" and "我的空间" (the last hidden by the skin),
// each with its root button, the browse pane of the pickers and one chosen
// list (rows of "singlefile.xml") that keeps the files of every source
// across tab changes. Tiles and row buttons carry their source's names
// ("recordedfile", "spacedelete", ...). A row's preview: local files as the
// local pickers do (the presentation on show excepted), recordings fetched
// by FTP, personal-space files through the download-and-convert worker;
// the cover "BkControl" (where the skin has it) stands over the dialog
// while a local or recorded preview runs. "确定" hides the dialog, fetches
// and converts the chosen files into the destination folder behind a
// waiting box owned by "ClassShadowWnd" and hands the result to
// SelectedMaterials; "close" and "取消" hand back nothing.

#include <string>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/add_file_logic.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/materials/recorded_center_wnd.h"

namespace deskpanel {

class AddFileWnd : public MaterialPickerWnd {
  public:
    // The platform base address, the recorded centre's address, the second
    // host string, the teacher's ID, the destination folder, the name of the
    // presentation on show.
    AddFileWnd(LecternInterface& module, std::string baseAddress, std::string recordedAddress,
               std::string spaceHost, std::string teacherId, std::string destFolder,
               std::string openPresentation);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // What the tests look at.
    AddFileTab tab() const { return tab_; }
    const std::vector<FileItem>& chosen() const { return picked_.rows(); }
    crest::ui::Control* previewCover() const { return cover_; }

  protected:
    std::string TitleText() const override { return "添加资料"; }
    std::string RootText() const override { return RootTextOf(tab_); }
    std::string RootName() const override { return RootNameOf(tab_); }
    std::string SourceCode() const override { return SourceCodeOf(tab_); }
    std::string BeginClassLog() const override { return {}; }
    const char* LogFile() const override { return "AddFileWnd.cpp"; }

    void InitWindow() override;
    void ShowRoot() override;
    std::vector<FileItem> ListEntries(const std::string& folder) override;
    std::string TileName(bool folder) const override;
    std::string TileIconOf(const std::string& name) const override;
    std::string RowIconOf(const std::string& name) const override;
    std::string RowSkin() const override { return "singlefile.xml"; }
    FileItem RecordOf(const crest::ui::Control& tile) const override;
    void DecorateRow(const ChosenRow& row, const FileItem& item) override;
    crest::win::Rect PreviewRect() const override;
    int PreviewCentredOnScreen() const override { return 1; }
    void OnPreview(crest::ui::Control& button) override;
    void OnCancel() override { Close(1); }

  private:
    void SwitchTab(AddFileTab tab);
    void OnRecordedPreview(crest::ui::Control& button);
    void OnSpacePreview(crest::ui::Control& button);
    void OnEnsure();
    void ShowCover(bool shown);

    const std::string base_, spaceHost_, dest_, openPresentation_;
    RecordedCenterListing recorded_;
    AddFileTab tab_ = AddFileTab::kLocal;
    int rootWidths_[4] = {0, 0, 0, 0};
    crest::ui::Control* roots_[4] = {nullptr, nullptr, nullptr, nullptr};

    crest::ui::Control* cover_ = nullptr;
};

// Fetches and converts the chosen files of every source into `folder`:
// recordings by FTP one at a time (an address that cannot be used is not
// cut, and a failed one leaves the others to be fetched), personal-space
// files by HTTP, then every file made into a page or copied. What could not
// be fetched, made or copied leaves the list. Runs on the "确定" worker.
void FetchChosenMaterials(std::vector<FileItem>& chosen, const std::string& folder);

// The opener of AddFile: the dialog run modally at the request's place.
void RunAddFile(const AddFileRequest& request, LecternInterface& module);

}  // namespace deskpanel
