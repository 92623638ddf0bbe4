/*
 * Opens a deck by converting it to PDF on a worker thread, then shows its pages as pictures in a
 * window. Open blocks its caller but runs a nested event loop meanwhile, so Quit, another Open or
 * even the engine's destruction can happen before it returns; the shared job and the `alive_` flag
 * exist for that. A show needs an open deck, and ends before the deck is unloaded. Events are
 * queued rather than called directly, so handlers run after the engine's method has returned to
 * the event loop, in the order they were raised.
 */
#include "platform/office/presentation_engine.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/office/office_run.h"
#include "platform/thread/named_thread.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "show_wnd.h"
#include "slide_renderer.h"

namespace crest::office {
namespace {

// One Open: what its worker and the waiting caller share. The caller may
// return (or the engine go) before the worker ends; the worker touches only
// this.
struct OpenJob {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    DeckPdf result;              // written by the worker before `done`
    QEventLoop* loop = nullptr;  // GUI thread only
};

// A ZIP container (.pptx, .odp, ...): its first bytes are a local header.
bool IsPackage(const std::string& deck) {
    // A file shorter than four bytes fails the read and counts as no package.
    std::ifstream in(deck, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::string_view(magic, 4) == "PK\x03\x04";
}

}  // namespace

class PresentationEngine::Impl {
  public:
    explicit Impl(EngineOptions options) : options_(std::move(options)) {}
    // Open may still be waiting further down the stack. Clearing the flag tells it not to touch
    // members, the cancel reaches the worker, and quitting the loop lets Open return.
    ~Impl() {
        *alive_ = false;
        if (job_) {
            job_->cancel = true;
            if (job_->loop != nullptr) job_->loop->quit();
        }
        EndShow();
    }

    bool Open(const std::string& deck, bool repair) {
        if (job_) return Fail("演示文稿正在打开");
        // The previous deck goes before the new one is converted, so a failed Open leaves no deck
        // open.
        Close();
        auto job = std::make_shared<OpenJob>();
        job_ = job;
        // A copy on the stack, because `alive_` itself is gone if the engine is destroyed while
        // the loop runs.
        const std::shared_ptr<bool> alive = alive_;
        DeckPdfOptions pdfOptions = options_.pdf;
        // Only a package can be repaired; any other deck is converted again.
        pdfOptions.repair = repair && IsPackage(deck);
        crest::thread::StartNamed("deck-convert", [job, deck, pdfOptions]() mutable {
            // The pointer stays good for the whole conversion because the lambda holds its own
            // reference to the job.
            pdfOptions.cancel = &job->cancel;
            job->result = ConvertDeckToPdf(deck, pdfOptions);
            // Set after the result is written: a reader that sees `done` also sees the finished
            // result.
            job->done = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [job] {
                    if (job->loop != nullptr) job->loop->quit();
                },
                Qt::QueuedConnection);
        }).detach();
        if (!job->done) {
            QEventLoop loop;
            job->loop = &loop;
            // The worker's quit arrives as a queued call on this thread, so it cannot slip in
            // between this check and exec. If the worker is already done, the loop is not entered
            // and the late call finds a null `loop`.
            if (!job->done) loop.exec();
            job->loop = nullptr;
        }
        // The engine went while the loop ran: nothing of it is left to touch.
        if (!*alive) return false;
        // Until this point a second Open is refused; from here on a new one may start, whatever
        // the outcome below.
        job_.reset();
        if (job->cancel) return Fail("演示文稿的打开已取消");
        if (!job->done || job->result.pdf.empty())
            return Fail(job->result.error.empty() ? "演示文稿转换失败" : job->result.error);
        std::string why;
        if (!renderer_.Load(job->result.pdf, &why)) return Fail(why);
        if (renderer_.Count() <= 0) {
            renderer_.Unload();
            return Fail("演示文稿没有幻灯片");
        }
        // Set only once at least one slide is loaded, since a non-empty path is what IsOpen goes
        // by.
        deck_ = deck;
        // The callback is copied into the event, so a later SetEvents does not change who hears of
        // this one.
        Raise([cb = events_.onOpen, deck] {
            if (cb) cb(deck);
        });
        return true;
    }

    bool IsOpen() const { return !deck_.empty(); }

    bool RunShow(const ShowSettings& settings) {
        if (!IsOpen()) return Fail("没有打开的演示文稿");
        EndShow();
        ui::CreateSpec spec;
        spec.owner = settings.parent;
        spec.title = "";
        spec.options.child = settings.parent != 0;
        spec.options.visible = true;
        // A rectangle without width or height means the whole screen.
        win::Rect rect = settings.rect;
        if (rect.width <= 0 || rect.height <= 0) {
            const win::Size screen = win::ScreenSize();
            rect = {0, 0, screen.width, screen.height};
        }
        spec.options.rect = rect;
        auto show = std::make_unique<ui::Owned<ShowWnd>>(
            [this](ShowCommand command) { OnCommand(command); }, [this] { OnShowGone(); });
        // show_ and inShow_ are still unset here, so a window that fails to be created raises no
        // begin or end event.
        if (show->Create(spec.owner, spec.title, spec.options) == 0)
            return Fail("无法创建放映窗口");
        show_ = std::move(show);
        showSize_ = QSize(rect.width, rect.height);
        inShow_ = true;
        Raise([cb = events_.onShowBegin] {
            if (cb) cb();
        });
        const int count = renderer_.Count();
        // With 5 slides, a start of 0 becomes 1 and a start of 9 becomes 5.
        return Show(std::clamp(settings.startingSlide, 1, count));
    }

    bool Next() {
        if (!inShow_) return Fail("没有放映");
        // Stepping on from the last slide ends the show and counts as success.
        if (current_ >= renderer_.Count()) return ExitShow();
        return Show(current_ + 1);
    }
    bool Previous() {
        if (!inShow_) return Fail("没有放映");
        // On the first slide this shows slide 1 again, and raises the slide event again.
        return Show(std::max(1, current_ - 1));
    }
    bool GoTo(int slide) {
        if (!inShow_) return Fail("没有放映");
        if (slide < 1 || slide > renderer_.Count()) return Fail("没有这一张幻灯片");
        return Show(slide);
    }
    bool ExitShow() {
        if (!inShow_) return Fail("没有放映");
        EndShow();
        return true;
    }
    bool Activate() {
        if (!inShow_ || !show_) return Fail("没有放映");
        show_->Activate();
        return true;
    }

    void Close() {
        // Ending the show first queues onShowEnd ahead of onClose.
        EndShow();
        if (!IsOpen()) return;
        renderer_.Unload();
        deck_.clear();
        Raise([cb = events_.onClose] {
            if (cb) cb();
        });
    }

    // When called from an event handler during Open, this holds up the thread Open waits on, so
    // Open resumes only after Quit returns. The local reference keeps the job readable throughout.
    // False means the worker outlasted `quitWait`; it is detached and goes on with its own
    // reference.
    bool Quit() {
        const std::shared_ptr<OpenJob> job = job_;
        if (job) {
            job->cancel = true;
            if (job->loop != nullptr) job->loop->quit();
        }
        Close();
        if (!job) return true;
        // The worker ends the run it started within a tenth of a second.
        const auto deadline = std::chrono::steady_clock::now() + options_.quitWait;
        while (!job->done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!job->done) return Fail("演示文稿的转换仍未结束");
        return true;
    }

    win::Hwnd ShowWindow() const { return inShow_ && show_ ? show_->GetHWND() : 0; }
    QImage ShownPicture() const { return inShow_ && show_ ? show_->picture() : QImage(); }
    bool Fail(std::string why) {
        error_ = std::move(why);
        spdlog::warn("presentation: {}", error_);
        return false;
    }

    EngineOptions options_;
    PresentationEvents events_;
    std::string deck_;
    std::string error_;
    int current_ = 0;
    bool inShow_ = false;
    SlideRenderer renderer_;

  private:
    // Slides count from 1 here and from 0 in the renderer. `current_` changes only once the
    // picture is drawn, so a failure leaves the old slide on screen and current.
    bool Show(int slide) {
        QSize size = show_->SlideSize();
        if (size.isEmpty()) size = showSize_;
        const QImage picture = renderer_.Picture(slide - 1, size);
        if (picture.isNull()) return Fail("无法绘制幻灯片");
        show_->SetPicture(picture);
        current_ = slide;
        // The neighbours, next first, so stepping on is a look-up.
        renderer_.DrawAhead({slide, slide - 2}, size);
        Raise([cb = events_.onNextSlide, slide] {
            if (cb) cb(slide);
        });
        return true;
    }

    void OnCommand(ShowCommand command) {
        switch (command) {
            case ShowCommand::kNext:
                Next();
                break;
            case ShowCommand::kPrevious:
                Previous();
                break;
            case ShowCommand::kFirst:
                GoTo(1);
                break;
            case ShowCommand::kLast:
                GoTo(renderer_.Count());
                break;
            case ShowCommand::kExit:
                // Not from inside the window's own handler: after it returned.
                Raise([alive = std::weak_ptr<bool>(alive_), this] {
                    if (const auto a = alive.lock(); a && *a && inShow_) EndShow();
                });
                break;
        }
    }

    // The show window went (destroyed by the engine or with its parent).
    void OnShowGone() {
        // Lets the end be told once per show. When the window goes with its parent, `show_` stays
        // set until the next EndShow releases it.
        if (!inShow_) return;
        inShow_ = false;
        current_ = 0;
        Raise([cb = events_.onShowEnd] {
            if (cb) cb();
        });
    }

    // Destroys the show window; OnShowGone tells of the end.
    void EndShow() {
        if (!show_) return;
        // Moved out before Destroy, which can call back into OnShowGone, so that a nested EndShow
        // finds nothing left to destroy.
        const std::unique_ptr<ui::Owned<ShowWnd>> show = std::move(show_);
        show->Destroy();
        inShow_ = false;
        current_ = 0;
    }

    // Calls `event` from the thread's loop, unless the engine went first.
    void Raise(std::function<void()> event) {
        // `context_` is the receiver, so Qt drops events still queued when the engine is
        // destroyed, and a captured `this` is not used after that.
        QMetaObject::invokeMethod(&context_, std::move(event), Qt::QueuedConnection);
    }

    QObject context_;  // queued events go with it
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<OpenJob> job_;
    std::unique_ptr<ui::Owned<ShowWnd>> show_;
    QSize showSize_;
};

PresentationEngine::PresentationEngine(EngineOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
PresentationEngine::~PresentationEngine() = default;

// Needs no engine: both the program and its presentation module have to be found.
bool PresentationEngine::Available() {
    const std::string soffice = FindSoffice();
    return !soffice.empty() && HasPresentationModule(soffice);
}

void PresentationEngine::SetEvents(PresentationEvents events) {
    impl_->events_ = std::move(events);
}
bool PresentationEngine::Open(const std::string& deck) { return impl_->Open(deck, false); }
bool PresentationEngine::OpenAndRepair(const std::string& deck) { return impl_->Open(deck, true); }
bool PresentationEngine::IsOpen() const { return impl_->IsOpen(); }
const std::string& PresentationEngine::DeckPath() const { return impl_->deck_; }
// Answers 0 without an open deck instead of asking the renderer.
int PresentationEngine::SlideCount() const { return IsOpen() ? impl_->renderer_.Count() : 0; }
bool PresentationEngine::RunShow(const ShowSettings& settings) { return impl_->RunShow(settings); }
bool PresentationEngine::InShow() const { return impl_->inShow_; }
win::Hwnd PresentationEngine::ShowWindow() const { return impl_->ShowWindow(); }
int PresentationEngine::CurrentSlide() const { return impl_->inShow_ ? impl_->current_ : 0; }
bool PresentationEngine::Next() { return impl_->Next(); }
bool PresentationEngine::Previous() { return impl_->Previous(); }
bool PresentationEngine::GoTo(int slide) { return impl_->GoTo(slide); }
bool PresentationEngine::ExitShow() { return impl_->ExitShow(); }
bool PresentationEngine::Activate() { return impl_->Activate(); }
void PresentationEngine::Close() { impl_->Close(); }
bool PresentationEngine::Quit() { return impl_->Quit(); }
const std::string& PresentationEngine::LastError() const { return impl_->error_; }
QImage PresentationEngine::ShownPicture() const { return impl_->ShownPicture(); }
int PresentationEngine::DrawnPictures() const { return impl_->renderer_.Drawn(); }

}  // namespace crest::office
