#pragma once
// The suite's plain message box: a title, a text and an OK button, modal to
// its owner (MessageBox with MB_OK). Tests press "okBtn" by name:
//
//   harness::WhenShown<ui::MessageBoxWnd>("Inkboard", [](ui::MessageBoxWnd& box) {
//       EXPECT_EQ(box.Text(), "无法打开文件！");
//       drive::Click(box, "okBtn");
//   });
//   ui::ShowMessageBox(owner, "Inkboard", "无法打开文件！");

#include <string>

#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"

namespace crest::ui {

inline constexpr int kMessageBoxOk = 1;

class MessageBoxWnd : public SkinnedWindow {
  public:
    explicit MessageBoxWnd(std::string text) : text_(std::move(text)) {}
    static const BindingTable& Table();
    const BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnKeyDown(int qtKey) override;
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// Shows the box titled `title` with `text`, centred, owned by `owner` (0:
// none), and returns once it is closed: kMessageBoxOk, also when it is closed
// by Enter, Escape or its owner's end; -1 when it cannot be shown. GUI thread
// only.
int ShowMessageBox(win::Hwnd owner, const std::string& title, const std::string& text);

}  // namespace crest::ui
