#pragma once
// The standard controls.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/container.h"
#include "platform/ui/control.h"

namespace crest::ui {

// Text on a background; "Text" is the same with word wrapping.
class Label : public Control {
  public:
    std::string GetClass() const override { return "Label"; }

  protected:
    void PaintText(QPainter& p) override;
};

// A label whose text wraps onto several lines ("Text").
class Text : public Label {
  public:
    Text() { multiLine_ = true; }
    std::string GetClass() const override { return "Text"; }
};

// A label that sends "click" and "buttondown", with normal, hot, pushed,
// disabled and focused images and a hot text colour.
class Button : public Label {
  public:
    std::string GetClass() const override { return "Button"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    bool Event(const ControlEvent& e) override;
    void Activate() override;

  protected:
    void PaintStatus(QPainter& p) override;
    void PaintText(QPainter& p) override;
    std::string normalImage_, hotImage_, pushedImage_, disabledImage_, focusedImage_;
    std::string foreImage_, hotForeImage_;
    QColor hotTextColour_, pushedTextColour_, hotBkColour_;
};

// A button that stays selected. Options of one "group" select one at a time;
// an option without a group toggles. A click sends "click" and then, when
// the selection changes, "selectchanged".
class Option : public Button {
  public:
    std::string GetClass() const override { return "Option"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    void Activate() override;
    bool IsSelected() const { return selected_; }
    // Changes the selection; with notify, sends "selectchanged" when it changed.
    virtual void Selected(bool selected, bool notify = true);
    const std::string& GetGroup() const { return group_; }

  protected:
    void PaintStatus(QPainter& p) override;
    void PaintText(QPainter& p) override;
    bool selected_ = false;
    std::string group_, selectedImage_, selectedHotImage_, selectedForeImage_;
    QColor selectedTextColour_, selectedBkColour_;
};

// An option that toggles on each click ("CheckBox").
class CheckBox : public Option {
  public:
    std::string GetClass() const override { return "CheckBox"; }
    bool IsChecked() const { return IsSelected(); }
    void SetCheck(bool check, bool notify = true) { Selected(check, notify); }
};

// One line of editable text. Typing sends "textchanged", Enter "return".
class Edit : public Label {
  public:
    std::string GetClass() const override { return "Edit"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    bool Event(const ControlEvent& e) override;
    bool WantsFocus() const override { return enabled_ && !readOnly_; }
    bool IsPassword() const { return password_; }
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool ro) { readOnly_ = ro; }
    int GetMaxChar() const { return maxChar_; }

  protected:
    void PaintStatus(QPainter& p) override;
    void PaintText(QPainter& p) override;
    bool password_ = false, readOnly_ = false, numberOnly_ = false;
    int maxChar_ = 255;
    std::string normalImage_, hotImage_, focusedImage_, disabledImage_, tipValue_;
};

// Several lines of editable text ("RichEdit"); Enter adds a line when
// "wantreturn" is true.
class RichEdit : public Edit {
  public:
    RichEdit() {
        maxChar_ = 1 << 20;
        multiLine_ = true;
    }
    std::string GetClass() const override { return "RichEdit"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    bool Event(const ControlEvent& e) override;

  protected:
    bool wantReturn_ = false;
};

// A bar from "min" to "max" showing "value" ("Progress").
class Progress : public Label {
  public:
    std::string GetClass() const override { return "Progress"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    int GetValue() const { return value_; }
    int GetMinValue() const { return min_; }
    int GetMaxValue() const { return max_; }
    virtual void SetValue(int v);
    bool IsHorizontal() const { return horizontal_; }

  protected:
    void PaintStatus(QPainter& p) override;
    int min_ = 0, max_ = 100, value_ = 0;
    bool horizontal_ = true;
    std::string foreImage_;
};

// A progress bar the user drags; sends "movevaluechanged" whenever the
// value changes while the button is held, and "valuechanged" when the press
// ends.
class Slider : public Progress {
  public:
    std::string GetClass() const override { return "Slider"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    bool Event(const ControlEvent& e) override;
    // The value at a window point.
    int ValueAt(QPoint pt) const;
    int GetChangeStep() const { return step_; }

  protected:
    void PaintStatus(QPainter& p) override;
    // The value at the pointer while the button is held.
    void Follow(QPoint pt);
    int step_ = 1;
    QSize thumbSize_{10, 10};
    std::string thumbImage_;
};

// A picture of a GIF (or any) file whose frames advance on a timer.
class GifAnim : public Control {
  public:
    std::string GetClass() const override { return "GifAnim"; }
    ~GifAnim() override;
    bool SetAttribute(const std::string& name, const std::string& value) override;
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const { return frame_; }
    // Milliseconds the current frame stays.
    int FrameDelay() const;
    void AdvanceFrame();
    bool IsAutoPlay() const { return autoPlay_; }

  protected:
    void PaintBk(QPainter& p) override;
    void Load();
    // Plays the frames on a timer of the window (autoplay), each for its delay.
    void Schedule();
    std::uintptr_t timerWindow_ = 0;
    std::vector<QImage> frames_;
    std::vector<int> delays_;
    int frame_ = 0;
    bool autoPlay_ = true, loaded_ = false;
};

// A control that shows a child window in its rectangle ("WndHost"): a Qt
// widget, or a window handle of the window layer, moved and shown with it.
class WndHost : public Control {
  public:
    std::string GetClass() const override { return "WndHost"; }
    ~WndHost() override;
    // Takes a widget into this control (the window's widget becomes its parent).
    void AttachWidget(QWidget* widget);
    QWidget* GetWidget() const { return widget_; }
    // A window of the window layer, re-parented under the skinned window.
    void AttachWindow(std::uintptr_t hwnd);
    std::uintptr_t GetWindow() const { return hwnd_; }
    void SetPos(const QRect& rect) override;
    void SetVisible(bool visible) override;
    void SetHost(ControlHost* host, Container* parent) override;

  private:
    void Sync();
    QPointer<QWidget> widget_;  // may go with the window's widget
    std::uintptr_t hwnd_ = 0;
};

}  // namespace crest::ui
