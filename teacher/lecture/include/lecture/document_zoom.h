#pragma once
// The document viewer's logic: the type of a document (a page converted
// from a document keeps the extension it had, in front of its HTML one) and
// the zoom of its page. A converted document or a text opens at 200 %, a
// web page at its own size; the page resets its zoom while it loads, so the
// zoom is applied again on every tick of a 100 ms timer for 5 s. Ctrl with
// the wheel moves the zoom by 10 %.
//
// The browser's zoom level is (zoom - 100) / 25: each level is 1.2 times
// the one below, so 200 % is level 4 (about 207 %).

#include <string>

namespace lectern {

// "docx", "doc", "xls", "xlsx" or "txt" for a page converted from such a
// file ("a.docx.html"); else the extension itself ("html", "pdf"), lower
// case; "" for none.
std::string DetectDocumentType(const std::string& path);

class DocumentZoom {
  public:
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;
    static constexpr int kTicks = 50;

    // The page was asked for: true when the zoom timer is to start (every
    // type but "htm" and "html").
    bool Start(const std::string& doc_type);
    // A tick of the zoom timer, applied when the browser exists; true while
    // the timer is to keep running.
    bool Tick();
    // A wheel turn with Ctrl held: +120 zooms in by 10, -120 out by 10, any
    // other delta nothing. True when the zoom changed.
    bool Wheel(int delta);

    int Zoom() const { return zoom_; }
    int Ticks() const { return ticks_; }
    double Level() const { return (zoom_ - 100) / 25.0; }

  private:
    int zoom_ = 100;
    int ticks_ = 0;
};

}  // namespace lectern
