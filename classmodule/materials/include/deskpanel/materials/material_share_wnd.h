#pragma once
// MaterialShareWnd: the files the teacher shares with the pupils (skin
// "materialshare.xml"), one tile each with an "add" tile after them, over
// the full-screen mask "MaterialShareMaskWnd" that owns it. "共享" copies
// every listed file into the share folder on a worker and sends the pupils
// the list; a tile's top right corner withdraws its file after a question;
// a pupil's request for one shared file is answered to that pupil alone.
// "close" only hides the window and its mask: the list stays.

#include <string>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/share_logic.h"
#include "deskpanel/materials/share_workers.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

// The worker's report to its window (payload ShareReport).
inline constexpr crest::win::MessageId UM_SHARE_REPORT = 2250;
// Timer 1 of the window closes the notice of a share.
inline constexpr crest::win::TimerId kShareNoticeTimer = 1;

struct ShareReport {
    int serial = 0;
    ShareOutcome outcome;
    std::vector<SharedFileEntry> sent;  // the files the worker handled
};

class MaterialShareWnd : public crest::ui::SkinnedWindow {
  public:
    // s1 the share folder; s2 to s5 the FTP texts handed on to the pupils;
    // the pupils and the files are kept unread. `mask` owns the window.
    MaterialShareWnd(LecternInterface& module, crest::win::ThreadId hostThread, std::string s1,
                     ShareFtpTexts ftp, std::vector<std::string> students,
                     std::vector<FileItem> files, crest::win::Hwnd mask);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    void OnDestroy() override { workers_.JoinAll(); }
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    const ShareList& list() const { return list_; }
    const std::string& lastRequest() const { return lastRequest_; }
    // The notice of the last share while it is shown (else 0 or gone).
    crest::win::Hwnd notice() const { return notice_; }
    int runningShares() const { return workers_.Running(); }

  private:
    void BuildTiles();
    void StoreList();
    // The tile at a window point, -1 for none.
    int TileAt(QPoint pt) const;
    void OnAdd();
    void OnShare();
    void OnClose();
    void OnRequest(crest::win::Message& m);
    void OnWithdrawConfirmed();
    void OnReport(crest::win::Message& m);
    void OnNoticeTimer();

    LecternInterface& module_;
    crest::win::ThreadId hostThread_;
    std::string shareFolder_;
    ShareFtpTexts ftp_;
    std::vector<std::string> students_;
    std::vector<FileItem> files_;
    crest::win::Hwnd mask_;
    ShareList list_;
    std::vector<crest::ui::Option*> tiles_;
    std::vector<crest::ui::Label*> badges_;
    crest::ui::Option* add_ = nullptr;
    int pending_ = -1;  // the tile being withdrawn
    std::string lastRequest_;
    crest::win::Hwnd notice_ = 0;
    ShareWorkers workers_;

    crest::ui::Container* client_ = nullptr;
};

// SmallPromptWnd: "操作成功" for two seconds after a share (skin "smallprompt.xml").
class SmallPromptWnd : public crest::ui::SkinnedWindow {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    bool OnKey(const crest::ui::KeyInput&) override { return true; }
};

// Makes the sharing window as MaterialShare asks, centred on its mask and shown.
crest::win::Hwnd OpenMaterialShare(const MaterialShareRequest& request, LecternInterface& module);

}  // namespace deskpanel
