#pragma once
// A widget of the layer whose pixels and pointer input belong to its
// derived class: it paints every pixel in OnPaint, hears the pointer as the
// layer's input records (OnMouse: points in its own coordinates, with the
// screen point beside) and its new sizes in OnResize. It is a child widget
// (hosted in a WndHost of a skinned window) or a pop-up of its own.
//
//   class Bar : public ui::PaintedWidget {
//       void OnPaint(QPainter& p) override { ... }
//       void OnMouse(const ui::MouseInput& e, QPoint screen) override { ... }
//   };

#include <QPoint>
#include <QSize>
#include <QWidget>

#include "platform/ui/input.h"

class QPainter;

namespace crest::ui {

class PaintedWidget : public QWidget {
  public:
    enum class Kind {
        kChild,
        // A frameless topmost tool window without a task-bar button that
        // neither takes the focus nor is activated when shown; it stays
        // above the topmost band (the magnifier's lens over the magnifier).
        kTopmostPopup,
    };

    explicit PaintedWidget(Kind kind = Kind::kChild, QWidget* parent = nullptr);

  protected:
    virtual void OnPaint(QPainter& p) = 0;
    // Down, up and move; kLeave when the pointer leaves (no point).
    virtual void OnMouse(const MouseInput& e, QPoint screen) {}
    virtual void OnResize(QSize size) {}
    // Cuts corners rounded with `radius` out of the widget at every size it
    // takes from now on.
    void SetCornerRadius(qreal radius);

    void paintEvent(QPaintEvent* e) final;
    void resizeEvent(QResizeEvent* e) final;
    void mousePressEvent(QMouseEvent* e) final;
    void mouseMoveEvent(QMouseEvent* e) final;
    void mouseReleaseEvent(QMouseEvent* e) final;
    void leaveEvent(QEvent* e) final;

  private:
    void Mouse(const QMouseEvent* e, MouseAction action);
    void CutCorners();

    qreal cornerRadius_ = 0;
};

}  // namespace crest::ui
