/*
 * Runs a worker thread that reads a PDF and turns its pages into pictures for callers on other
 * threads. Callers leave a request in fields under mutex_ and signal wake_; Run takes it, does the
 * slow work with the mutex released, stores the result and signals done_. Load, Unload and a
 * Picture that is not kept wait for that, while DrawAhead does not wait for its drawings. Stopping
 * comes before loading or unloading, those before the urgent page, and that before the pages
 * ahead.
 */
#include "slide_renderer.h"
#include "platform/thread/named_thread.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace crest::office {
namespace {

// Pictures kept on each side of the page last asked for.
constexpr int kKeepAround = 2;

QImage Draw(const Poppler::Document& document, int index, QSize size) {
    const std::unique_ptr<Poppler::Page> page = document.page(index);
    if (!page || size.isEmpty()) return {};
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0) return {};
    // The smaller ratio makes the whole page fit. PDF sizes are in points, 72 to the inch, so
    // scale 1 means 72 dpi: a 720x405 page for 1440x900 gets min(2, 2.22) = 2, thus 144 dpi and
    // 1440x810 pixels.
    const double scale = std::min(size.width() / points.width(), size.height() / points.height());
    return page->renderToImage(72.0 * scale, 72.0 * scale);
}

}  // namespace

SlideRenderer::SlideRenderer() {
    thread_ = crest::thread::StartNamed("slide-render", [this] { Run(); });
}

SlideRenderer::~SlideRenderer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool SlideRenderer::Load(const std::string& pdf, std::string* why) {
    std::unique_lock lock(mutex_);
    loadPath_ = pdf;
    loadPending_ = true;
    loadDone_ = false;
    wake_.notify_all();
    // done_ is signalled for drawn pages too, so the wait is for loadDone_, which was reset above
    // under the same lock.
    done_.wait(lock, [this] { return loadDone_; });
    if (!loadOk_ && why != nullptr) *why = loadWhy_;
    return loadOk_;
}

void SlideRenderer::Unload() {
    std::unique_lock lock(mutex_);
    unload_ = true;
    wake_.notify_all();
    done_.wait(lock, [this] { return !unload_; });
}

int SlideRenderer::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

int SlideRenderer::Drawn() const {
    std::lock_guard lock(mutex_);
    return drawn_;
}

// With page 5 asked for, pages 3 to 7 stay.
void SlideRenderer::Evict(int index) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (std::abs(it->first - index) > kKeepAround)
            it = kept_.erase(it);
        else
            ++it;
    }
}

QImage SlideRenderer::Picture(int index, QSize size) {
    std::unique_lock lock(mutex_);
    if (index < 0 || index >= count_ || size.isEmpty()) return {};
    if (size != size_) {
        size_ = size;
        kept_.clear();
        failed_.clear();
        ahead_.clear();
    }
    Evict(index);
    if (const auto it = kept_.find(index); it != kept_.end()) return it->second;
    urgent_ = index;
    wake_.notify_all();
    done_.wait(lock, [&] {
        return stop_ || kept_.count(index) != 0 || failed_.count(index) != 0 || index >= count_;
    });
    // The wait can end before the thread takes the request, for example when this page was just
    // being drawn ahead. Left set, urgent_ would wake the thread for a page nobody waits for.
    if (urgent_ == index) urgent_ = -1;
    const auto it = kept_.find(index);
    return it == kept_.end() ? QImage() : it->second;
}

void SlideRenderer::DrawAhead(const std::vector<int>& indexes, QSize size) {
    std::lock_guard lock(mutex_);
    if (size != size_) {
        size_ = size;
        kept_.clear();
        failed_.clear();
    }
    ahead_.clear();
    for (int index : indexes) {
        if (index >= 0 && index < count_ && kept_.count(index) == 0) ahead_.push_back(index);
    }
    wake_.notify_all();
}

void SlideRenderer::Run() {
    std::unique_ptr<Poppler::Document> document;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stop_ || loadPending_ || unload_ || urgent_ >= 0 || !ahead_.empty();
        });
        if (stop_) break;
        if (loadPending_ || unload_) {
            const bool load = loadPending_;
            const std::string path = loadPath_;
            loadPending_ = false;
            kept_.clear();
            failed_.clear();
            ahead_.clear();
            // With a count of 0, Picture and DrawAhead accept no page while the document is
            // replaced without the lock.
            count_ = 0;
            lock.unlock();
            document.reset();
            std::string why;
            if (load) {
                document = Poppler::Document::load(QString::fromStdString(path));
                if (!document || document->isLocked()) {
                    document.reset();
                    why = "无法读取PDF";
                } else {
                    document->setRenderHint(Poppler::Document::Antialiasing);
                    document->setRenderHint(Poppler::Document::TextAntialiasing);
                }
            }
            lock.lock();
            if (load) {
                count_ = document ? document->numPages() : 0;
                loadOk_ = document != nullptr;
                loadWhy_ = why;
                loadDone_ = true;
            } else {
                unload_ = false;
            }
            done_.notify_all();
            continue;
        }
        int index = -1;
        if (urgent_ >= 0) {
            index = urgent_;
            urgent_ = -1;
        } else {
            index = ahead_.front();
            ahead_.pop_front();
        }
        // The page may have been finished since it was asked for; callers are still woken to look
        // again.
        if (kept_.count(index) != 0 || failed_.count(index) != 0 || !document) {
            done_.notify_all();
            continue;
        }
        const QSize size = size_;
        lock.unlock();
        QImage picture = Draw(*document, index, size);
        lock.lock();
        ++drawn_;
        // The size may have changed while the lock was off. A picture of the old size is dropped,
        // since kept_ has no size in its key.
        if (size == size_) {
            if (picture.isNull())
                failed_[index] = true;
            else
                kept_[index] = std::move(picture);
        }
        done_.notify_all();
    }
    lock.unlock();
    document.reset();
}

}  // namespace crest::office
