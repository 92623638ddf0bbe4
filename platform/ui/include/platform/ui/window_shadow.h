#pragma once
// A drop shadow for a borderless skinned window: a frameless, click-through
// window of its own lies just behind the window, larger by the depth, and
// follows it as it moves, resizes, shows and hides.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace crest::ui {

class SkinnedWindow;

class WindowShadow : public QObject {
  public:
    WindowShadow();
    ~WindowShadow() override;
    WindowShadow(const WindowShadow&) = delete;
    WindowShadow& operator=(const WindowShadow&) = delete;

    // Attaches the shadow to a created window; true when attached. One
    // shadow serves one window: attaching again to another fails.
    bool Attach(SkinnedWindow& window);

    int Depth() const { return depth_; }
    void SetDepth(int depth);
    QColor Color() const { return colour_; }
    void SetColor(const QColor& colour);
    int Transparency() const { return transparency_; }
    void SetTransparency(int alpha);

    // The shadow's own window (nullptr until attached), for tests.
    QWidget* ShadowWidget() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Surface;
    bool Shadow(QWidget* window);
    void Follow();

    QPointer<QWidget> target_;
    std::unique_ptr<Surface> surface_;
    int depth_ = 7;
    QColor colour_ = QColor(0, 0, 0);
    int transparency_ = 140;
};

}  // namespace crest::ui
