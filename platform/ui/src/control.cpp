/*
 * Supplies what all controls share: state, attributes from skin text, size rules, mouse state and
 * the painting sequence. A control reaches its window only through the host pointer, for repaints,
 * layout, focus, fonts, images and notifications, and without a host those requests do nothing or
 * use defaults. Setters change a field and then ask for a repaint, a new layout or both; the
 * layout later calls SetPos with the result. Paint runs fixed steps that subclasses override one
 * by one. Most setters check for the GUI thread first.
 */
#include "platform/ui/control.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <vector>

#include "image_draw.h"
#include "platform/gfx/text_flags.h"
#include "platform/ui/container.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/markup_text.h"
#include "platform/ui/text_measure.h"

namespace crest::ui {

Control::Control() = default;

Control::~Control() {
    // Tells the host so that it can forget this control. One released from its container has no
    // host any more and was reported at that point.
    if (host_) host_->ControlRemoved(this);
}

// Follows the visible flags up to the root. A page TabLayout has not selected still counts as
// shown, since its rectangle is emptied and its flag left alone.
bool Control::IsShown() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::IsFocused() const { return host_ && host_->GetFocus() == this; }

void Control::SetFocus() {
    if (host_) host_->SetFocus(this);
}

// Without a host the default font is measured, so the width can differ from the one after the
// control joins a window.
int Control::MeasureText(const std::string& text) const {
    return MeasureTextWidth(host_ ? host_->GetFont(font_) : QFont(), text);
}

void Control::SetText(const std::string& text) {
    CheckGuiThread("Control::SetText");
    // Equal text costs no repaint. A change asks for a repaint but not for a new layout.
    if (text_ == text) return;
    text_ = text;
    Invalidate();
}

void Control::SetToolTip(const std::string& t) {
    CheckGuiThread("Control::SetToolTip");
    tooltip_ = t;
}

void Control::SetUserData(const std::string& d) {
    CheckGuiThread("Control::SetUserData");
    userdata_ = d;
}

void Control::SetTag(std::uintptr_t tag) {
    CheckGuiThread("Control::SetTag");
    tag_ = tag;
}

void Control::SetVisible(bool visible) {
    CheckGuiThread("Control::SetVisible");
    if (visible_ == visible) return;
    // Asked for before and after the change, so both the old and the new state have their area
    // repainted.
    Invalidate();
    visible_ = visible;
    NeedParentLayout();
    Invalidate();
    // The whole subtree is told, because a child's shown state depends on its parents. visible_ is
    // already set, so IsShown gives the new answer inside the callback.
    ForEach([](Control* c) { c->OnShownChanged(); });
}

void Control::SetEnabled(bool enabled) {
    CheckGuiThread("Control::SetEnabled");
    enabled_ = enabled;
    // Event ignores a disabled control, so the mouse leave or release that would clear these flags
    // has no effect; left set, they would still be there once it is enabled again.
    if (!enabled) hot_ = pushed_ = false;
    Invalidate();
}

void Control::SetFloat(bool f) {
    CheckGuiThread("Control::SetFloat");
    float_ = f;
    NeedParentLayout();
}

void Control::SetPos(const QRect& rect) {
    if (rect == rect_) return;
    Invalidate();  // where it was
    rect_ = rect;
    Invalidate();
}

// Takes a rectangle relative to the parent's corner and makes the control a float there. The
// layout sets the real position later, so GetPos still gives the old one on return.
void Control::SetFloatPos(const QRect& rect) {
    CheckGuiThread("Control::SetFloatPos");
    float_ = true;
    fixedWidth_ = std::max(0, rect.width());
    fixedHeight_ = std::max(0, rect.height());
    // Right and bottom are exclusive: a rectangle at 10,20 of size 100 by 30 is kept as
    // 10,20,110,50.
    fixedPos_ = {rect.left(), rect.top(), rect.left() + fixedWidth_, rect.top() + fixedHeight_};
    attrs_["float"] = "true";
    attrs_["pos"] = FormatQuad(fixedPos_);
    NeedParentLayout();
    Invalidate();
}

// Converts from window coordinates: with the parent at 50,40 a rectangle at 60,60 becomes 10,20.
// Without a parent it is used unchanged.
void Control::PlaceFloat(const QRect& windowRect) {
    const QPoint origin = parent_ != nullptr ? parent_->GetPos().topLeft() : QPoint();
    SetFloatPos(windowRect.translated(-origin));
}

void Control::SetFixedWidth(int w) {
    CheckGuiThread("Control::SetFixedWidth");
    // A negative width is ignored and keeps the old one, while 0 is accepted and lets the layout
    // choose the width.
    if (w < 0) return;
    fixedWidth_ = w;
    NeedParentLayout();
}

void Control::SetFixedHeight(int h) {
    CheckGuiThread("Control::SetFixedHeight");
    if (h < 0) return;
    fixedHeight_ = h;
    NeedParentLayout();
}

void Control::SetMinWidth(int w) {
    CheckGuiThread("Control::SetMinWidth");
    minWidth_ = std::max(0, w);
    NeedParentLayout();
}

void Control::SetMinHeight(int h) {
    CheckGuiThread("Control::SetMinHeight");
    minHeight_ = std::max(0, h);
    NeedParentLayout();
}

void Control::SetBkImage(const std::string& img) {
    CheckGuiThread("Control::SetBkImage");
    bkImage_ = img;
    Invalidate();
}

// 0 stays 0 and tells the layout that the side is free; the limits for such a side are applied
// when space is shared out. A fixed 50 with a minimum of 80 gives 80, and the minimum also beats a
// smaller maximum.
QSize Control::EstimateSize(QSize) const {
    int w = fixedWidth_, h = fixedHeight_;
    if (w > 0) w = std::clamp(w, minWidth_, std::max(minWidth_, maxWidth_));
    if (h > 0) h = std::clamp(h, minHeight_, std::max(minHeight_, maxHeight_));
    return QSize(w, h);
}

void Control::SetHost(ControlHost* host, Container* parent) {
    host_ = host;
    parent_ = parent;
}

Control* Control::FindControlAt(QPoint pt) {
    // With mouse_ off the search goes on to the controls below and the parent.
    if (!visible_ || !rect_.contains(pt) || !mouse_) return nullptr;
    return this;
}

Control* Control::FindControl(const std::string& name) { return name_ == name ? this : nullptr; }

// Subclasses handle their own names and then pass the call down to here. The raw text is kept for
// any name, known or not, so GetAttribute can return it, and the result is true even for an
// unknown one.
bool Control::SetAttribute(const std::string& n, const std::string& v) {
    CheckGuiThread("Control::SetAttribute");
    attrs_[n] = v;
    if (n == "name")
        name_ = v;
    else if (n == "text")
        SetText(v);
    else if (n == "tooltip")
        tooltip_ = v;
    else if (n == "userdata")
        userdata_ = v;
    else if (n == "tag")
        tag_ = static_cast<std::uintptr_t>(std::strtoull(v.c_str(), nullptr, 10));
    else if (n == "visible")
        SetVisible(ParseBool(v));
    else if (n == "enabled")
        SetEnabled(ParseBool(v));
    else if (n == "mouse")
        mouse_ = ParseBool(v);
    else if (n == "float")
        SetFloat(ParseBool(v));
    else if (n == "pos") {
        fixedPos_ = ParseQuad(v);
        // A position with no extent leaves the fixed size alone: "10,20,110,50" sets 100 by 30,
        // but "10,20,0,0" keeps the width and height given before.
        if (fixedPos_.r - fixedPos_.l > 0) fixedWidth_ = fixedPos_.r - fixedPos_.l;
        if (fixedPos_.b - fixedPos_.t > 0) fixedHeight_ = fixedPos_.b - fixedPos_.t;
        NeedParentLayout();
    } else if (n == "width")
        SetFixedWidth(ParseInt(v));
    else if (n == "height")
        SetFixedHeight(ParseInt(v));
    else if (n == "minwidth")
        SetMinWidth(ParseInt(v));
    else if (n == "minheight")
        SetMinHeight(ParseInt(v));
    else if (n == "maxwidth")
        maxWidth_ = ParseInt(v, 99999), NeedParentLayout();
    else if (n == "maxheight")
        maxHeight_ = ParseInt(v, 99999), NeedParentLayout();
    else if (n == "padding")
        padding_ = ParseQuad(v), NeedParentLayout();
    else if (n == "bkcolor" || n == "bkcolor1")
        bkColour_ = ParseColour(v).value_or(QColor());
    else if (n == "bkcolor2")
        bkColour2_ = ParseColour(v).value_or(QColor());
    else if (n == "bordercolor")
        borderColour_ = ParseColour(v).value_or(QColor());
    else if (n == "focusbordercolor")
        focusBorderColour_ = ParseColour(v).value_or(QColor());
    else if (n == "bordersize")
        borderSize_ = ParseInt(v);
    else if (n == "borderround")
        borderRound_ = ParseSize(v);
    else if (n == "bkimage")
        bkImage_ = v;
    else if (n == "font")
        font_ = ParseInt(v, -1);
    else if (n == "textcolor")
        textColour_ = ParseColour(v).value_or(textColour_);
    else if (n == "disabledtextcolor")
        disabledTextColour_ = ParseColour(v).value_or(disabledTextColour_);
    else if (n == "textpadding")
        textPadding_ = ParseQuad(v);
    else if (n == "endellipsis")
        endEllipsis_ = ParseBool(v);
    else if (n == "multiline")
        multiLine_ = ParseBool(v);
    else if (n == "showhtml")
        showHtml_ = ParseBool(v);
    else if (n == "align" || n == "valign") {
        using namespace crest::gfx;
        if (n == "align") {
            // Clears the bits of this axis only, so "align" and "valign" may come in either order.
            // Any other value leaves the bits cleared, which means left.
            align_ &= ~static_cast<std::uint32_t>(kDtCenter | kDtRight);
            if (v == "center")
                align_ |= kDtCenter;
            else if (v == "right")
                align_ |= kDtRight;
        } else {
            align_ &= ~static_cast<std::uint32_t>(kDtVCenter | kDtBottom);
            if (v == "center" || v == "vcenter")
                align_ |= kDtVCenter;
            else if (v == "bottom")
                align_ |= kDtBottom;
        }
    }
    Invalidate();
    return true;
}

// Names listed here read the live fields, so they follow later setter calls. Others return the
// text last given to SetAttribute, or an empty string.
std::string Control::GetAttribute(const std::string& n) const {
    if (n == "name") return name_;
    if (n == "text") return GetText();
    if (n == "tooltip") return tooltip_;
    if (n == "userdata") return userdata_;
    if (n == "visible") return visible_ ? "true" : "false";
    if (n == "enabled") return enabled_ ? "true" : "false";
    if (n == "float") return float_ ? "true" : "false";
    // QRect's right() is left + width - 1, so adding 1 gives the exclusive edge that "pos" uses
    // for floats too.
    if (n == "pos")
        return float_
                   ? FormatQuad(fixedPos_)
                   : FormatQuad({rect_.left(), rect_.top(), rect_.right() + 1, rect_.bottom() + 1});
    if (n == "width") return std::to_string(fixedWidth_);
    if (n == "height") return std::to_string(fixedHeight_);
    if (n == "minwidth") return std::to_string(minWidth_);
    if (n == "minheight") return std::to_string(minHeight_);
    if (n == "bkimage") return bkImage_;
    if (n == "bordersize") return std::to_string(borderSize_);
    if (n == "tag") return std::to_string(tag_);
    auto it = attrs_.find(n);
    return it == attrs_.end() ? std::string() : it->second;
}

bool Control::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    switch (e.kind) {
        case ControlEvent::kMouseEnter:
            hot_ = true;
            Invalidate();
            return true;
        case ControlEvent::kMouseLeave:
            // Clearing pushed_ as well means that a button which gets a leave while held down no
            // longer clicks on release.
            hot_ = pushed_ = false;
            Invalidate();
            return true;
        default:
            return false;
    }
}

void Control::Activate() {}

void Control::Invalidate() {
    // Uses PaintRect, the same area Paint clips to, so drawing outside rect_ is covered as well.
    if (host_) host_->InvalidateRect(PaintRect());
}

void Control::NeedParentLayout() {
    if (host_) host_->NeedLayout();
}

void Control::Notify(const std::string& type, std::uintptr_t w, std::intptr_t l) {
    if (host_) host_->SendNotify(this, type, w, l);
}

void Control::Paint(QPainter& p, const QRect& clip) {
    // An empty rectangle is skipped along with its children; this is what hides the unselected
    // pages of a TabLayout.
    if (!visible_ || rect_.isEmpty() || !clip.intersects(PaintRect())) return;
    p.save();
    if (borderRound_.width() > 0 && borderRound_.height() > 0) {
        QPainterPath path;
        // The attribute gives the full width and height of the corner, Qt wants radii: "10,10"
        // becomes 5 and 5. Intersecting keeps the clip of the parent in force.
        path.addRoundedRect(rect_, borderRound_.width() / 2.0, borderRound_.height() / 2.0);
        p.setClipPath(path, Qt::IntersectClip);
    } else {
        p.setClipRect(PaintRect() & clip, Qt::IntersectClip);
    }
    PaintBk(p);
    PaintStatus(p);
    PaintText(p);
    // Children stay within rect_ even when PaintRect is larger. The border follows them, so a
    // child cannot cover it.
    PaintChildren(p, rect_ & clip);
    PaintBorder(p);
    p.restore();
}

void Control::PaintBk(QPainter& p) {
    // The second colour counts only beside a visible first one; together they make a gradient from
    // top to bottom.
    if (bkColour_.isValid() && bkColour_.alpha() > 0) {
        if (bkColour2_.isValid()) {
            QLinearGradient g(rect_.topLeft(), rect_.bottomLeft());
            g.setColorAt(0, bkColour_);
            g.setColorAt(1, bkColour2_);
            p.fillRect(rect_, g);
        } else {
            p.fillRect(rect_, bkColour_);
        }
    }
    if (!bkImage_.empty()) DrawImage(p, bkImage_);
}

void Control::PaintBorder(QPainter& p) {
    QColor c = IsFocused() && focusBorderColour_.isValid() ? focusBorderColour_ : borderColour_;
    if (borderSize_ <= 0 || !c.isValid()) return;
    p.save();
    p.setPen(QPen(c, borderSize_));
    p.setBrush(Qt::NoBrush);
    // Qt centres the pen on the outline, so the outline moves in by half its width. A border of 2
    // on a control 100 wide runs at 1 with width 98, and the stroke ends exactly at the edge.
    const double h = borderSize_ / 2.0;
    const QRectF r(rect_.left() + h, rect_.top() + h, rect_.width() - borderSize_,
                   rect_.height() - borderSize_);
    if (borderRound_.width() > 0)
        p.drawRoundedRect(r, borderRound_.width() / 2.0, borderRound_.height() / 2.0);
    else
        p.drawRect(r);
    p.restore();
}

// An empty area means the whole control. Returns false when nothing could be drawn: no image text,
// no host, or no image from the host.
bool Control::DrawImage(QPainter& p, const std::string& image, const QRect& area) {
    if (image.empty() || host_ == nullptr) return false;
    const ImageSpec spec = ParseImage(image);
    const QImage* img = host_->GetImage(spec.file);
    if (img == nullptr) return false;
    DrawSkinImage(p, *img, spec, area.isEmpty() ? rect_ : area);
    return true;
}

void Control::DrawTextIn(QPainter& p, const std::string& text, const QColor& colour) {
    if (text.empty()) return;
    using namespace crest::gfx;
    const QFont font = host_ ? host_->GetFont(font_) : QFont();
    const QRect r(rect_.left() + textPadding_.l, rect_.top() + textPadding_.t,
                  rect_.width() - textPadding_.l - textPadding_.r,
                  rect_.height() - textPadding_.t - textPadding_.b);
    // Markup takes its own path, which draws one line; the wrapping and ellipsis settings below do
    // not reach it.
    if (showHtml_) {
        DrawMarkupIn(p, text, colour, font, r);
        return;
    }
    QString t = QString::fromStdString(text);
    int flags = (align_ & kDtCenter)  ? Qt::AlignHCenter
                : (align_ & kDtRight) ? Qt::AlignRight
                                      : Qt::AlignLeft;
    if (multiLine_) {
        flags |= Qt::TextWordWrap | ((align_ & kDtVCenter) ? Qt::AlignVCenter : Qt::AlignTop);
    } else {
        // A single line is centred vertically whatever "valign" says.
        flags |= Qt::TextSingleLine | Qt::AlignVCenter;
        // Measured with the same font that draws the text, against the width left after the text
        // padding.
        if (endEllipsis_) t = QFontMetrics(font).elidedText(t, Qt::ElideRight, r.width());
    }
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, t);
    p.restore();
}

// Works in two passes: the pieces are measured first, because centring and right alignment need
// the total width before the first one is drawn.
void Control::DrawMarkupIn(QPainter& p, const std::string& text, const QColor& colour,
                           const QFont& base, const QRect& r) {
    using namespace crest::gfx;
    struct Piece {
        QString text;
        QFont font;
        QColor colour;
        int width = 0;
    };
    std::vector<Piece> pieces;
    int total = 0;
    for (const MarkupRun& run : ParseMarkupText(text)) {
        Piece piece{QString::fromStdString(run.text), base, run.colour.value_or(colour), 0};
        if (run.font >= 0 && host_) piece.font = host_->GetFont(run.font);
        // Comes after the font is chosen, as replacing the font would lose the bold setting.
        if (run.bold) piece.font.setBold(true);
        piece.width = QFontMetrics(piece.font).horizontalAdvance(piece.text);
        total += piece.width;
        pieces.push_back(std::move(piece));
    }
    int x = r.left();
    // A text 120 wide in 200 starts 40 in when centred. One that is too wide gets a negative
    // offset and runs over both sides equally.
    if (align_ & kDtCenter)
        x += (r.width() - total) / 2;
    else if (align_ & kDtRight)
        x = r.right() + 1 - total;
    p.save();
    for (const Piece& piece : pieces) {
        p.setFont(piece.font);
        p.setPen(piece.colour);
        p.drawText(QRect(x, r.top(), piece.width, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   piece.text);
        x += piece.width;
    }
    p.restore();
}

}  // namespace crest::ui
