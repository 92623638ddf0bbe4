#pragma once
// The drop-down list "ComboWnd" that the client window opens under the
// settings window to pick a picture size or a camera. A choice goes to the
// client window with its text and its place in the list (3032 for a size,
// 3033 for a camera, as a ChosenEntry payload); losing the focus tells the
// settings window where the pointer was (3122 or 3121) and closes the list.

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace crest::booth {

enum class ComboKind { kRatio = 1, kDevice = 2 };

class ComboxWnd : public ui::SkinnedWindow {
  public:
    static constexpr int kRowHeight = 20;

    ComboxWnd(std::vector<std::string> entries, ComboKind kind);

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    const std::vector<std::string>& entries() const { return entries_; }
    ComboKind kind() const { return kind_; }

    void OnKillFocus() override;
    bool OnMouseMove(QPoint pt) override;

  protected:
    void InitWindow() override;
    void OnDestroy() override;

  private:
    // Tells the settings window, once, that the list closed and where the
    // pointer was.
    void TellSettingsClosed();
    void OnShown();
    void OnItemSelect();
    void CloseSoon();

    std::vector<std::string> entries_;
    ComboKind kind_;
    bool toldClosed_ = false;
    ui::List* list_ = nullptr;
};

}  // namespace crest::booth
