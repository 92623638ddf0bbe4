#include "quillpad/sketch_pad.h"

#include <glog/logging.h>

#include <algorithm>

#include "quillpad/screenshot.h"

namespace quillpad {

SketchPad::SketchPad(SketchCanvas& canvas, SketchView& view) : canvas_(canvas), view_(view) {}

void SketchPad::Start(bool penBarMode, bool touchRegistered) {
    if (!touchRegistered) LOG(INFO) << "CR_Vurevurivo_Pen窗口注册触控功能失败！";
    PassInput(penBarMode);
}

void SketchPad::PassInput(bool through) {
    passThrough_ = through;
    view_.SetInputPassThrough(through);
}

void SketchPad::Recompose() { colour_ = MakeArgb(alpha_, red_, green_, blue_); }

DrawRequest SketchPad::Step(QPoint from, QPoint to) const {
    return DrawRequest{colour_, width_, toolMode_, shape_, from.x(), from.y(), to.x(), to.y()};
}

void SketchPad::OnMouseDown(QPoint pt) {
    if (touchActive_) return;
    view_.CaptureMouse(true);
    view_.DismissPopups();
    last_ = pt;
    mouseDown_ = true;
    // Looked at before the press's dot erases it: ink wholly under the
    // eraser's first dab counts too, so its erasing is stored.
    if (toolMode_ == kToolEraser) eraserHit_ = canvas_.HasInkNear(pt.x(), pt.y()) != 0;
    canvas_.DrawStep(Step(pt, pt + QPoint(1, 1)));
    view_.PresentCanvas();
    if (toolMode_ == kToolEraser) view_.PlaceEraserCursor(pt, true);
    current_.push_back(pt);
}

void SketchPad::OnMouseMove(QPoint pt) {
    if (!mouseDown_ || touchActive_) return;
    canvas_.DrawStep(Step(last_, pt));
    view_.PresentCanvas();
    if (toolMode_ == kToolEraser) {
        // After the step erased the segment: what is left near its middle.
        if (!eraserHit_)
            eraserHit_ =
                canvas_.HasInkNear((last_.x() + pt.x()) / 2, (last_.y() + pt.y()) / 2) != 0;
        view_.PlaceEraserCursor(pt, true);
    }
    // A shape is drawn from the press point to the pointer at every step.
    if (shape_ == kShapeLine) {
        last_ = pt;
        current_.push_back(pt);
    }
}

void SketchPad::OnMouseUp(QPoint pt) {
    view_.CaptureMouse(false);
    view_.PlaceEraserCursor(pt, false);
    // Only a press of this pad begins a stroke: a release from elsewhere, or
    // one that follows a touch stroke, stores nothing.
    if (mouseDown_ && (toolMode_ == kToolPen || (toolMode_ == kToolEraser && eraserHit_)))
        canvas_.AddStroke(StrokeInput{colour_, width_, last_.x(), last_.y(), pt.x(), pt.y(), shape_,
                                      toolMode_, current_});
    current_.clear();
    mouseDown_ = false;
    touchActive_ = false;
}

void SketchPad::OnTouch(const std::vector<TouchContact>& contacts) {
    for (const TouchContact& c : contacts) {
        if (toolMode_ != kToolPen) continue;
        switch (c.action) {
            case TouchContact::kDown:
                TouchDown(c);
                break;
            case TouchContact::kMove:
                TouchMove(c);
                break;
            case TouchContact::kUp:
                TouchUp(c);
                break;
        }
    }
}

std::vector<SketchPad::TouchStroke>::iterator SketchPad::FindTouch(int contact) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [contact](const TouchStroke& t) { return t.contact == contact; });
}

void SketchPad::TouchDown(const TouchContact& c) {
    touchActive_ = true;
    touches_.push_back(TouchStroke{colour_, width_, c.id, {c.pos}});
    last_ = c.pos;
}

void SketchPad::TouchMove(const TouchContact& c) {
    auto it = FindTouch(c.id);
    if (it == touches_.end()) return;
    if (c.pos != last_) it->points.push_back(c.pos);
    canvas_.DrawTouchStep(it->colour, it->width, it->points);
    view_.PresentCanvas();
}

void SketchPad::TouchUp(const TouchContact& c) {
    auto it = FindTouch(c.id);
    if (it == touches_.end()) return;
    // Kept like a mouse stroke, so repaints show it and undo takes it back.
    // A tap that never moved drew nothing and stores nothing.
    if (it->points.size() >= 2) {
        const QPoint end = it->points.back();
        canvas_.AddStroke(StrokeInput{it->colour, it->width, end.x(), end.y(), c.pos.x(), c.pos.y(),
                                      kShapeLine, kToolPen, it->points});
    }
    touches_.erase(it);
    // With no contact down the mouse draws again.
    if (touches_.empty()) touchActive_ = false;
}

void SketchPad::Select() { PassInput(true); }

void SketchPad::Draw() {
    PassInput(false);
    toolMode_ = kToolPen;
}

void SketchPad::SetPen(int red, int green, int blue, int width) {
    red_ = red, green_ = green, blue_ = blue;
    width_ = width;
    Recompose();
}

void SketchPad::Eraser() {
    PassInput(false);
    toolMode_ = kToolEraser;
    if (!eraserCursor_) {
        view_.CreateEraserCursor();
        eraserCursor_ = true;
    }
}

void SketchPad::Clear() {
    PassInput(true);
    canvas_.ClearStrokes();
    redo_.clear();
    canvas_.Repaint();
    view_.PresentCanvas();
    toolMode_ = kToolPen;
}

bool SketchPad::Recall() {
    StrokeRecord newest;
    if (!canvas_.PopStroke(&newest)) return false;
    redo_.push_back(std::move(newest));
    canvas_.Repaint();
    view_.PresentCanvas();
    return true;
}

bool SketchPad::Recover() {
    if (redo_.empty()) return false;
    canvas_.PushStroke(std::move(redo_.back()));
    redo_.pop_back();
    canvas_.Repaint();
    view_.PresentCanvas();
    return true;
}

bool SketchPad::ScreenShot(const std::string& path, std::string* error) {
    return SaveScreenShot(&canvas_.Surface(), path, error);
}

void SketchPad::Fluorescent(bool on) {
    PassInput(false);
    toolMode_ = kToolPen;
    alpha_ = on ? kHighlighterAlpha : kOpaqueAlpha;
    Recompose();
}

void SketchPad::SetShape(const std::string& shape) {
    PassInput(false);
    shape_ = shape;
}

}  // namespace quillpad
