#pragma once
// The textbook chooser's tile list (skin class "Videolist"): tiles of the
// page shown, scrolled by dragging the list and by the wheel, with inertia
// after a quick release. The ticks run on a 50 ms timer of the window.

#include <QPoint>

#include "kitbag/book_list_inertia.h"
#include "platform/ui/container.h"
#include "platform/win/types.h"

namespace kitbag {

class BookListUI : public crest::ui::TileLayout {
  public:
    ~BookListUI() override;
    std::string GetClass() const override { return "Videolist"; }
    bool Event(const crest::ui::ControlEvent& e) override;

    const BookListInertia& inertia() const { return inertia_; }
    bool TimerRunning() const { return timer_window_ != 0; }

  private:
    void OnTick();
    void Apply(const BookListInertia::Effect& effect);
    void StopTimer();
    crest::win::Hwnd WindowHandle() const;

    BookListInertia inertia_;
    QPoint pointer_;  // where the pointer was last seen while pressed
    crest::win::Hwnd timer_window_ = 0;
};

}  // namespace kitbag
