#pragma once
// The pane's own window inside its host: a heading, the library's
// resources one row each (a choose box with the name and a "预览" button),
// and a status line when the list could not be had. Choosing a row, taking
// it out again and "预览" send the notices of pane_interface.h to the
// notice window; the removal message shows a row unchosen again.

#include <json/value.h>

#include <string>
#include <vector>

#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace crest::lookwell {

class LookwellPaneWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // The rows of these resources, none chosen, in place of the earlier ones.
    void ShowResources(std::vector<Json::Value> resources);
    // The status line in place of the rows.
    void ShowStatus(const std::string& text);
    void SetNoticeWindow(std::string title) { noticeTitle_ = std::move(title); }

    // What the tests look at and drive.
    const std::vector<ui::Option*>& chooseBoxes() const { return choose_; }
    const std::vector<ui::Button*>& viewButtons() const { return view_; }

  private:
    void OnChoose(ui::NotifyMsg& msg);
    void OnView(ui::NotifyMsg& msg);
    win::Lresult OnRemoval(win::Message& m);
    // The resource a row's control names (its user data is the row index).
    const Json::Value* ResourceOf(const ui::Control* control) const;
    void SendNotice(std::uintptr_t data, const char* command, const Json::Value& resource);

    std::string noticeTitle_;
    std::vector<Json::Value> resources_;
    std::vector<ui::Option*> choose_;
    std::vector<ui::Button*> view_;

    ui::Label* heading_ = nullptr;
    ui::Label* status_ = nullptr;
    ui::Container* list_ = nullptr;
};

}  // namespace crest::lookwell
