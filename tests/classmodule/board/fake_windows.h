#pragma once
// Windows that stand for the board and roll-call windows of later builds:
// skinned windows that record what the exports do on them.

#include <string>
#include <vector>

#include "deskpanel/board/module_windows.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel::testing {

// A plain skinned window (the mask's empty skin).
class PlainWindow : public crest::ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "PlainWindow"; }
    std::string GetSkinFile() override { return "mask.xml"; }
    std::string GetSkinFolder() override { return DeskpanelSkinFolder(); }
};

// The Normal pen's canvas: every call, and every UM_WND_COMMAND it gets.
class FakeCanvas : public PlainWindow, public PenCanvas {
  public:
    explicit FakeCanvas(std::vector<std::string>* calls) : calls_(calls) {}
    void ShowPage(int key) override { Record("ShowPage " + std::to_string(key)); }
    void HidePage(int key) override { Record("HidePage " + std::to_string(key)); }
    void SelectPage(int key, int mode) override {
        Record("SelectPage " + std::to_string(key) + " " + std::to_string(mode));
    }
    void EnableCurrent(bool on) override { Record(on ? "Enable 1" : "Enable 0"); }
    void SetCurrentColour(int r, int g, int b) override {
        Record("Colour " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    }
    void SetCurrentLineSize(int w) override { Record("LineSize " + std::to_string(w)); }
    Pen CurrentPen() const override { return {10, 20, 30, 7}; }
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;

  private:
    void Record(std::string call) { calls_->push_back(std::move(call)); }
    std::vector<std::string>* calls_;
};

// The roll call: what ShowRollCallWnd asks of an open one.
class FakeRollCall : public PlainWindow, public RollCallView {
  public:
    explicit FakeRollCall(std::vector<std::string>* calls) : calls_(calls) {}
    void AllowClassChange(bool allow) override {
        calls_->push_back(allow ? "AllowClassChange 1" : "AllowClassChange 0");
    }
    void Reload(const RollCallTexts& texts) override {
        calls_->push_back("Reload " + texts.s4 + " " + texts.s5);
    }

  private:
    std::vector<std::string>* calls_;
};

}  // namespace deskpanel::testing
