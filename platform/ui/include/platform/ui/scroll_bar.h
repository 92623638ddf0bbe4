#pragma once
// A standard scroll bar whose user actions arrive as a window's own scroll
// bar reports them: a scroll code (the SB_ values) with the position the
// action reached. The handler answers where the bar then stands: its owner
// decides, as a window that sets its own bar's position does.
//
//   auto* bar = new ui::ScrollBar(true);
//   bar->SetHandler([](int code, int pos) { ...; return whereTheOwnerWantsIt; });
//   bar->SetScrollInfo(0, 40, 10, 0);
//   host->AttachWidget(bar);

#include <QScrollBar>
#include <functional>

namespace crest::ui {

class ScrollBar : public QScrollBar {
  public:
    // The codes of a window's scroll messages (the low word of wParam).
    enum Code : int {
        kLineUp = 0,  // also line left
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,  // also leftmost
        kBottom = 7,
        kEndScroll = 8,
    };
    // (code, position reached) -> the position the bar takes.
    using Handler = std::function<int(int code, int pos)>;

    explicit ScrollBar(bool vertical, QWidget* parent = nullptr);

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // The range, page and position the owner gives, reported to nobody. An
    // empty range (max below min) is min..min; a page is at least 1.
    void SetScrollInfo(int min, int max, int page, int pos);

  private:
    void OnAction(int action);

    Handler handler_;
};

}  // namespace crest::ui
