#pragma once
// Lists: rows in a scrolling column, selected by click, and the combo box
// that drops one down.

#include "platform/ui/container.h"
#include "platform/ui/controls.h"

namespace crest::ui {

class List;

// A row that holds controls ("ListContainerElement"); a click on it sends
// "itemclick" and selects it ("itemselect").
class ListContainerElement : public HorizontalLayout {
  public:
    std::string GetClass() const override { return "ListContainerElement"; }
    bool Event(const ControlEvent& e) override;
    void Activate() override;
    bool IsSelected() const { return selected_; }
    void Select(bool selected) {
        selected_ = selected;
        Invalidate();
    }
    int GetIndex() const;
    List* OwnerList() const;

  protected:
    void PaintStatus(QPainter& p) override;
    bool selected_ = false;
};

// A row of one text ("ListLabelElement").
class ListLabelElement : public ListContainerElement {
  public:
    std::string GetClass() const override { return "ListLabelElement"; }

  protected:
    void PaintText(QPainter& p) override;
};

// Rows top to bottom ("List"), one selected; "itemselect" on a change.
class List : public VerticalLayout {
  public:
    List() { vscroll_ = true; }
    std::string GetClass() const override { return "List"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    int GetCurSel() const { return curSel_; }
    // Selects a row (-1: none); sends "itemselect" when it changed and notify.
    bool SelectItem(int index, bool notify = true);
    ListContainerElement* GetRow(int index) const;
    QColor ItemSelectedBk() const { return selectedBk_; }
    QColor ItemHotBk() const { return hotBk_; }
    QColor ItemTextColour() const { return itemText_; }

  protected:
    int curSel_ = -1;
    QColor selectedBk_ = QColor(0xc1, 0xe3, 0xff), hotBk_ = QColor(0xe9, 0xf5, 0xff), itemText_;
};

// A combo box ("Combo"): rows held like a list, the selected row's text shown;
// a click drops the rows open below it, a click on a row selects it.
class Combo : public Container {
  public:
    std::string GetClass() const override { return "Combo"; }
    bool SetAttribute(const std::string& name, const std::string& value) override;
    std::string GetAttribute(const std::string& name) const override;
    std::string GetText() const override;
    int GetCurSel() const { return curSel_; }
    bool SelectItem(int index, bool notify = true);
    bool IsDropped() const { return dropped_; }
    void SetDropped(bool dropped);
    QRect PaintRect() const override;
    void Activate() override;
    bool Event(const ControlEvent& e) override;
    Control* FindControlAt(QPoint pt) override;

  protected:
    void PlaceItems(const QRect& inner) override;
    void PaintChildren(QPainter& p, const QRect& clip) override;
    void PaintText(QPainter& p) override;
    int curSel_ = -1;
    bool dropped_ = false;
    int dropHeight_ = 150, itemHeight_ = 24;
};

}  // namespace crest::ui
