#include "last_press.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

namespace crest::ui {
namespace {

struct Press {
    QPointer<QObject> taker;
    Qt::MouseButton button = Qt::NoButton;
    quint64 timestamp = 0;
};

Press& Last() {
    static Press last;
    return last;
}

}  // namespace

MouseAction TakePress(QObject* taker, const QMouseEvent& e) {
    Press& last = Last();
    // A press that is not ours (a widget outside the layer) leaves no record,
    // so an old press of the same widget counts only within the time.
    const quint64 interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool followsOwn = last.taker == taker && last.button == e.button() &&
                            e.timestamp() >= last.timestamp &&
                            e.timestamp() - last.timestamp <= interval;
    last = {taker, e.button(), e.timestamp()};
    return e.type() == QEvent::MouseButtonDblClick && followsOwn ? MouseAction::kDoubleClick
                                                                 : MouseAction::kDown;
}

}  // namespace crest::ui
