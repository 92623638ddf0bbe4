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

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/material_picker_wnd.h"

namespace deskpanel {

// The listing step: (platform base address, second host string, folder ID).
using MySpaceListing = std::function<std::vector<FileItem>(const std::string&, const std::string&,
                                                           const std::string&)>;
// Replaces the listing step (an empty function: back to the one that
// yields nothing).
void SetMySpaceListingForTesting(MySpaceListing listing);
// The entries of a personal-space folder (none in this system).
std::vector<FileItem> MySpaceEntries(const std::string& baseAddress, const std::string& host,
                                     const std::string& folderId);

class MySpaceWnd : public MaterialPickerWnd {
  public:
    MySpaceWnd(LecternInterface& module, std::string baseAddress, std::string host)
        : MaterialPickerWnd(module, nullptr, RecordKey::kIdAndAddress),
          base_(std::move(baseAddress)),
          host_(std::move(host)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    const std::string& folderId() const { return currentFolder(); }

  protected:
    std::string TitleText() const override { return "我的空间"; }
    std::string RootText() const override { return "我的空间 > "; }
    static constexpr crest::ui::ControlName<crest::ui::Button> kRoot{"myspace"};
    std::string RootName() const override { return kRoot.name; }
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

// A personal-space file's preview from `owner`: the file of a row's item
// text "ID,URL" fetched anew (named after the URL's last '|') and made into
// a page where it is one, behind the waiting box, then the preview at
// `place`, with the module's state of `module`. Logs under the caller's
// file and routine.
void PreviewSpaceFile(const LecternInterface& module, crest::win::Hwnd owner,
                      const std::string& itemText, const crest::win::Rect& place,
                      int centredOnScreen, const char* logFile, const char* routine);

// The opener of MySpace: the window run modally at the request's place.
void RunMySpace(const AccountPickerRequest& request, LecternInterface& module);

}  // namespace deskpanel
