#include "kitbag/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kitbag {

QPoint CursorPosition() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return QPoint();
    return QCursor::pos();
}

}  // namespace kitbag
