/*
 * Turns the Qt events of a bare child widget into the layer's input. Mouse events go through
 * InputMouse, which sends them as window messages to the window's own handle, and Handle unpacks
 * them for OnMouse; touch goes straight to InputTouch. Messages other than mouse and timer ones
 * fall to the base class.
 */
#include "platform/ui/input_child_window.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "last_press.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messaging.h"
#include "qt_input.h"

namespace crest::ui {
namespace {

// A widget with no background of its own that hands its input on.
class InputSurface final : public QWidget {
  public:
    InputSurface(QWidget* parent, InputChildWindow* window) : QWidget(parent), window_(window) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setAutoFillBackground(false);
        // Without tracking, Qt reports moves only while a button is held.
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* e) override {
        window_->InputMouse(MouseInputFromQt(e, TakePress(this, *e)));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        window_->InputMouse(MouseInputFromQt(e, MouseAction::kUp));
    }
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so it
    // must be handed on as well or that press is lost.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        window_->InputMouse(MouseInputFromQt(e, TakePress(this, *e)));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        window_->InputMouse(MouseInputFromQt(e, MouseAction::kMove));
    }
    void leaveEvent(QEvent*) override {
        MouseInput in;
        in.action = MouseAction::kLeave;
        in.pos = QPoint(-1, -1);
        window_->InputMouse(in);
    }
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                window_->InputTouch(TouchFromQt(*static_cast<QTouchEvent*>(e), *this));
                // Qt sends the later updates and the end of a touch only to a widget that accepted
                // its beginning.
                e->accept();
                return true;
            default:
                return QWidget::event(e);
        }
    }

  private:
    InputChildWindow* window_;
};

}  // namespace

QWidget* InputChildWindow::MakeWidget(QWidget* parent) { return new InputSurface(parent, this); }

bool InputChildWindow::IsCursorOver() const {
    QWidget* widget = Widget();
    if (widget == nullptr || !widget->isVisible()) return false;
    // widgetAt gives the topmost widget of this application at the point, so another widget
    // covering this one makes the answer false.
    return QApplication::widgetAt(QCursor::pos()) == widget;
}

void InputChildWindow::InputMouse(const MouseInput& e) {
    // Events that reach the widget while there is no window are dropped.
    if (GetHWND() == 0) return;
    const MouseMessage mm = MessageFromMouseInput(e);
    // The message's own parameters are joined by the full event, which Handle prefers. The record
    // is a local and must not be kept beyond the call.
    win::Boxed<MouseInput> record(e);
    win::SendMessage(GetHWND(), mm.id, mm.wparam, mm.lparam, &record);
}

win::Lresult InputChildWindow::Handle(win::Message& m) {
    if (win::IsMouseMessage(m.id) || m.id == win::kWmMouseLeave) {
        if (const MouseInput* e = m.Data<MouseInput>())
            OnMouse(*e);
        else if (auto e2 = MouseInputFromMessage(m.id, m.wparam, m.lparam))
            OnMouse(*e2);
        return 0;
    }
    if (m.id == win::kWmTimer) {
        OnTimer(m.wparam);
        return 0;
    }
    return WidgetChildWindow::Handle(m);
}

}  // namespace crest::ui
