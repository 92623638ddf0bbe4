#pragma once
// A pop-up menu that draws its items itself: each item 60 x 25 pixels,
// white, light grey under the pointer, its text grey in "微软雅黑" at 12
// points, left-aligned and centred in height. A chosen item reaches the
// owner window as WM_COMMAND with the item's id.
//
//   CNewMenu menu(board);
//   menu.AppendItem(32773, "Mindaxis");
//   menu.ConvertToOwnerDraw();
//   menu.TrackPopupMenu(bottomLeftOnScreen);

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/win/types.h"

namespace crest::ink {

class CNewMenu : public ui::Menu {
  public:
    static constexpr int kItemWidth = 60;
    static constexpr int kItemHeight = 25;

    explicit CNewMenu(win::Hwnd owner, QWidget* parent = nullptr) : ui::Menu(owner, parent) {}

    // Every item is drawn by this menu from then on, with a copy of its text
    // that the menu keeps.
    void ConvertToOwnerDraw();
    // Opens the menu with its top-left corner at a screen point; it returns
    // at once, and a chosen item is posted to the owner.
    void TrackPopupMenu(QPoint screen) { Popup(screen); }

    QSize MeasureItem() const override { return {kItemWidth, kItemHeight}; }
    void DrawItem(QPainter& p, const QRect& rect, const QString& text,
                  bool selected) const override;
    const std::vector<std::unique_ptr<std::string>>& Texts() const { return m_texts; }

  private:
    std::vector<std::unique_ptr<std::string>> m_texts;
};

}  // namespace crest::ink
