#pragma once
// LocalMaterialWnd: "本地资料" (1049 x 690, skin "localcomputer.xml"), one
// window per process: files ticked on the desktop and fixed drives (tab
// "本地电脑") or removable drives (tab "U盘"), a grid of 7 columns with
// margin 35, no chosen-files pane. "确定" converts or copies a copy of the
// ticked records into the target folder behind a waiting box, hides the
// window and posts the result to the owner (UM_LOCAL_MATERIAL_LIST, payload
// std::vector<FileItem>); the ticks stay as they were, so each "确定" posts
// one record per ticked file. "close" and "取消" only hide it.

#include <string>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/browse_wnd.h"

namespace deskpanel {

class LocalMaterialWnd : public BrowseWnd {
  public:
    LocalMaterialWnd(crest::win::Hwnd owner, std::string targetFolder)
        : BrowseWnd(kLocalMaterialGrid), owner_(owner), target_(std::move(targetFolder)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;

    const std::vector<FileItem>& chosen() const { return chosen_; }

  protected:
    bool IsChosen(const FileItem& entry) const override;
    void ShowRoot() override;

  private:
    void SwitchTab(bool local);
    void Tick(crest::ui::Control& sender);
    void OnEnsure();

    const crest::win::Hwnd owner_;
    const std::string target_;
    const TempFolderHold hold_;
    std::vector<FileItem> chosen_;
    int localRootWidth_ = 0;
    int udiskRootWidth_ = 0;

    crest::ui::Option* local_ = nullptr;
    crest::ui::Option* udisk_ = nullptr;
    crest::ui::Control* localRoot_ = nullptr;
    crest::ui::Control* udiskRoot_ = nullptr;
};

// The opener of LocalMaterial: the window owned by the request's owner,
// centred on the screen and shown.
crest::win::Hwnd OpenLocalMaterial(const LocalMaterialRequest& request,
                                   const LecternInterface& module);

}  // namespace deskpanel
