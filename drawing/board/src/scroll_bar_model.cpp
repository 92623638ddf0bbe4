/*
 * Converts between a scroll position and the pixel place of a thumb on a track. Position changes
 * go through PlaceThumb, which derives thumbStart_ from pos_; pointer input goes the other way,
 * through CentreThumbOn and PosFromThumb. Layout supplies the track length that both directions
 * and the thumb length depend on.
 */
#include "drawing/board/scroll_bar_model.h"

#include <algorithm>
#include <cmath>

namespace crest::ink {

void ScrollBarModel::Layout(QRect client) {
    client_ = client;
    trackLen_ = std::max(0, horizontal_ ? client.width() : client.height());
    thumbLen_ = std::clamp(thumbLen_, 0, trackLen_);
    PlaceThumb();
}

// The range is the distance between the limits, whichever is larger. The thumb keeps its place
// until a call that runs PlaceThumb.
void ScrollBarModel::SetScrollRange(int min, int max) {
    min_ = min;
    max_ = max;
    range_ = min < max ? max - min : min - max;
}

int ScrollBarModel::SetScrollPos(int pos) {
    const int previous = pos_;
    pos_ = pos;
    PlaceThumb();
    return previous;
}

// Both limits are excluded: with 0 to 100, a step of 0 or 100 is refused and the old one stays.
bool ScrollBarModel::SetStep(int step) {
    if (!(min_ < step && step < max_)) return false;
    step_ = step;
    return true;
}

// A total of 1000 on a 200 pixel track is 5 per pixel, so 250 visible gives a 50 pixel thumb.
void ScrollBarModel::UpdateThumb(int visible, int total) {
    if (total <= 0 || trackLen_ <= 0) {
        thumbLen_ = trackLen_;
    } else {
        const double perPixel = static_cast<double>(total) / trackLen_;
        thumbLen_ = std::clamp(static_cast<int>(visible / perPixel), 0, trackLen_);
    }
    PlaceThumb();
}

int ScrollBarModel::LineUp() {
    pos_ = std::max(0, pos_ - step_);
    PlaceThumb();
    return pos_;
}

int ScrollBarModel::LineDown() {
    pos_ = std::min(range_, pos_ + step_);
    PlaceThumb();
    return pos_;
}

// With 150 free pixels and a range of 750, position 375 puts the thumb at 75; adding 0.5 rounds to
// the nearest pixel.
void ScrollBarModel::PlaceThumb() {
    // An empty range, or a thumb that fills the track, leaves it at the start.
    const int free = Free();
    thumbStart_ = range_ > 0 && free > 0
                      ? static_cast<int>(pos_ * (static_cast<double>(free) / range_) + 0.5)
                      : 0;
    ClampThumb();
}

void ScrollBarModel::ClampThumb() { thumbStart_ = std::clamp(thumbStart_, 0, std::max(0, Free())); }

// The inverse of PlaceThumb: start 75 of 150 free pixels gives 375 of 750. The thumb is not placed
// again from the rounded position, so it stays where the pointer put it.
int ScrollBarModel::PosFromThumb() {
    ClampThumb();
    const int free = Free();
    if (free <= 0) return pos_ = 0;
    pos_ = static_cast<int>(static_cast<double>(range_) / free * thumbStart_ + 0.5);
    pos_ = std::clamp(pos_, 0, range_);
    return pos_;
}

// The argument counts from the start of the track: 100 with a 50 pixel thumb starts it at 75.
int ScrollBarModel::CentreThumbOn(int along) {
    thumbStart_ = along - thumbLen_ / 2;
    return PosFromThumb();
}

QRect ScrollBarModel::ThumbRect() const {
    if (horizontal_) return QRect(client_.x() + thumbStart_, client_.y(), thumbLen_, kThickness);
    return QRect(client_.x(), client_.y() + thumbStart_, kThickness, thumbLen_);
}

QRect ScrollBarModel::TrackRect() const {
    // One pixel thick, across the middle of the bar.
    if (horizontal_) return QRect(client_.x(), client_.y() + client_.height() / 2, trackLen_, 1);
    return QRect(client_.x() + client_.width() / 2, client_.y(), 1, trackLen_);
}

QRect ScrollBarModel::PlayedRect() const {
    const QRect t = TrackRect();
    return horizontal_ ? QRect(t.x(), t.y(), PlayedEnd(), 1) : QRect(t.x(), t.y(), 1, PlayedEnd());
}

}  // namespace crest::ink
