#pragma once
// The base of every skinned control: a named rectangle with attributes set
// and read as text, painted by the window and fed its mouse and key input.
// Controls live on the GUI thread: their setters check it (gui_thread.h).

#include <QColor>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/attribute_text.h"
#include "platform/ui/control_host.h"
#include "platform/ui/notify.h"

class QPainter;

namespace crest::ui {

class Container;

// What a control sees of the mouse and keyboard.
struct ControlEvent {
    enum Kind {
        kMouseDown,
        kMouseUp,
        kMouseMove,
        kMouseEnter,
        kMouseLeave,
        kDoubleClick,
        kKey,
        kChar,
        kSetFocus,
        kKillFocus,
        kScroll
    };
    ControlEvent(Kind k, QPoint p = QPoint()) : kind(k), point(p) {}
    Kind kind;
    QPoint point;      // window coordinates
    int key = 0;       // Qt::Key for kKey
    std::string text;  // UTF-8 text for kChar
    int delta = 0;     // kScroll: positive up
};

class Control {
  public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The class name as skins write it: "Label", "Button", "Option", ...
    virtual std::string GetClass() const { return "Control"; }
    virtual Container* AsContainer() { return nullptr; }

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Any attribute by its skin name; unknown attributes are kept and read
    // back as they were set. Returns false for a value the control rejects.
    virtual bool SetAttribute(const std::string& name, const std::string& value);
    // The current value of an attribute as text; "" when never set.
    virtual std::string GetAttribute(const std::string& name) const;

    virtual std::string GetText() const { return text_; }
    virtual void SetText(const std::string& text);
    std::string GetToolTip() const { return tooltip_; }
    void SetToolTip(const std::string& t);
    std::string GetUserData() const { return userdata_; }
    void SetUserData(const std::string& d);
    std::uintptr_t GetTag() const { return tag_; }
    void SetTag(std::uintptr_t tag);

    bool IsVisible() const { return visible_; }
    // Visible and every parent visible.
    bool IsShown() const;
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool IsMouseEnabled() const { return mouse_; }
    bool IsFloat() const { return float_; }
    void SetFloat(bool f);

    // The place in window coordinates, set by the layout.
    QRect GetPos() const { return rect_; }
    // What the control paints: its place, and more for one that draws
    // outside it (an open combo box).
    virtual QRect PaintRect() const { return rect_; }
    virtual void SetPos(const QRect& rect);
    // The "pos" attribute of a floating control: x,y relative to the parent.
    Quad GetFixedPos() const { return fixedPos_; }
    // Makes the control floating at `rect`, relative to its parent's corner
    // as a skin's "pos" is, of exactly that size; the place holds through
    // later layouts.
    void SetFloatPos(const QRect& rect);
    // The same with `rect` in window coordinates.
    void PlaceFloat(const QRect& windowRect);
    int GetFixedWidth() const { return fixedWidth_; }
    int GetFixedHeight() const { return fixedHeight_; }
    void SetFixedWidth(int w);
    void SetFixedHeight(int h);
    int GetMinWidth() const { return minWidth_; }
    int GetMinHeight() const { return minHeight_; }
    int GetMaxWidth() const { return maxWidth_; }
    int GetMaxHeight() const { return maxHeight_; }
    void SetMinWidth(int w);
    void SetMinHeight(int h);
    // The outer margin that the parent layout leaves around the control.
    Quad GetPadding() const { return padding_; }

    // The size the control wants in a layout with `available` room; 0 in a
    // dimension means "stretch".
    virtual QSize EstimateSize(QSize available) const;

    Container* GetParent() const { return parent_; }
    ControlHost* GetHost() const { return host_; }
    // Called when the control joins a tree or its window.
    virtual void SetHost(ControlHost* host, Container* parent);

    // The deepest shown control at `pt` that takes the mouse.
    virtual Control* FindControlAt(QPoint pt);
    // This control or one below it by name.
    virtual Control* FindControl(const std::string& name);
    // Calls fn for this control and everything below it.
    virtual void ForEach(const std::function<void(Control*)>& fn) { fn(this); }

    // Input from the window. Returns true when the control used it.
    virtual bool Event(const ControlEvent& e);
    // A click as the user makes it: sends the notifications.
    virtual void Activate();
    bool IsHot() const { return hot_; }
    bool IsPushed() const { return pushed_; }
    bool IsFocused() const;
    // Gives this control the window's key input.
    void SetFocus();
    // Width in pixels of `text` in this control's font (GetTextExtentPoint32's role).
    int MeasureText(const std::string& text) const;
    virtual bool WantsFocus() const { return false; }

    void Paint(QPainter& p, const QRect& clip);

    // Appearance read by the painters.
    QColor BkColour() const { return bkColour_; }
    std::string BkImage() const { return bkImage_; }
    void SetBkImage(const std::string& img);
    int FontId() const { return font_; }
    QColor TextColour() const { return textColour_; }
    std::uint32_t TextAlign() const { return align_; }
    Quad TextPadding() const { return textPadding_; }
    bool EndEllipsis() const { return endEllipsis_; }

  protected:
    // This control's visibility, or that of a parent, changed (SetVisible).
    virtual void OnShownChanged() {}
    virtual void PaintBk(QPainter& p);
    virtual void PaintStatus(QPainter& p) {}
    virtual void PaintText(QPainter& p) {}
    virtual void PaintBorder(QPainter& p);
    virtual void PaintChildren(QPainter& p, const QRect& clip) {}
    // Draws an image attribute into this control (dest relative to the control).
    bool DrawImage(QPainter& p, const std::string& image, const QRect& area = QRect());
    void DrawTextIn(QPainter& p, const std::string& text, const QColor& colour);
    // The text as markup (showhtml), one line in `r`.
    void DrawMarkupIn(QPainter& p, const std::string& text, const QColor& colour, const QFont& base,
                      const QRect& r);
    // Asks the window to paint the control's PaintRect again.
    void Invalidate();
    void NeedParentLayout();
    void Notify(const std::string& type, std::uintptr_t w = 0, std::intptr_t l = 0);

    std::map<std::string, std::string> attrs_;  // as set, for GetAttribute of the rest
    std::string name_, text_, tooltip_, userdata_;
    std::uintptr_t tag_ = 0;
    bool visible_ = true, enabled_ = true, mouse_ = true, float_ = false;
    bool hot_ = false, pushed_ = false;
    QRect rect_;
    Quad fixedPos_;
    int fixedWidth_ = 0, fixedHeight_ = 0;
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 99999, maxHeight_ = 99999;
    Quad padding_;
    QColor bkColour_, bkColour2_, borderColour_, focusBorderColour_;
    QColor textColour_ = QColor(0, 0, 0), disabledTextColour_ = QColor(128, 128, 128);
    int borderSize_ = 0;
    QSize borderRound_;
    std::string bkImage_;
    int font_ = -1;
    std::uint32_t align_ = 0;  // kDt* flags of platform/gfx
    Quad textPadding_;
    bool endEllipsis_ = false, multiLine_ = false;
    bool showHtml_ = false;  // the text is markup (markup_text.h)
    ControlHost* host_ = nullptr;
    Container* parent_ = nullptr;
};

}  // namespace crest::ui
