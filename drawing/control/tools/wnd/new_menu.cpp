/*
 * Conversion copies and marks each action before switching the base menu to owner drawing;
 * painting then needs only the text it is handed.
 */
#include "drawing/control/tools/new_menu.h"

#include <QPainter>

#include "platform/gfx/pen.h"

namespace crest::ink {
namespace {

const char* const kOwnerDrawn = "crestOwnerDrawn";

}  // namespace

void CNewMenu::ConvertToOwnerDraw() {
    for (QAction* action : actions()) {
        // The mark on the action makes a repeated call cheap: with two converted items and one
        // new, only the new one adds to m_texts.
        if (action->property(kOwnerDrawn).toBool()) continue;
        m_texts.push_back(std::make_unique<std::string>(action->text().toStdString()));
        action->setText(QString::fromStdString(*m_texts.back()));
        action->setProperty(kOwnerDrawn, true);
    }
    OwnerDraw();
}

void CNewMenu::DrawItem(QPainter& p, const QRect& rect, const QString& text, bool selected) const {
    if (text.isEmpty()) return;
    p.fillRect(rect, selected ? QColor(242, 242, 242) : QColor(Qt::white));
    gfx::Font font;
    font.family = "微软雅黑";
    QFont f = font.ToQFont();
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(QColor(128, 128, 128));
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace crest::ink
