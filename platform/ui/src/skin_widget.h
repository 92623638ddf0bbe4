#pragma once
// The Qt widget that shows a skinned window and feeds it input.

#include <QWidget>

namespace crest::ui {

class SkinnedWindow;

class SkinWidget final : public QWidget {
  public:
    // A top-level widget, or with `parent` a child widget inside it.
    explicit SkinWidget(SkinnedWindow* window, QWidget* parent = nullptr);
    void Detach() { window_ = nullptr; }
    // The window it shows; nullptr once detached (the widget is deleted later).
    SkinnedWindow* Window() const { return window_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    SkinnedWindow* window_;
};

}  // namespace crest::ui
