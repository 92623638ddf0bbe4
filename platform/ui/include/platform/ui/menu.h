#pragma once
// A pop-up menu of command items: a chosen item reaches the owner window as
// WM_COMMAND (posted) with the item's id. Once OwnerDraw is called the menu
// measures and draws every item itself (MeasureItem, DrawItem), on a white
// panel with no frame or margins around the items.
//
//   class QuestionMenu : public ui::Menu {       // MeasureItem, DrawItem
//   };
//   QuestionMenu menu(ownerHwnd);
//   menu.AppendItem(32773, "Mindaxis");
//   menu.Popup(topLeftOnScreen);

#include <QMenu>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/types.h"

class QProxyStyle;

namespace crest::ui {

class Menu : public QMenu {
  public:
    explicit Menu(win::Hwnd owner, QWidget* parent = nullptr);
    ~Menu() override;

    // A command item with `id`, drawn by the system until OwnerDraw.
    QAction* AppendItem(std::uint32_t id, const std::string& text);
    // Opens the menu with its top-left corner at a screen point; it returns
    // at once, and a chosen item is posted to the owner.
    void Popup(QPoint screen) { popup(screen); }

    // The size of an owner-drawn item, and its drawing (`selected`: under
    // the pointer).
    virtual QSize MeasureItem() const = 0;
    virtual void DrawItem(QPainter& p, const QRect& rect, const QString& text,
                          bool selected) const = 0;

  protected:
    // Every item is measured and drawn by the menu from now on.
    void OwnerDraw();

  private:
    win::Hwnd owner_;
    std::unique_ptr<QProxyStyle> style_;
};

}  // namespace crest::ui
