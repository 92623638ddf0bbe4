/*
 * Plays an animated image inside a control. Frames are decoded on the first paint or tick that
 * finds a host, and each tick then advances frame_, asks for a repaint and sets the timer again
 * with the new frame's delay. The timer belongs to the host window, not to the control.
 */
#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace crest::ui {

bool GifAnim::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "bkimage")
        loaded_ = false, frames_.clear();
    else if (n == "autoplay")
        autoPlay_ = ParseBool(v);
    return Control::SetAttribute(n, v);
}

void GifAnim::Load() {
    if (loaded_ || bkImage_.empty() || host_ == nullptr) return;
    // Set before the attempt, so an image that cannot be read is tried once and not on every
    // paint.
    loaded_ = true;
    auto* window = dynamic_cast<SkinnedWindow*>(host_);
    if (window == nullptr) return;
    QByteArray bytes;
    if (!window->Resources().Read(ParseImage(bkImage_).file, &bytes)) return;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    for (int i = 0; i < 1000; ++i) {
        QImage f = reader.read();
        if (f.isNull()) break;
        frames_.push_back(f);
        // Very short delays are raised to 20 ms, so a stored 0 cannot make the timer fire without
        // pause.
        delays_.push_back(std::max(20, reader.nextImageDelay()));
        if (!reader.canRead()) break;
    }
    Schedule();
}

GifAnim::~GifAnim() {
    // The timer callback holds this pointer, so a tick after destruction would reach a dead
    // object. The window may already be gone, hence the IsWindow test.
    if (timerWindow_ != 0 && win::IsWindow(timerWindow_))
        win::KillTimer(timerWindow_, reinterpret_cast<win::TimerId>(this));
}

void GifAnim::Schedule() {
    auto* window = dynamic_cast<SkinnedWindow*>(host_);
    if (!autoPlay_ || FrameCount() < 2 || window == nullptr || window->GetHWND() == 0) return;
    timerWindow_ = window->GetHWND();
    // The control's address is its timer id, so it never meets the window's own ids.
    win::SetTimer(timerWindow_, reinterpret_cast<win::TimerId>(this),
                  std::chrono::milliseconds(FrameDelay()),
                  [this](win::Hwnd, win::TimerId, std::chrono::milliseconds) { AdvanceFrame(); });
}

int GifAnim::FrameDelay() const {
    return frame_ < static_cast<int>(delays_.size()) ? delays_[frame_] : 100;
}

void GifAnim::AdvanceFrame() {
    const_cast<GifAnim*>(this)->Load();
    if (frames_.empty()) return;
    frame_ = (frame_ + 1) % FrameCount();
    Invalidate();
    Schedule();
}

void GifAnim::PaintBk(QPainter& p) {
    if (bkColour_.isValid()) p.fillRect(rect_, bkColour_);
    Load();
    if (frames_.empty()) return;
    p.drawImage(rect_, frames_[frame_]);
}

}  // namespace crest::ui
