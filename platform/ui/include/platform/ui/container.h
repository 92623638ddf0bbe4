#pragma once
// Controls that hold controls, and the layouts that place them.

#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace crest::ui {

// Children all fill the inner rectangle (the inset), floating children go
// where their "pos" says, relative to the container's top-left corner.
class Container : public Control {
  public:
    std::string GetClass() const override { return "Container"; }
    Container* AsContainer() override { return this; }

    bool Add(std::unique_ptr<Control> child);
    bool AddAt(std::unique_ptr<Control> child, int index);
    // Destroys the child. False when it is not a child of this container.
    bool Remove(Control* child);
    // Takes the child out without destroying it.
    std::unique_ptr<Control> Release(Control* child);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(items_.size()); }
    Control* GetItemAt(int index) const;
    int GetItemIndex(const Control* child) const;

    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    void SetPos(const QRect& rect) override;
    void SetHost(ControlHost* host, Container* parent) override;
    Control* FindControlAt(QPoint pt) override;
    Control* FindControl(const std::string& name) override;
    void ForEach(const std::function<void(Control*)>& fn) override;
    bool Event(const ControlEvent& e) override;

    Quad GetInset() const { return inset_; }
    int GetChildPadding() const { return childPadding_; }
    // Scrolling: the content moves up by the scroll position.
    bool IsScrollable() const { return vscroll_ || hscroll_; }
    QPoint GetScrollPos() const { return scroll_; }
    QSize GetScrollRange() const;
    void SetScrollPos(QPoint pos);
    // Places the children again in the current rectangle.
    void Relayout() { SetPos(rect_); }

  protected:
    // The inner rectangle less the inset, moved by the scroll position.
    QRect InnerRect() const;
    // Places the floating children; returns their lowest bottom edge.
    void PlaceFloats(const QRect& inner);
    // Places the non-floating children; the base puts each over the inner rect.
    virtual void PlaceItems(const QRect& inner);
    void PaintChildren(QPainter& p, const QRect& clip) override;
    void SetContentSize(QSize s) { content_ = s; }

    std::vector<std::unique_ptr<Control>> items_;
    Quad inset_;
    int childPadding_ = 0;
    bool vscroll_ = false, hscroll_ = false;
    QPoint scroll_;
    QSize content_;
};

// Children top to bottom: fixed heights first, the rest share what is left.
class VerticalLayout : public Container {
  public:
    std::string GetClass() const override { return "VerticalLayout"; }

  protected:
    void PlaceItems(const QRect& inner) override;
};

// Children left to right: fixed widths first, the rest share what is left.
class HorizontalLayout : public Container {
  public:
    std::string GetClass() const override { return "HorizontalLayout"; }

  protected:
    void PlaceItems(const QRect& inner) override;
};

// Children in a grid of "columns" columns (or of cells "itemsize" wide).
class TileLayout : public Container {
  public:
    std::string GetClass() const override { return "TileLayout"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    int GetColumns() const { return columns_; }

  protected:
    void PlaceItems(const QRect& inner) override;
    int columns_ = 1;
    QSize itemSize_;
};

// One child shown at a time, selected by index ("selectedid").
class TabLayout : public Container {
  public:
    std::string GetClass() const override { return "TabLayout"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    int GetCurSel() const { return selected_; }
    bool SelectItem(int index);
    bool SelectItem(Control* child) { return SelectItem(GetItemIndex(child)); }

  protected:
    void PlaceItems(const QRect& inner) override;
    int selected_ = 0;
};

}  // namespace crest::ui
