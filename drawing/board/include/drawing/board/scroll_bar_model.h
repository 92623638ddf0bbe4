#pragma once
// The arithmetic of the board's bitmap scroll bars: range, position, line
// step, the thumb's length and place along the track, and the position a
// thumb dragged or a track clicked stands for. No widget; the bar control
// paints and takes the mouse from it.
//
// Places are along the bar, from its start (top or left) in pixels; both
// arrows take no room. Positions run from 0 to the range.

#include <QRect>

namespace crest::ink {

class ScrollBarModel {
  public:
    // Thickness of the bar and of its thumb (the thumb's middle picture).
    static constexpr int kThickness = 11;

    explicit ScrollBarModel(bool horizontal = true) : horizontal_(horizontal) {}

    // The bar's client rectangle (relative to the bar); lays the parts out
    // and places the thumb again.
    void Layout(QRect client);
    void SetScrollRange(int min, int max);
    // Stores it and places the thumb; returns the previous position.
    int SetScrollPos(int pos);
    // Accepted only when min < step < max.
    bool SetStep(int step);
    // The thumb shows the visible part of the whole: its length is the
    // track's times visible / total (the whole track when total is 0 or less).
    void UpdateThumb(int visible, int total);
    // One step up or down, within 0 .. range; returns the new position.
    int LineUp();
    int LineDown();
    // The thumb centred on a place along the bar (a track click, a drag);
    // returns the position it now stands for.
    int CentreThumbOn(int along);
    // The thumb placed from the position again (after a drag ends).
    void PlaceThumb();

    bool IsHorizontal() const { return horizontal_; }
    int Pos() const { return pos_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Range() const { return range_; }
    int Step() const { return step_; }
    int ThumbLength() const { return thumbLen_; }
    // Where the thumb starts along the bar, and the end of the played part
    // (the thumb's centre).
    int ThumbStart() const { return thumbStart_; }
    int PlayedEnd() const { return thumbStart_ + thumbLen_ / 2; }
    int TrackLength() const { return trackLen_; }
    // The parts in the bar's client coordinates.
    QRect ThumbRect() const;
    QRect TrackRect() const;
    QRect PlayedRect() const;
    bool OnThumb(QPoint pt) const { return ThumbRect().contains(pt); }
    // The place along the bar of a client point.
    int Along(QPoint pt) const { return horizontal_ ? pt.x() - client_.x() : pt.y() - client_.y(); }

  private:
    // The free length: what the thumb can move along the track.
    int Free() const { return trackLen_ - thumbLen_; }
    void ClampThumb();
    int PosFromThumb();

    bool horizontal_;
    QRect client_;
    int pos_ = 0;
    int min_ = 0, max_ = 0;
    int range_ = 0;
    int step_ = 1;
    int thumbLen_ = 0;
    int thumbStart_ = 0;
    int trackLen_ = 0;
};

}  // namespace crest::ink
