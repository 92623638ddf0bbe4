/*
 * Implements a progress bar and the slider built on it. Both share min_, max_ and value_, and
 * SetValue keeps the value inside the range. The slider maps the pointer to a value with ValueAt
 * while the button is held, and its painting uses the reverse mapping to place the thumb over the
 * bar.
 */
#include <QPainter>
#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"

namespace crest::ui {

// In a skin, min and max should stand before value, because SetValue clamps to the range known at
// that moment.
bool Progress::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "min")
        min_ = ParseInt(v);
    else if (n == "max")
        max_ = ParseInt(v, 100);
    else if (n == "value")
        SetValue(ParseInt(v));
    else if (n == "hor")
        horizontal_ = ParseBool(v);
    else if (n == "foreimage")
        foreImage_ = v;
    return Label::SetAttribute(n, v);
}

std::string Progress::GetAttribute(const std::string& n) const {
    if (n == "value") return std::to_string(value_);
    if (n == "min") return std::to_string(min_);
    if (n == "max") return std::to_string(max_);
    return Label::GetAttribute(n);
}

void Progress::SetValue(int v) {
    CheckGuiThread("Progress::SetValue");
    // std::clamp needs its low bound not above its high one, so the two are sorted in case min_
    // exceeds max_.
    value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    Invalidate();
}

void Progress::PaintStatus(QPainter& p) {
    if (max_ <= min_) return;
    const double f = static_cast<double>(value_ - min_) / (max_ - min_);
    // With a range of 0 to 200, a value of 50 fills a quarter: 20 of 80 pixels. A vertical bar
    // fills upwards; the + 1 is there because QRect::bottom() is the last row inside the rect.
    QRect part = rect_;
    if (horizontal_)
        part.setWidth(static_cast<int>(rect_.width() * f));
    else
        part.setTop(rect_.bottom() + 1 - static_cast<int>(rect_.height() * f));
    if (part.isEmpty()) return;
    if (!foreImage_.empty()) {
        p.save();
        p.setClipRect(part, Qt::IntersectClip);
        DrawImage(p, foreImage_);
        p.restore();
    } else {
        p.fillRect(part, textColour_.isValid() ? QColor(0x2b, 0x7c, 0xe9) : QColor());
    }
}

bool Slider::SetAttribute(const std::string& n, const std::string& v) {
    // ValueAt divides by the step, so it must be at least 1.
    if (n == "step")
        step_ = std::max(1, ParseInt(v, 1));
    else if (n == "thumbsize")
        thumbSize_ = ParseSize(v);
    else if (n == "thumbimage")
        thumbImage_ = v;
    return Progress::SetAttribute(n, v);
}

int Slider::ValueAt(QPoint pt) const {
    // The thumb's centre travels the track length less one thumb. With width 120, thumb 20 and
    // left 0, x = 47 gives 37 of 100; in a range of 0 to 10 that is 3.7, rounded to 4, and a step
    // of 5 turns it into 5.
    const int span =
        horizontal_ ? rect_.width() - thumbSize_.width() : rect_.height() - thumbSize_.height();
    if (span <= 0 || max_ <= min_) return min_;
    const int off = horizontal_ ? pt.x() - rect_.left() - thumbSize_.width() / 2
                                : rect_.bottom() - pt.y() - thumbSize_.height() / 2;
    const double f = std::clamp(static_cast<double>(off) / span, 0.0, 1.0);
    int v = min_ + static_cast<int>(f * (max_ - min_) + 0.5);
    v = min_ + ((v - min_ + step_ / 2) / step_) * step_;
    // Rounding to a step can pass the end: in 0 to 10 with step 4, 10 becomes 12 and is cut back
    // to 10.
    return std::clamp(v, min_, max_);
}

void Slider::Follow(QPoint pt) {
    const int before = value_;
    SetValue(ValueAt(pt));
    // Moves that land on the same value send nothing.
    if (value_ != before) Notify(kNotifyValueChanging);
}

bool Slider::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    switch (e.kind) {
        case ControlEvent::kMouseDown:
            pushed_ = true;
            Follow(e.point);
            return true;
        case ControlEvent::kMouseMove:
            if (pushed_) Follow(e.point);
            return true;
        case ControlEvent::kMouseUp:
            if (!pushed_) return true;
            pushed_ = false;
            // The release sets the value without a changing notice, then sends one final changed
            // notice even if the value stayed the same.
            SetValue(ValueAt(e.point));
            Notify(kNotifyValueChanged);
            return true;
        default:
            return Progress::Event(e);
    }
}

void Slider::PaintStatus(QPainter& p) {
    Progress::PaintStatus(p);
    if (max_ <= min_) return;
    const double f = static_cast<double>(value_ - min_) / (max_ - min_);
    QRect thumb(QPoint(), thumbSize_);
    if (horizontal_)
        thumb.moveTo(rect_.left() + static_cast<int>((rect_.width() - thumbSize_.width()) * f),
                     rect_.center().y() - thumbSize_.height() / 2);
    else
        thumb.moveTo(rect_.center().x() - thumbSize_.width() / 2,
                     rect_.bottom() + 1 - thumbSize_.height() -
                         static_cast<int>((rect_.height() - thumbSize_.height()) * f));
    if (!thumbImage_.empty())
        DrawImage(p, thumbImage_, thumb);
    else
        p.fillRect(thumb, QColor(0x66, 0x66, 0x66));
}

}  // namespace crest::ui
