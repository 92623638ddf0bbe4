/*
 * Gives labels, buttons and options their text, state pictures and click behaviour. Mouse events
 * set the pushed flag, a release inside the button calls the virtual Activate, and Activate sends
 * the notifications; Option overrides it to change its selection as well. Painting reads the same
 * flags and falls back from Option to Button when no selected look is set.
 */
#include <QPainter>

#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"

namespace crest::ui {

void Label::PaintText(QPainter& p) {
    DrawTextIn(p, GetText(), enabled_ ? textColour_ : disabledTextColour_);
}

bool Button::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "normalimage")
        normalImage_ = v;
    else if (n == "hotimage")
        hotImage_ = v;
    else if (n == "pushedimage")
        pushedImage_ = v;
    else if (n == "disabledimage")
        disabledImage_ = v;
    else if (n == "focusedimage")
        focusedImage_ = v;
    else if (n == "foreimage")
        foreImage_ = v;
    else if (n == "hotforeimage")
        hotForeImage_ = v;
    else if (n == "hottextcolor")
        hotTextColour_ = ParseColour(v).value_or(QColor());
    else if (n == "pushedtextcolor")
        pushedTextColour_ = ParseColour(v).value_or(QColor());
    else if (n == "hotbkcolor")
        hotBkColour_ = ParseColour(v).value_or(QColor());
    return Label::SetAttribute(n, v);
}

bool Button::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    // A double click counts as a press, so the second of two quick clicks still reaches the
    // mouse-up branch with pushed_ set.
    switch (e.kind) {
        case ControlEvent::kMouseDown:
        case ControlEvent::kDoubleClick:
            pushed_ = true;
            Invalidate();
            Notify(kNotifyButtonDown);
            return true;
        case ControlEvent::kMouseUp: {
            // A click needs both a press that began here and a release inside. pushed_ is cleared
            // before Activate, so a click handler already sees the button up.
            const bool was = pushed_;
            pushed_ = false;
            Invalidate();
            if (was && rect_.contains(e.point)) Activate();
            return true;
        }
        default:
            return Label::Event(e);
    }
}

void Button::Activate() {
    if (enabled_) Notify(kNotifyClick);
}

// A state without a picture falls through to the next: disabled, pushed, hot, focused, normal. A
// pushed button with no pushed image thus shows its hot look while the mouse is over it.
void Button::PaintStatus(QPainter& p) {
    if (!enabled_ && !disabledImage_.empty())
        DrawImage(p, disabledImage_);
    else if (pushed_ && !pushedImage_.empty())
        DrawImage(p, pushedImage_);
    else if (hot_ && (hotImage_.size() || hotBkColour_.isValid())) {
        if (hotBkColour_.isValid()) p.fillRect(rect_, hotBkColour_);
        if (!hotImage_.empty()) DrawImage(p, hotImage_);
    } else if (IsFocused() && !focusedImage_.empty())
        DrawImage(p, focusedImage_);
    else if (!normalImage_.empty())
        DrawImage(p, normalImage_);
    // The fore image goes on top of whichever state picture was drawn.
    if (hot_ && !hotForeImage_.empty())
        DrawImage(p, hotForeImage_);
    else if (!foreImage_.empty())
        DrawImage(p, foreImage_);
}

void Button::PaintText(QPainter& p) {
    QColor c = textColour_;
    if (!enabled_)
        c = disabledTextColour_;
    else if (pushed_ && pushedTextColour_.isValid())
        c = pushedTextColour_;
    else if (hot_ && hotTextColour_.isValid())
        c = hotTextColour_;
    DrawTextIn(p, GetText(), c);
}

bool Option::SetAttribute(const std::string& n, const std::string& v) {
    // Selecting from an attribute sends no notification. "group" must be set before "selected" if
    // the other options of the group are to be cleared, because Selected reads group_ at that
    // moment.
    if (n == "group")
        group_ = v;
    else if (n == "selected")
        Selected(ParseBool(v), false);
    else if (n == "selectedimage")
        selectedImage_ = v;
    else if (n == "selectedhotimage")
        selectedHotImage_ = v;
    else if (n == "selectedforeimage")
        selectedForeImage_ = v;
    else if (n == "selectedtextcolor")
        selectedTextColour_ = ParseColour(v).value_or(QColor());
    else if (n == "selectedbkcolor")
        selectedBkColour_ = ParseColour(v).value_or(QColor());
    return Button::SetAttribute(n, v);
}

std::string Option::GetAttribute(const std::string& n) const {
    if (n == "selected") return selected_ ? "true" : "false";
    if (n == "group") return group_;
    return Button::GetAttribute(n);
}

void Option::Activate() {
    if (!enabled_) return;
    // "click" comes first, while the option still shows its old state.
    Notify(kNotifyClick);
    // Clicking a selected option in a group leaves it selected; without a group the click toggles
    // it.
    if (!group_.empty())
        Selected(true);
    else
        Selected(!selected_);
}

void Option::Selected(bool selected, bool notify) {
    CheckGuiThread("Option::Selected");
    if (selected_ == selected) return;
    // Set before the walk over the group, so an option selected by a handler there finds this one
    // selected and can clear it.
    selected_ = selected;
    if (selected_ && !group_.empty() && host_ && host_->Root()) {
        // The walk starts at the root, so a group may span containers. The nested calls pass false
        // and start no walk of their own. With A selected, a click on B sends B's click, A's
        // selection change, then B's.
        host_->Root()->ForEach([&](Control* c) {
            auto* o = dynamic_cast<Option*>(c);
            if (o && o != this && o->group_ == group_ && o->selected_) o->Selected(false, notify);
        });
    }
    Invalidate();
    if (notify) Notify(kNotifySelectChanged);
}

void Option::PaintStatus(QPainter& p) {
    if (selected_) {
        if (selectedBkColour_.isValid()) p.fillRect(rect_, selectedBkColour_);
        // Without a usable selected picture the button's own state look is drawn, over the
        // selected background colour if there is one.
        if (hot_ && !selectedHotImage_.empty())
            DrawImage(p, selectedHotImage_);
        else if (!selectedImage_.empty())
            DrawImage(p, selectedImage_);
        else
            Button::PaintStatus(p);
        if (!selectedForeImage_.empty()) DrawImage(p, selectedForeImage_);
        return;
    }
    Button::PaintStatus(p);
}

void Option::PaintText(QPainter& p) {
    // A disabled option takes Button's path, so the disabled colour wins over the selected one.
    if (selected_ && selectedTextColour_.isValid() && enabled_) {
        DrawTextIn(p, GetText(), selectedTextColour_);
        return;
    }
    Button::PaintText(p);
}

}  // namespace crest::ui
