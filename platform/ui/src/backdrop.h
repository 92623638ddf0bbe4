#pragma once
// The picture of the screen under a window that the screen cannot blend with
// what lies below (see unblended_look.h). It must show what is below the
// window, not the window nor the windows of this program above it: those go
// off the screen for a moment (veiled), and the picture is grabbed once the
// windows below have drawn what that uncovered.

#include <QImage>
#include <QObject>
#include <QRect>
#include <vector>

#include "platform/win/types.h"

namespace crest::ui {

class SkinnedWindow;

class Backdrop {
  public:
    explicit Backdrop(SkinnedWindow& owner) : owner_(owner) {}
    ~Backdrop() { Drop(); }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Starts taking the picture of `screenRect`, the window's own rectangle
    // (screen coordinates); a take under way starts again. The owner hears
    // of the picture through BackdropTaken.
    void Take(const QRect& screenRect);
    // Forgets the picture and stops a take under way.
    void Drop();
    bool Taken() const { return !image_.isNull(); }
    bool Taking() const { return taking_; }
    const QImage& Image() const { return image_; }
    // Where the picture lies on the screen.
    const QRect& Area() const { return area_; }

  private:
    void Veil();
    void Unveil();
    void Grab(unsigned take);

    SkinnedWindow& owner_;
    QObject timers_;     // the context of pending steps: they end with it
    unsigned take_ = 0;  // the take under way; a step of an older one does nothing
    bool taking_ = false;
    QRect area_;
    QImage image_;
    std::vector<win::Hwnd> veiled_;  // windows of ours above the owner, off the screen
};

}  // namespace crest::ui
