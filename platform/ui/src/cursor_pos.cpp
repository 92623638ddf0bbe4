/*
 * Routes cursor moves through a replaceable handler, with Qt's own cursor as the fallback when
 * none is installed.
 */
#include <QCursor>
#include <mutex>
#include <utility>

#include "platform/ui/cursor.h"

namespace crest::ui {
namespace {

std::mutex g_cursor_mutex;  // guards g_cursor_handler
CursorMoveHandler g_cursor_handler;

}  // namespace

void SetCursorPos(QPoint screenPt) {
    CursorMoveHandler handler;
    {
        // The handler is copied under the lock and called after it is released, so a handler may
        // call SetCursorMoveHandler without deadlocking.
        std::lock_guard lock(g_cursor_mutex);
        handler = g_cursor_handler;
    }
    if (handler)
        handler(screenPt);
    else
        QCursor::setPos(screenPt);
}

QPoint CursorScreenPos() { return QCursor::pos(); }

CursorMoveHandler SetCursorMoveHandler(CursorMoveHandler handler) {
    std::lock_guard lock(g_cursor_mutex);
    return std::exchange(g_cursor_handler, std::move(handler));
}

}  // namespace crest::ui
