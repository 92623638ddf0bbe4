#pragma once
// The last press the layer's widgets took, for telling a double click from a
// press. Qt makes a press a double click when it comes at the spot and within
// the double-click time of the press before it, even when that press went to
// another window, one hidden or gone since (a prompt's button, then the window
// under it). A double click is one only for the widget that took the press
// before it; for any other widget it is that widget's press.

#include <QMouseEvent>

#include "platform/ui/input.h"

class QObject;

namespace crest::ui {

// Notes the press or double click `e` that `taker` takes and tells what it is
// for `taker`: kDoubleClick for a double click following its own press of the
// same button within the double-click time, else kDown. GUI thread only.
MouseAction TakePress(QObject* taker, const QMouseEvent& e);

}  // namespace crest::ui
