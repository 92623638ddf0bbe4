/*
 * Implements a menu that looks the same whatever the application's style is. AppendItem stores a
 * command id in each action, and ConvertToOwnerDraw installs a proxy style that sends item
 * measuring and drawing back to the menu's MeasureItem and DrawItem, while other elements go to
 * the base style. When an action is triggered, its id is posted to the owner window.
 */
#include "drawing/control/tools/new_menu.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/gfx/pen.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

// Dynamic property that marks an action as already converted.
const char* const kOwnerDrawn = "crestOwnerDrawn";

// The style of the menu: items measured and drawn by the menu, no frame
// or margins around them.
class OwnerDrawStyle final : public QProxyStyle {
  public:
    explicit OwnerDrawStyle(const CNewMenu& menu) : menu_(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        // The size Qt worked out from the text is ignored: an item that would need 200 pixels
        // still gets a width of 60.
        if (type == CT_MenuItem) return menu_.MeasureItem();
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The cast gives null for an option of another type; such a call is left to the base
        // style.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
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
        // The frame is filled like the panel, so no border line shows.
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // With these at 0 the items reach the menu's edges; the base style's values would leave a
        // margin around them.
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
    // The menu owns this style and drops it in its destructor, so the reference stays valid for
    // the style's life.
    const CNewMenu& menu_;
};

}  // namespace

CNewMenu::CNewMenu(win::Hwnd owner, QWidget* parent) : QMenu(parent), owner_(owner) {
    QObject::connect(this, &QMenu::triggered, this, [this](QAction* action) {
        // The menu opens without blocking, so the owner window may be gone by the time an item is
        // chosen.
        if (owner_ == 0 || !win::IsWindow(owner_)) return;
        win::PostMessage(owner_, win::kWmCommand, action->data().toUInt(), 0);
    });
}

// setStyle takes no ownership, and the QMenu base is destroyed after style_; without the reset it
// would still point at a deleted style.
CNewMenu::~CNewMenu() {
    // The widget goes back to the application's style before ours goes.
    if (style_) setStyle(nullptr);
}

QAction* CNewMenu::AppendItem(std::uint32_t id, const std::string& text) {
    QAction* action = addAction(QString::fromStdString(text));
    action->setData(id);
    return action;
}

void CNewMenu::ConvertToOwnerDraw() {
    for (QAction* action : actions()) {
        // A second call after more AppendItem calls copies only the new texts, so none is stored
        // twice.
        if (action->property(kOwnerDrawn).toBool()) continue;
        m_texts.push_back(std::make_unique<std::string>(action->text().toStdString()));
        action->setText(QString::fromStdString(*m_texts.back()));
        action->setProperty(kOwnerDrawn, true);
    }
    // One style serves the whole menu, so it is created on the first call and kept.
    if (!style_) {
        style_ = std::make_unique<OwnerDrawStyle>(*this);
        setStyle(style_.get());
    }
}

void CNewMenu::TrackPopupMenu(QPoint screen) { popup(screen); }

void CNewMenu::DrawItem(QPainter& p, const QRect& rect, const QString& text, bool selected) const {
    // An item without text, such as a separator, gets neither fill nor highlight; the white panel
    // shows through.
    if (text.isEmpty()) return;
    p.fillRect(rect, selected ? QColor(242, 242, 242) : QColor(Qt::white));
    gfx::Font font;
    font.family = "微软雅黑";
    QFont f = font.ToQFont();
    // Replaces whatever size ToQFont chose, so it has to follow that call.
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(QColor(128, 128, 128));
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace crest::ink
