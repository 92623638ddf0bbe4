#pragma once
// The logic of the drawing window "NormalWnd": the pen, the tool, mouse and
// touch strokes turned into drawing steps on the canvas, and undo, redo and
// clear. It keeps no window; what it needs of one goes through SketchView.

#include <QPoint>
#include <string>
#include <vector>

#include "quillpad/sketch_canvas.h"
#include "quillpad/stroke.h"

namespace quillpad {

// What the logic asks of the drawing window.
class SketchView {
  public:
    virtual ~SketchView() = default;
    // Input passes through to what lies beneath (constant alpha 0), or is
    // caught (alpha 1).
    virtual void SetInputPassThrough(bool through) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // A press on the pad hides the pen-setting window and closes the clear slider.
    virtual void DismissPopups() = 0;
    virtual void CreateEraserCursor() = 0;
    // Centres the eraser cursor on the point, shown or hidden (nothing
    // while there is none).
    virtual void PlaceEraserCursor(QPoint centre, bool shown) = 0;
    // Shows what changed on the canvas.
    virtual void PresentCanvas() = 0;
};

// One touch contact of a touch event.
struct TouchContact {
    enum Action { kDown, kMove, kUp };
    int id = 0;
    QPoint pos;  // window pixels, which are screen pixels
    Action action = kMove;
};

class SketchPad {
  public:
    SketchPad(SketchCanvas& canvas, SketchView& view);

    // The window was made: without the pen bar it catches input for the
    // pen at once, with it input passes until a tool is chosen. A window
    // that could not be registered for touch input is said in the log.
    void Start(bool penBarMode, bool touchRegistered);

    // Left-button strokes, in window pixels.
    void OnMouseDown(QPoint pt);
    void OnMouseMove(QPoint pt);
    void OnMouseUp(QPoint pt);
    // The contacts of one touch event, each handled in turn.
    void OnTouch(const std::vector<TouchContact>& contacts);

    // The protocol messages. Recall and Recover are false when there was
    // nothing to undo or redo.
    void Select();
    void Draw();
    void SetPen(int red, int green, int blue, int width);
    void Eraser();
    void Clear();
    bool Recall();
    bool Recover();
    // Writes the canvas to the screenshot file; false when it could not.
    bool ScreenShot(const std::string& path, std::string* error = nullptr);
    void Fluorescent(bool on);
    void SetShape(const std::string& shape);

    Argb colour() const { return colour_; }
    int alpha() const { return alpha_; }
    int width() const { return width_; }
    int toolMode() const { return toolMode_; }
    const std::string& shape() const { return shape_; }
    bool inputPassesThrough() const { return passThrough_; }
    const std::vector<StrokeRecord>& redoList() const { return redo_; }

  private:
    struct TouchStroke {
        Argb colour = 0;
        int width = 0;
        int contact = 0;
        std::vector<QPoint> points;
    };

    void PassInput(bool through);
    void Recompose();
    DrawRequest Step(QPoint from, QPoint to) const;
    void TouchDown(const TouchContact& c);
    void TouchMove(const TouchContact& c);
    void TouchUp(const TouchContact& c);
    std::vector<TouchStroke>::iterator FindTouch(int contact);

    SketchCanvas& canvas_;
    SketchView& view_;

    int alpha_ = kOpaqueAlpha;
    int red_ = 242, green_ = 24, blue_ = 24;
    Argb colour_ = MakeArgb(kOpaqueAlpha, 242, 24, 24);
    int width_ = 5;
    int toolMode_ = kToolPen;
    std::string shape_ = kShapeLine;
    bool passThrough_ = false;
    bool eraserCursor_ = false;

    bool mouseDown_ = false;
    // A touch stroke has begun and neither a left-button release nor the
    // last contact's lift has come since: the mouse is not drawing.
    bool touchActive_ = false;
    QPoint last_;
    bool eraserHit_ = false;
    std::vector<QPoint> current_;
    std::vector<StrokeRecord> redo_;
    std::vector<TouchStroke> touches_;
};

}  // namespace quillpad
