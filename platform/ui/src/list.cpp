/*
 * Implements single selection for lists and drop-down combos, and the rows both share. A row that
 * is pressed and released inside its rect activates itself, then asks its parent, List or Combo,
 * to select it. The parent unmarks the old row, stores the new index in curSel_, marks the new row
 * and can notify. A combo also opens and closes: dropped_ decides whether its rows have a place,
 * are painted and can be hit.
 */
#include "platform/ui/list.h"

#include <QPainter>

#include "platform/ui/gui_thread.h"

namespace crest::ui {

List* ListContainerElement::OwnerList() const { return dynamic_cast<List*>(parent_); }

int ListContainerElement::GetIndex() const { return parent_ ? parent_->GetItemIndex(this) : -1; }

bool ListContainerElement::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    if (e.kind == ControlEvent::kMouseDown) {
        pushed_ = true;
        return true;
    }
    // A click counts when the press began on this row and the release is still inside it; dragging
    // off before the release cancels it.
    if (e.kind == ControlEvent::kMouseUp) {
        const bool was = pushed_;
        pushed_ = false;
        if (was && rect_.contains(e.point)) Activate();
        return true;
    }
    return HorizontalLayout::Event(e);
}

void ListContainerElement::Activate() {
    if (!enabled_) return;
    // The click is reported before the selection changes, and also for a row that is already
    // selected, where SelectItem returns early without a notice.
    Notify(kNotifyItemClick, static_cast<std::uintptr_t>(GetIndex()));
    if (List* list = OwnerList()) {
        list->SelectItem(GetIndex());
    } else if (auto* combo = dynamic_cast<Combo*>(parent_)) {
        const int index = GetIndex();
        combo->SetDropped(false);
        combo->SelectItem(index);
    }
}

void ListContainerElement::PaintStatus(QPainter& p) {
    List* list = OwnerList();
    // Selected wins over hot when a row is both. Rows outside a List, such as those of a Combo,
    // use the fixed colours.
    if (selected_)
        p.fillRect(rect_, list ? list->ItemSelectedBk() : QColor(0xc1, 0xe3, 0xff));
    else if (hot_)
        p.fillRect(rect_, list ? list->ItemHotBk() : QColor(0xe9, 0xf5, 0xff));
}

void ListLabelElement::PaintText(QPainter& p) {
    List* list = OwnerList();
    QColor c = textColour_;
    if (list && list->ItemTextColour().isValid()) c = list->ItemTextColour();
    DrawTextIn(p, GetText(), c);
}

bool List::SetAttribute(const std::string& n, const std::string& v) {
    // An unreadable background colour keeps the old one, while an unreadable text colour becomes
    // invalid, which makes ListLabelElement fall back to its own textColour_.
    if (n == "itemselectedbkcolor")
        selectedBk_ = ParseColour(v).value_or(selectedBk_);
    else if (n == "itemhotbkcolor")
        hotBk_ = ParseColour(v).value_or(hotBk_);
    else if (n == "itemtextcolor")
        itemText_ = ParseColour(v).value_or(QColor());
    return VerticalLayout::SetAttribute(n, v);
}

std::string List::GetAttribute(const std::string& n) const {
    if (n == "cursel") return std::to_string(curSel_);
    return VerticalLayout::GetAttribute(n);
}

ListContainerElement* List::GetRow(int index) const {
    return dynamic_cast<ListContainerElement*>(GetItemAt(index));
}

// An index of -1 clears the selection; anything else outside the items is refused with false.
// Choosing the current index succeeds without a notice.
bool List::SelectItem(int index, bool notify) {
    CheckGuiThread("List::SelectItem");
    if (index < -1 || index >= GetCount()) return false;
    if (index == curSel_) return true;
    if (auto* old = GetRow(curSel_)) old->Select(false);
    curSel_ = index;
    if (auto* row = GetRow(index)) row->Select(true);
    // A cleared selection is sent as -1 cast to unsigned, so a receiver has to cast it back.
    if (notify) Notify(kNotifyItemSelect, static_cast<std::uintptr_t>(index));
    return true;
}

bool Combo::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "dropboxsize")
        dropHeight_ = std::max(0, ParseSize(v).height());
    else if (n == "itemheight")
        itemHeight_ = std::max(1, ParseInt(v, 24));
    return Container::SetAttribute(n, v);
}

std::string Combo::GetAttribute(const std::string& n) const {
    if (n == "cursel") return std::to_string(curSel_);
    return Container::GetAttribute(n);
}

// Shows the selected item's text, or the combo's own text when there is no item at curSel_.
std::string Combo::GetText() const {
    const Control* c = GetItemAt(curSel_);
    return c ? c->GetText() : text_;
}

bool Combo::SelectItem(int index, bool notify) {
    CheckGuiThread("Combo::SelectItem");
    if (index < -1 || index >= GetCount()) return false;
    if (index == curSel_) return true;
    if (auto* old = dynamic_cast<ListContainerElement*>(GetItemAt(curSel_))) old->Select(false);
    curSel_ = index;
    if (auto* row = dynamic_cast<ListContainerElement*>(GetItemAt(index))) row->Select(true);
    Invalidate();
    if (notify) Notify(kNotifyItemSelect, static_cast<std::uintptr_t>(index));
    return true;
}

void Combo::SetDropped(bool dropped) {
    CheckGuiThread("Combo::SetDropped");
    if (dropped_ == dropped) return;
    Invalidate();  // the open box, while it is open
    // The flag has to change before SetPos, because PlaceItems reads it to place or hide the rows.
    // PaintRect covers the rows while the flag is set, hence one Invalidate on either side.
    dropped_ = dropped;
    SetPos(rect_);
    Invalidate();
}

void Combo::Activate() {
    if (!enabled_) return;
    Notify(kNotifyClick);
    SetDropped(!dropped_);
}

bool Combo::Event(const ControlEvent& e) {
    if (!enabled_) return false;
    if (e.kind == ControlEvent::kMouseDown) {
        pushed_ = true;
        return true;
    }
    if (e.kind == ControlEvent::kMouseUp) {
        const bool was = pushed_;
        pushed_ = false;
        if (was && rect_.contains(e.point)) Activate();
        return true;
    }
    return Container::Event(e);
}

Control* Combo::FindControlAt(QPoint pt) {
    if (!visible_) return nullptr;
    if (dropped_) {
        // Open rows lie outside rect_, so they are tested before the combo's own box.
        for (auto& c : items_) {
            if (c->GetPos().contains(pt)) {
                // A row of the open box: choosing it selects and closes.
                return c.get();
            }
        }
    }
    return rect_.contains(pt) && mouse_ ? this : nullptr;
}

void Combo::PlaceItems(const QRect&) {
    // Rows hang below the box while it is open, else they have no place.
    int y = rect_.bottom() + 1;
    for (auto& c : items_) {
        if (!dropped_) {
            c->SetPos(QRect());
            continue;
        }
        c->SetPos(QRect(rect_.left(), y, rect_.width(), itemHeight_));
        y += itemHeight_;
        // Tested after placing, so the last row may pass the limit: with rows of 24 and a limit of
        // 100, four rows give 97 and a fifth is still placed.
        if (y - rect_.bottom() > dropHeight_) break;
    }
}

QRect Combo::PaintRect() const {
    QRect r = rect_;
    if (dropped_)
        for (const auto& c : items_) r |= c->GetPos();
    return r;
}

void Combo::PaintChildren(QPainter& p, const QRect&) {
    if (!dropped_) return;
    // The open box draws over whatever lies below the combo.
    p.save();
    // The rows lie below rect_, so an inherited clip would cut them off; restore brings it back.
    p.setClipping(false);
    for (auto& c : items_) {
        if (c->GetPos().isEmpty()) continue;
        p.fillRect(c->GetPos(), QColor(255, 255, 255));
        c->Paint(p, c->GetPos());
    }
    p.restore();
}

void Combo::PaintText(QPainter& p) { DrawTextIn(p, GetText(), textColour_); }

}  // namespace crest::ui
