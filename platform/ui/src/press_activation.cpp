/*
 * An application-wide event filter that activates an unmanaged window when a mouse press or touch
 * lands in it. It returns false throughout, so the press still reaches its widget.
 */
#include "press_activation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace crest::ui {
namespace {

class PressActivation final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The filter sees events of non-widgets too, so the widget check must come before the cast
        // below.
        if ((type != QEvent::MouseButtonPress && type != QEvent::TouchBegin) ||
            !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const Qt::WindowFlags flags = window->windowFlags();
        if (flags.testFlag(Qt::X11BypassWindowManagerHint) &&
            !flags.testFlag(Qt::WindowDoesNotAcceptFocus) &&
            window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip &&
            !window->isActiveWindow())
            window->activateWindow();
        return false;
    }
};

}  // namespace

void ActivateUnmanagedWindowsOnPress() {
    static bool installed = false;  // GUI thread only
    // Without an application the flag stays false, so a later call can still install the filter.
    if (installed || QCoreApplication::instance() == nullptr) return;
    installed = true;
    // Lives as long as the application.
    QCoreApplication::instance()->installEventFilter(new PressActivation);
}

}  // namespace crest::ui
