/*
 * Holds child controls, places them, and passes painting, hit tests and tree walks down to them.
 * SetPos drives the layout: it resets the content size, lets the virtual PlaceItems place the
 * normal children, then places the floats, and both steps may grow the content. The scroll range
 * follows from that size, so it is valid only after a layout. The subclasses differ mainly in
 * PlaceItems: column, row, tiles or one page at a time. A child is owned by its container, and its
 * host and parent pointers must change along with that ownership.
 */
#include "platform/ui/container.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/gui_thread.h"

namespace crest::ui {

bool Container::Add(std::unique_ptr<Control> child) { return AddAt(std::move(child), GetCount()); }

bool Container::AddAt(std::unique_ptr<Control> child, int index) {
    CheckGuiThread("Container::AddAt");
    // An index equal to the count appends. When this fails the child has already been taken by
    // value, so it is destroyed on return.
    if (!child || index < 0 || index > GetCount()) return false;
    child->SetHost(host_, this);
    items_.insert(items_.begin() + index, std::move(child));
    NeedParentLayout();
    return true;
}

// Takes the child out and returns its ownership, or null when it is not a direct child.
std::unique_ptr<Control> Container::Release(Control* child) {
    // From the back: children are mostly taken out last first (RemoveAll).
    auto back = std::find_if(items_.rbegin(), items_.rend(),
                             [&](const auto& c) { return c.get() == child; });
    if (back == items_.rend()) return nullptr;
    // base() of a reverse iterator points one element past its own, so one step further back gives
    // the child itself.
    auto it = std::next(back).base();
    std::unique_ptr<Control> out = std::move(*it);
    if (host_) host_->InvalidateRect(out->PaintRect());  // its area shows what lies below now
    items_.erase(it);
    // The host hears of each control in the subtree before SetHost cuts the link; it could not be
    // told through host_ afterwards, and the destructors then stay silent.
    if (host_) out->ForEach([&](Control* c) { host_->ControlRemoved(c); });
    out->SetHost(nullptr, nullptr);
    NeedParentLayout();
    return out;
}

bool Container::Remove(Control* child) {
    CheckGuiThread("Container::Remove");
    ControlHost* host = host_;
    std::unique_ptr<Control> gone = Release(child);
    if (!gone) return false;
    // The host takes over the deletion, so the child is not destroyed in the middle of this call.
    // Without a host it is destroyed on return.
    if (host) host->DeferDelete(std::move(gone));
    return true;
}

void Container::RemoveAll() {
    while (!items_.empty()) Remove(items_.back().get());
}

Control* Container::GetItemAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[index].get() : nullptr;
}

int Container::GetItemIndex(const Control* child) const {
    for (int i = 0; i < GetCount(); ++i)
        if (items_[i].get() == child) return i;
    return -1;
}

bool Container::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "inset")
        inset_ = ParseQuad(v), NeedParentLayout();
    else if (n == "childpadding")
        childPadding_ = ParseInt(v), NeedParentLayout();
    else if (n == "vscrollbar")
        vscroll_ = ParseBool(v);
    else if (n == "hscrollbar")
        hscroll_ = ParseBool(v);
    return Control::SetAttribute(n, v);
}

std::string Container::GetAttribute(const std::string& n) const {
    if (n == "inset") return FormatQuad(inset_);
    if (n == "childpadding") return std::to_string(childPadding_);
    return Control::GetAttribute(n);
}

// Carries the host down the whole subtree, so a branch built on its own becomes live in one call.
void Container::SetHost(ControlHost* host, Container* parent) {
    Control::SetHost(host, parent);
    for (auto& c : items_) c->SetHost(host, this);
}

// Can come out with a negative size when the insets exceed the rectangle; callers that need a size
// clamp it.
QRect Container::InnerRect() const {
    return QRect(rect_.left() + inset_.l, rect_.top() + inset_.t,
                 rect_.width() - inset_.l - inset_.r, rect_.height() - inset_.t - inset_.b);
}

// How far the content can move: content 300 high in an inner area of 200 gives 100, and content
// that fits gives 0.
QSize Container::GetScrollRange() const {
    const QRect in = InnerRect();
    return QSize(std::max(0, content_.width() - in.width()),
                 std::max(0, content_.height() - in.height()));
}

void Container::SetScrollPos(QPoint pos) {
    CheckGuiThread("Container::SetScrollPos");
    const QSize range = GetScrollRange();
    // Clamped against the content size of the last layout. The SetPos below then moves the
    // children, although the rectangle stays the same.
    scroll_ = QPoint(std::clamp(pos.x(), 0, range.width()), std::clamp(pos.y(), 0, range.height()));
    SetPos(rect_);
}

// Unlike Control::SetPos, an equal rectangle does not return early: scrolling and page changes
// call this with rect_ just to place the children again.
void Container::SetPos(const QRect& rect) {
    const QRect old = rect_;
    rect_ = rect;
    QRect inner = InnerRect();
    // Content starts as large as the inner area; the placing steps only enlarge it.
    content_ = inner.size();
    inner.translate(-scroll_);
    PlaceItems(inner);
    PlaceFloats(inner);
    // Content may have shrunk below the old scroll position. With scroll 150 and a new range of
    // 100 the position drops to 100, and the children, placed for 150, must be placed again.
    if (IsScrollable()) {
        const QSize range = GetScrollRange();
        const QPoint clamped(std::min(scroll_.x(), range.width()),
                             std::min(scroll_.y(), range.height()));
        if (clamped != scroll_) {
            scroll_ = clamped;
            inner = InnerRect().translated(-scroll_);
            PlaceItems(inner);
            PlaceFloats(inner);
        }
    }
    // Children that moved asked for their own areas; the container's own
    // background changes only when it moves.
    if (old != rect_) {
        if (host_) host_->InvalidateRect(old);
        Invalidate();
    }
}

void Container::PlaceFloats(const QRect& inner) {
    int bottom = content_.height();
    for (auto& c : items_) {
        if (!c->IsFloat()) continue;
        const Quad q = c->GetFixedPos();
        // A size of 0 from the estimate means not fixed, and the extent of the position is used
        // instead.
        const QSize s = c->EstimateSize(inner.size());
        // Positions count from the container's own corner, as skins write them.
        const int w = s.width() > 0 ? s.width() : std::max(0, q.r - q.l);
        const int h = s.height() > 0 ? s.height() : std::max(0, q.b - q.t);
        const QPoint origin = rect_.topLeft() - scroll_;
        c->SetPos(QRect(origin.x() + q.l, origin.y() + q.t, w, h));
        // Content is measured from the inner top but positions from the outer corner, hence the
        // inset comes off: top 10, height 50 and inset 5 give 55.
        bottom = std::max(bottom, q.t + h - inset_.t);
    }
    content_.setHeight(std::max(content_.height(), bottom));
}

// The plain container gives each visible child the whole inner area less its padding, so children
// lie on top of one another.
void Container::PlaceItems(const QRect& inner) {
    for (auto& c : items_) {
        if (c->IsFloat() || !c->IsVisible()) continue;
        const Quad p = c->GetPadding();
        c->SetPos(inner.adjusted(p.l, p.t, -p.r, -p.b));
    }
}

Control* Container::FindControlAt(QPoint pt) {
    // A point outside the container hits none of its children, even one that reaches beyond the
    // edge.
    if (!visible_ || !rect_.contains(pt)) return nullptr;
    // Runs against the paint order: floats are painted last, and later children over earlier ones,
    // so the topmost is asked first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->IsFloat())
            if (Control* c = (*it)->FindControlAt(pt)) return c;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (!(*it)->IsFloat())
            if (Control* c = (*it)->FindControlAt(pt)) return c;
    // With mouse_ off the container itself lets the point through, yet its children were still
    // asked.
    return mouse_ ? this : nullptr;
}

// Depth first, the container before its children; with duplicate names the first one met wins.
Control* Container::FindControl(const std::string& name) {
    if (name_ == name) return this;
    for (auto& c : items_)
        if (Control* f = c->FindControl(name)) return f;
    return nullptr;
}

// `fn` must not add or remove children of a container being walked, since that would invalidate
// the loop over items_.
void Container::ForEach(const std::function<void(Control*)>& fn) {
    fn(this);
    for (auto& c : items_) c->ForEach(fn);
}

bool Container::Event(const ControlEvent& e) {
    if (e.kind == ControlEvent::kScroll && IsScrollable()) {
        // A delta of 120 moves the content by 30 pixels; a positive delta scrolls towards the top.
        SetScrollPos(scroll_ - QPoint(0, e.delta / 4));
        return true;
    }
    return Control::Event(e);
}

void Container::PaintChildren(QPainter& p, const QRect& clip) {
    const QRect inner = InnerRect() & clip;
    for (auto& c : items_)
        if (!c->IsFloat()) c->Paint(p, inner);
    // Floats are clipped to the container's area rather than the inner one, so they may cover the
    // insets.
    for (auto& c : items_)
        if (c->IsFloat()) c->Paint(p, clip);
}

// Shares `total` between items along one axis: fixed sizes first, the rest
// stretch equally within their min and max.
namespace {
struct Slot {
    Control* c;
    int fixed;  // 0: stretch
    int size = 0;
};
// Stretch items are settled in order, each taking an equal part of what is left. 100 over three
// gives 33, 33, 34, so no pixel is lost to rounding. With 200 over two, a first item limited to 60
// leaves 140 to the second; a limit on the last item leaves space unused instead.
void Share(std::vector<Slot>& cells, int total, bool vertical) {
    int used = 0, stretch = 0;
    for (auto& s : cells) {
        if (s.fixed > 0)
            s.size = s.fixed, used += s.fixed;
        else
            ++stretch;
    }
    int left = std::max(0, total - used);
    for (auto& s : cells) {
        if (s.fixed > 0) continue;
        const int min = vertical ? s.c->GetMinHeight() : s.c->GetMinWidth();
        const int max = vertical ? s.c->GetMaxHeight() : s.c->GetMaxWidth();
        const int share = stretch > 0 ? left / stretch : 0;
        // A minimum larger than the maximum wins, which also keeps the clamp bounds in order.
        // Minimums can push the sum past `total`; `left` then goes negative and later items get
        // their minimum.
        s.size = std::clamp(share, min, std::max(min, max));
        left -= s.size;
        --stretch;
    }
}
}  // namespace

// Paddings and gaps come off the height before it is shared. Hidden and floating children take
// neither space nor a gap.
void VerticalLayout::PlaceItems(const QRect& inner) {
    std::vector<Slot> cells;
    int paddings = 0;
    for (auto& c : items_) {
        if (c->IsFloat() || !c->IsVisible()) continue;
        const Quad p = c->GetPadding();
        paddings += p.t + p.b;
        cells.push_back({c.get(), c->EstimateSize(inner.size()).height()});
    }
    // The empty test matters: size() is unsigned, so size() - 1 would wrap round.
    const int gaps = cells.empty() ? 0 : childPadding_ * static_cast<int>(cells.size() - 1);
    Share(cells, inner.height() - paddings - gaps, true);
    int y = inner.top();
    for (auto& s : cells) {
        const Quad p = s.c->GetPadding();
        const int fw = s.c->EstimateSize(inner.size()).width();
        const int w = fw > 0 ? fw : inner.width() - p.l - p.r;
        y += p.t;
        s.c->SetPos(QRect(inner.left() + p.l, y, w, s.size));
        y += s.size + p.b + childPadding_;
    }
    // The loop added one gap too many after the last item; it comes off here.
    content_.setHeight(std::max(content_.height(), y - childPadding_ - inner.top()));
}

// The same steps as the vertical layout with the axes swapped; here the content grows in width,
// which gives the horizontal scroll range.
void HorizontalLayout::PlaceItems(const QRect& inner) {
    std::vector<Slot> cells;
    int paddings = 0;
    for (auto& c : items_) {
        if (c->IsFloat() || !c->IsVisible()) continue;
        const Quad p = c->GetPadding();
        paddings += p.l + p.r;
        cells.push_back({c.get(), c->EstimateSize(inner.size()).width()});
    }
    const int gaps = cells.empty() ? 0 : childPadding_ * static_cast<int>(cells.size() - 1);
    Share(cells, inner.width() - paddings - gaps, false);
    int x = inner.left();
    for (auto& s : cells) {
        const Quad p = s.c->GetPadding();
        const int fh = s.c->EstimateSize(inner.size()).height();
        const int h = fh > 0 ? fh : inner.height() - p.t - p.b;
        x += p.l;
        s.c->SetPos(QRect(x, inner.top() + p.t, s.size, h));
        x += s.size + p.r + childPadding_;
    }
    content_.setWidth(std::max(content_.width(), x - childPadding_ - inner.left()));
}

bool TileLayout::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "columns")
        columns_ = std::max(1, ParseInt(v, 1)), NeedParentLayout();
    else if (n == "itemsize")
        itemSize_ = ParseSize(v), NeedParentLayout();
    return Container::SetAttribute(n, v);
}

void TileLayout::PlaceItems(const QRect& inner) {
    int cols = columns_;
    // An item width overrides the column count: 320 wide with items of 100 gives 3 columns, and at
    // least one remains however narrow the area is.
    if (itemSize_.width() > 0) cols = std::max(1, inner.width() / itemSize_.width());
    const int cellW = itemSize_.width() > 0 ? itemSize_.width() : inner.width() / cols;
    int k = 0, y = inner.top(), rowH = 0;
    for (auto& c : items_) {
        if (c->IsFloat() || !c->IsVisible()) continue;
        // `k` counts placed tiles only, so hidden children leave no holes. Each new row starts
        // below the tallest tile of the row before.
        if (k > 0 && k % cols == 0) y += rowH + childPadding_, rowH = 0;
        const QSize s = c->EstimateSize(QSize(cellW, inner.height()));
        // Height comes from the item size, else from the child's estimate, else the cell is
        // square.
        const int h =
            itemSize_.height() > 0 ? itemSize_.height() : (s.height() > 0 ? s.height() : cellW);
        const Quad p = c->GetPadding();
        const int x = inner.left() + (k % cols) * (cellW + childPadding_);
        c->SetPos(QRect(x + p.l, y + p.t, (s.width() > 0 ? s.width() : cellW) - p.l - p.r,
                        h - p.t - p.b));
        rowH = std::max(rowH, h);
        ++k;
    }
    content_.setHeight(std::max(content_.height(), y + rowH - inner.top()));
}

bool TabLayout::SetAttribute(const std::string& n, const std::string& v) {
    if (n == "selectedid") {
        // Not checked against the count, as pages may be added later; while no page has this
        // index, none is shown.
        selected_ = ParseInt(v);
        NeedParentLayout();
    }
    return Container::SetAttribute(n, v);
}

std::string TabLayout::GetAttribute(const std::string& n) const {
    if (n == "selectedid") return std::to_string(selected_);
    return Container::GetAttribute(n);
}

bool TabLayout::SelectItem(int index) {
    CheckGuiThread("TabLayout::SelectItem");
    if (index < 0 || index >= GetCount()) return false;
    selected_ = index;
    // Places the pages at once, so the new page has its rectangle when this returns.
    SetPos(rect_);
    return true;
}

void TabLayout::PlaceItems(const QRect& inner) {
    for (int i = 0; i < GetCount(); ++i) {
        Control* c = items_[i].get();
        if (c->IsFloat()) continue;
        const bool on = i == selected_;
        // Only the selected page is shown; the others keep their own visible flag.
        if (on) {
            const Quad p = c->GetPadding();
            c->SetPos(inner.adjusted(p.l, p.t, -p.r, -p.b));
        } else {
            // An empty rectangle takes the page out of painting and hit tests, as both test the
            // rectangle first.
            c->SetPos(QRect());
        }
    }
}

}  // namespace crest::ui
