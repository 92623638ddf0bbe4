/*
 * A popup menu that posts the chosen item to its owner window as a command message and can measure
 * and draw its items itself. AppendItem stores an id in the action, and the triggered handler
 * posts that id. OwnerDraw installs a private style that calls back into the menu, so style and
 * menu refer to each other and the style must be taken off before it is destroyed.
 */
#include "platform/ui/menu.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ui {
namespace {

// The style of an owner-drawn menu: items measured and drawn by the menu,
// no frame or margins around them.
class OwnerDrawStyle final : public QProxyStyle {
  public:
    explicit OwnerDrawStyle(const Menu& menu) : menu_(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem) return menu_.MeasureItem();
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The cast gives nullptr for an option that is not a menu item's, and the call then goes
        // on to the base style.
        if (element == CE_MenuItem && item != nullptr) {
            menu_.DrawItem(*painter, item->rect, item->text, (item->state & State_Selected) != 0);
            return;
        }
        if (element == CE_MenuEmptyArea) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuPanelWidth:
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuDesktopFrameWidth:
                return 0;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

  private:
    const Menu& menu_;
};

}  // namespace

Menu::Menu(win::Hwnd owner, QWidget* parent) : QMenu(parent), owner_(owner) {
    // The command is posted, so the owner handles it from its queue and not inside this handler.
    // The choice is dropped without an owner or once the owner is gone.
    QObject::connect(this, &QMenu::triggered, this, [this](QAction* action) {
        if (owner_ == 0 || !win::IsWindow(owner_)) return;
        win::PostMessage(owner_, win::kWmCommand, action->data().toUInt(), 0);
    });
}

Menu::~Menu() {
    // The widget goes back to the application's style before ours goes.
    if (style_) setStyle(nullptr);
}

QAction* Menu::AppendItem(std::uint32_t id, const std::string& text) {
    QAction* action = addAction(QString::fromStdString(text));
    action->setData(id);
    return action;
}

// A further call keeps the style already set. QWidget::setStyle takes no ownership, so style_
// holds it.
void Menu::OwnerDraw() {
    if (style_) return;
    style_ = std::make_unique<OwnerDrawStyle>(*this);
    setStyle(style_.get());
}

}  // namespace crest::ui
