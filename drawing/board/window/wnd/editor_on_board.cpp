/*
 * Joins a text field and the place that hosts it into one editor for the board. Visibility and
 * geometry go to the place, while text, font and colour go to the field. Attach has to come first;
 * until then the getters return defaults and the setters do nothing.
 */
#include "drawing/board/window/editor_on_board.h"

#include <QTextCursor>

#include "drawing/board/window/draw_edit.h"
#include "platform/ui/attribute_text.h"
#include "platform/ui/controls.h"

namespace crest::ink {

void EditorOnBoard::Attach(ui::WndHost* place, CDrawEdit* edit) {
    place_ = place;
    edit_ = edit;
    place_->AttachWidget(edit_);
    // Both callbacks capture this, so the editor must stay at its address for as long as the field
    // may call them.
    edit_->onHide = [this] { Hide(); };
    edit_->onGrow = [this](int height) {
        Rect r = GetRect();
        // Only the bottom edge moves: a field from 40 to 100 asked to grow by 60 then ends at 160.
        r.bottom += height;
        ShowAt(r);
    };
    Hide();
}

bool EditorOnBoard::IsVisible() const { return place_ != nullptr && place_->IsVisible(); }

Rect EditorOnBoard::GetRect() const {
    if (place_ == nullptr) return {};
    const QRect r = place_->GetPos();
    // QRect::right() is one less than left plus width, so the edges are computed: left 10 and
    // width 100 give 110, not 109.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void EditorOnBoard::ShowAt(const Rect& r) {
    if (place_ == nullptr) return;
    // A rectangle dragged leftwards has swapped edges; 200 to 50 becomes 50 to 200, width 150. The
    // fixed size, the attribute and the position below must all use this same result.
    const Rect n = r.Normalized();
    place_->SetFixedWidth(n.Width());
    place_->SetFixedHeight(n.Height());
    place_->SetAttribute("pos", ui::FormatQuad({n.left, n.top, n.right, n.bottom}));
    place_->SetPos(QRect(n.left, n.top, n.Width(), n.Height()));
    place_->SetVisible(true);
}

void EditorOnBoard::Hide() {
    if (place_ != nullptr) place_->SetVisible(false);
}

std::string EditorOnBoard::Text() const { return edit_ ? edit_->Text() : std::string(); }

void EditorOnBoard::SetText(const std::string& text) {
    if (edit_ == nullptr) return;
    edit_->setPlainText(QString::fromStdString(text));
}

void EditorOnBoard::Focus() {
    if (edit_ != nullptr) edit_->setFocus();
}

void EditorOnBoard::FocusAtEnd() {
    if (edit_ == nullptr) return;
    edit_->setFocus();
    QTextCursor c = edit_->textCursor();
    c.movePosition(QTextCursor::End);
    // textCursor() returned a copy, so the move takes effect only when it is set back.
    edit_->setTextCursor(c);
}

// With no field the entry counts as ended.
bool EditorOnBoard::Ended() const { return edit_ == nullptr || edit_->m_bEnded; }

void EditorOnBoard::SetEnded(bool ended) {
    if (edit_ != nullptr) edit_->m_bEnded = ended;
}

LogFont EditorOnBoard::Font() const { return edit_ ? edit_->Font() : LogFont{}; }

gfx::ColorRef EditorOnBoard::TextColour() const { return edit_ ? edit_->m_crText : 0; }

void EditorOnBoard::SetLimitText(int chars) {
    if (edit_ != nullptr) edit_->SetLimitText(chars);
}

void EditorOnBoard::SetFontSize(int size) {
    if (edit_ != nullptr) edit_->SetFontSize(size);
}

void EditorOnBoard::SetTextColor(gfx::ColorRef c) {
    if (edit_ != nullptr) edit_->SetTextColor(c);
}

}  // namespace crest::ink
