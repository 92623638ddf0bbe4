/*
 * Renders pages in a view that is never put on a screen, for callers that want a script result or
 * an image. Load starts a page, OnLoading reports its end to the callback, and RunScript and Grab
 * then work on what is loaded. Loads can replace one another, so a flag separates the events of
 * the old load from those of the new.
 */
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "engine_parts.h"
#include "platform/browser/offscreen_page.h"
#include "platform/browser/page_address.h"
#include "runtime_profile.h"

namespace crest::browser {
namespace {

class WebEngineOffscreenPage final : public OffscreenPage {
  public:
    explicit WebEngineOffscreenPage(QSize size) : view_(std::make_unique<QWebEngineView>()) {
        // Rendered, but never put on a screen.
        view_->setAttribute(Qt::WA_DontShowOnScreen);
        view_->resize(size);
        view_->show();
        QObject::connect(view_->page(), &QWebEnginePage::loadingChanged, view_.get(),
                         [this](const QWebEngineLoadingInfo& info) { OnLoading(info.status()); });
    }
    ~WebEngineOffscreenPage() override {
        // Expired first, because the engine may still call pending script callbacks while the page
        // is being destroyed; they then skip `done`.
        alive_.reset();
        if (view_) view_->page()->disconnect();
    }

    void SetLoadFinished(LoadFinished callback) override { finished_ = std::move(callback); }

    bool Load(const std::string& page) override {
        const QUrl url = PageAddress(page);
        if (url.isEmpty()) return false;
        // Set before load, which can itself bring the end of the load being replaced.
        awaitingStart_ = true;
        view_->load(url);
        return true;
    }

    void Resize(QSize size) override { view_->resize(size); }
    QSize Size() const override { return view_->size(); }

    void RunScript(const std::string& script, std::function<void(const QVariant&)> done) override {
        // The callback holds a weak reference, so it does not prolong the page's life and can tell
        // when the page is gone.
        std::weak_ptr<int> alive = alive_;
        view_->page()->runJavaScript(QString::fromStdString(script),
                                     QWebEngineScript::ApplicationWorld,
                                     [alive, done = std::move(done)](const QVariant& value) {
                                         if (!alive.expired() && done) done(value);
                                     });
    }

    QImage Grab() override { return view_->grab().toImage(); }

  private:
    void OnLoading(int status) {
        switch (status) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                awaitingStart_ = false;
                return;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus:
                // If B replaces A, A's failure arrives while the flag is still set and is dropped;
                // B's start clears it, and B's result is reported.
                if (awaitingStart_ || !finished_) return;
                finished_(status == QWebEngineLoadingInfo::LoadSucceededStatus);
                return;
            default:
                return;
        }
    }

    std::unique_ptr<QWebEngineView> view_;
    LoadFinished finished_;
    // Load events before the last load has started belong to the one it replaced.
    bool awaitingStart_ = false;
    // Its value is never read; only whether it still exists counts.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<OffscreenPage> CreateEngineOffscreenPage(QSize size) {
    // Needed here too, as an offscreen page may be the first to use the default profile.
    ApplyRuntimeProfile();
    return std::make_unique<WebEngineOffscreenPage>(size);
}

}  // namespace crest::browser
