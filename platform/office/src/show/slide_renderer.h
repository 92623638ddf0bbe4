#pragma once
// Draws the pages of a PDF as pictures on a thread of its own, which alone
// touches the Poppler document: the picture asked for now is drawn first,
// neighbours asked to be drawn ahead come after, and a few pictures stay
// kept for the size last asked for.

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace crest::office {

class SlideRenderer {
  public:
    SlideRenderer();
    ~SlideRenderer();
    SlideRenderer(const SlideRenderer&) = delete;
    SlideRenderer& operator=(const SlideRenderer&) = delete;

    // Reads the PDF (on the drawing thread) in place of the one before;
    // false with the reason in *why.
    bool Load(const std::string& pdf, std::string* why);
    void Unload();
    int Count() const;
    // The picture of page `index` (from 0) fitted into `size`, keeping its
    // proportions: one drawn ahead, else drawn now. Null for a page that
    // does not exist or could not be drawn.
    QImage Picture(int index, QSize size);
    // Draws these pages ahead at `size` (requests not yet begun are dropped).
    void DrawAhead(const std::vector<int>& indexes, QSize size);
    // How many pictures were drawn so far (for tests of the drawing ahead).
    int Drawn() const;

  private:
    void Run();
    // Drops kept pictures far from `index` or of another size. Lock held.
    void Evict(int index);

    mutable std::mutex mutex_;      // guards everything below but the document
    std::condition_variable wake_;  // the thread: a job came
    std::condition_variable done_;  // callers: a job ended
    std::deque<int> ahead_;         // pages to draw ahead, in order
    int urgent_ = -1;               // the page a caller waits for
    std::string loadPath_;          // a PDF to read, with loadPending_
    bool loadPending_ = false, loadDone_ = false, loadOk_ = false;
    std::string loadWhy_;
    bool unload_ = false;
    bool stop_ = false;
    int count_ = 0;
    int drawn_ = 0;
    QSize size_;
    std::map<int, QImage> kept_;  // by page, all at size_
    std::map<int, bool> failed_;  // pages that could not be drawn
    std::thread thread_;          // started last
};

}  // namespace crest::office
