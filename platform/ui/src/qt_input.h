#pragma once
// Qt's input events as the layer's input records (input.h, skinned_window.h).

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include "platform/ui/input.h"
#include "platform/ui/skinned_window.h"

class QWidget;

namespace crest::ui {

MouseButton ButtonFromQt(Qt::MouseButton b);
unsigned ButtonsFromQt(Qt::MouseButtons held);
unsigned ModifiersFromQt(Qt::KeyboardModifiers m);
MouseInput MouseInputFromQt(const QMouseEvent* e, MouseAction action);
KeyInput KeyInputFromQt(const QKeyEvent* e, bool down);
// Touch points in `widget`'s coordinates.
TouchEventInfo TouchFromQt(const QTouchEvent& e, const QWidget& widget);

}  // namespace crest::ui
