#pragma once
// LoginShadow: a drop shadow for a borderless window. A frameless,
// click-through window of its own lies just behind the target, larger by
// the depth, and follows it as it moves, resizes, shows and hides.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace gatepass {

class LoginShadow : public QObject {
  public:
    LoginShadow();
    ~LoginShadow() override;
    LoginShadow(const LoginShadow&) = delete;
    LoginShadow& operator=(const LoginShadow&) = delete;

    // Attaches the shadow to a top-level widget; true when attached. One
    // shadow serves one window: attaching again to another fails.
    bool Shadow(QWidget* window);

    int Depth() const { return depth_; }
    void SetDepth(int depth);
    QColor Color() const { return colour_; }
    void SetColor(const QColor& colour);
    int Transparency() const { return transparency_; }
    void SetTransparency(int alpha);

    // The shadow's own window (nullptr until attached).
    QWidget* ShadowWidget() const;
    QWidget* Target() const { return target_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Surface;
    void Follow();

    QPointer<QWidget> target_;
    std::unique_ptr<Surface> surface_;
    int depth_ = 7;
    QColor colour_ = QColor(0, 0, 0);
    int transparency_ = 140;
};

}  // namespace gatepass
