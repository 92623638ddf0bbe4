#pragma once
// FailWnd: the notice that a file cannot be opened (skin "fail.xml"): the
// file's name, cut with an ellipsis when long and readable in full as the
// tooltip, above the fixed "文件异常，无法打开此文件！".

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class FailWnd : public crest::ui::SkinnedWindow {
  public:
    explicit FailWnd(std::string text) : text_(std::move(text)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput& e) override { return true; }

  private:
    void OnClose() { Close(0); }

    std::string text_;
    crest::ui::Label* content_ = nullptr;
};

// Shows the notice modally, owned by `owner`, topmost in the middle of the
// screen, 416 x 216; returns when it is closed. GUI thread.
void ShowFailNotice(crest::win::Hwnd owner, const std::string& text);

// The failure notice of the document conversions: on the GUI thread it is
// shown there (no owner); on the worker of a job behind a waiting box the
// GUI thread shows it owned by that job's own box, and the worker goes on
// when it is closed (the GUI thread serves its events meanwhile, as it does in
// the box's modal loop). Without a GUI it is only logged.
void ShowConversionFailure(const std::string& fileName);
// Makes ShowConversionFailure the conversions' notice (the library's start).
void InstallConversionFailureNotice();

}  // namespace deskpanel
