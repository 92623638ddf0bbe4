#pragma once
// MySpaceWnd: the teacher's personal space (modal, "material.xml", heading
// "我的空间"). Entries come from the listing step by folder ID; a tile's
// user data is its item text "ID,Path", and chosen records (Source "1")
// are matched by ID. The listing step of this system yields no entries, so
// every folder shows "暂时没有资料~"; tests put a listing in its place.
// Every preview downloads through the worker (name after the last '|').
// "beginclass" hands the choice to SelectedMaterials; nothing is posted.

#include <functional>
#include <string>
#include <vector>

#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/material_picker_wnd.h"

namespace deskpanel {

// The listing step: (platform base address, second host string, folder ID).
using MySpaceListing = std::function<std::vector<FileItem>(const std::string&, const std::string&,
                                                           const std::string&)>;
// Replaces the listing step (an empty function: back to the one that
// yields nothing).
void SetMySpaceListingForTesting(MySpaceListing listing);

class MySpaceWnd : public MaterialPickerWnd {
  public:
    MySpaceWnd(std::string baseAddress, std::string host)
        : MaterialPickerWnd(nullptr, RecordKey::kIdAndAddress),
          base_(std::move(baseAddress)),
          host_(std::move(host)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    const std::string& folderId() const { return currentFolder(); }

  protected:
    std::string TitleText() const override { return "我的空间"; }
    std::string RootText() const override { return "我的空间 > "; }
    std::string RootName() const override { return "myspace"; }
    std::string SourceCode() const override { return "1"; }
    std::string BeginClassLog() const override { return "关闭我的空间窗口！"; }
    const char* LogFile() const override { return "MySpaceWnd.cpp"; }

    void ShowRoot() override { ListFolder(""); }
    std::vector<FileItem> ListEntries(const std::string& folderId) override;
    crest::win::Rect PreviewRect() const override;
    void OnPreview(crest::ui::Control& button) override;
    void OnBeginClass() override;
    void OnCancel() override { Close(1); }

  private:
    const std::string base_, host_;
};

// The opener of MySpace: the window run modally at the request's place.
void RunMySpace(const AccountPickerRequest& request);

}  // namespace deskpanel
