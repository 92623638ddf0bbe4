/*
 * Implements text entry for a control, plus a variant that can insert line breaks. Event turns
 * character, key and focus events into changes of text_ and notifications, and the paint methods
 * choose an image and a text from the resulting state. RichEdit rewrites Return as a newline
 * character and leaves the rest to Edit, so both share one filter and one length limit.
 */
#include <QPainter>

#include "platform/ui/controls.h"

namespace crest::ui {
namespace {

// Characters (code points) of a UTF-8 text.
int CodePoints(const std::string& s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: C3 A9 adds one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Pops bytes up to and including the lead byte, so a multi-byte character goes whole. An empty
// string stays empty.
void DropLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

bool Edit::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "password")
        password_ = ParseBool(v);
    else if (n == "readonly")
        readOnly_ = ParseBool(v);
    else if (n == "numberonly")
        numberOnly_ = ParseBool(v);
    else if (n == "maxchar")
        maxChar_ = ParseInt(v, 255);
    else if (n == "normalimage")
        normalImage_ = v;
    else if (n == "hotimage")
        hotImage_ = v;
    else if (n == "focusedimage")
        focusedImage_ = v;
    else if (n == "disabledimage")
        disabledImage_ = v;
    else if (n == "tipvalue")
        tipValue_ = v;
    // The base class sees the names matched above as well, and its result is the one returned.
    return Label::SetAttribute(n, v);
}

std::string Edit::GetAttribute(const std::string& n) const {
    if (n == "readonly") return readOnly_ ? "true" : "false";
    if (n == "password") return password_ ? "true" : "false";
    return Label::GetAttribute(n);
}

bool Edit::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    switch (e.kind) {
        case ControlEvent::kMouseDown:
            if (host_ && WantsFocus()) host_->SetFocus(this);
            return true;
        case ControlEvent::kChar: {
            if (readOnly_) return true;
            std::string add;
            for (char c : e.text)
                if (!numberOnly_ || (c >= '0' && c <= '9')) add += c;
            // With numberOnly_ set, "1a2" adds "12"; input that the filter empties is consumed
            // without a notification.
            if (add.empty()) return true;
            // New text goes at the end and the excess is cut there: with maxChar_ 4, "abc" plus
            // "de" becomes "abcd".
            std::string t = text_ + add;
            while (CodePoints(t) > maxChar_) DropLastCodePoint(t);
            // At the limit the trimmed text equals the old one, so nothing is repainted or
            // notified.
            if (t != text_) {
                text_ = t;
                Invalidate();
                Notify(kNotifyTextChanged);
            }
            return true;
        }
        case ControlEvent::kKey:
            if (e.key == Qt::Key_Backspace && !readOnly_ && !text_.empty()) {
                DropLastCodePoint(text_);
                Invalidate();
                Notify(kNotifyTextChanged);
                return true;
            }
            if (e.key == Qt::Key_Return || e.key == Qt::Key_Enter) {
                Notify(kNotifyReturn);
                return true;
            }
            return false;
        case ControlEvent::kSetFocus:
            Notify(kNotifySetFocus);
            Invalidate();
            return true;
        case ControlEvent::kKillFocus:
            Notify(kNotifyKillFocus);
            Invalidate();
            return true;
        default:
            return Label::Event(e);
    }
}

// The first state that applies and has an image wins, so a focused control without a focused image
// may still show its hot one.
void Edit::PaintStatus(QPainter& p) {
    if (!enabled_ && !disabledImage_.empty())
        DrawImage(p, disabledImage_);
    else if (IsFocused() && !focusedImage_.empty())
        DrawImage(p, focusedImage_);
    else if (hot_ && !hotImage_.empty())
        DrawImage(p, hotImage_);
    else if (!normalImage_.empty())
        DrawImage(p, normalImage_);
}

void Edit::PaintText(QPainter& p) {
    if (text_.empty()) {
        if (!tipValue_.empty() && !IsFocused()) DrawTextIn(p, tipValue_, disabledTextColour_);
        return;
    }
    // One asterisk per character rather than per byte, so accented letters do not lengthen the
    // mask.
    const std::string shown = password_ ? std::string(CodePoints(text_), '*') : text_;
    DrawTextIn(p, shown, enabled_ ? textColour_ : disabledTextColour_);
}

bool RichEdit::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "wantreturn") wantReturn_ = ParseBool(v);
    return Edit::SetAttribute(n, v);
}

// A Return turned into a newline raises no kNotifyReturn. On a read-only control the key goes to
// Edit unchanged and does notify.
bool RichEdit::Event(const ControlEvent& e) {
    if (e.kind == ControlEvent::kKey && (e.key == Qt::Key_Return || e.key == Qt::Key_Enter) &&
        wantReturn_ && !readOnly_ && enabled_) {
        ControlEvent nl{ControlEvent::kChar, e.point};
        nl.text = "\n";
        return Edit::Event(nl);
    }
    return Edit::Event(e);
}

}  // namespace crest::ui
