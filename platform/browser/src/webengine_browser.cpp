#include <spdlog/spdlog.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>

#include "platform/browser/browser.h"
#include "platform/browser/page_address.h"

namespace crest::browser {

namespace {

class WebEngineBrowser final : public Browser {
  public:
    explicit WebEngineBrowser(QWidget* parent) : view_(new QWebEngineView(parent)) {
        // The connection goes with this object (context_), not with the view,
        // which its parent may keep a moment longer.
        QObject::connect(view_, &QWebEngineView::loadFinished, &context_, [this](bool ok) {
            const std::string title = view_->title().toStdString();
            if (!ok) spdlog::warn("browser: {} did not load", CurrentAddress());
            if (finished_) finished_(ok, title);
        });
    }
    ~WebEngineBrowser() override {
        // A view without a parent is ours; one with a parent goes with it.
        if (view_ != nullptr && view_->parent() == nullptr) delete view_.data();
    }

    bool Navigate(const std::string& page) override {
        const QUrl url = PageAddress(page);
        if (url.isEmpty() || view_ == nullptr) return false;
        view_->load(url);
        return true;
    }
    std::string CurrentAddress() const override {
        return view_ == nullptr ? std::string() : view_->url().toString().toStdString();
    }
    void SetLoadFinished(LoadFinished callback) override { finished_ = std::move(callback); }
    QWidget* Widget() override { return view_; }

  private:
    QObject context_;
    QPointer<QWebEngineView> view_;
    LoadFinished finished_;
};

}  // namespace

bool EngineAvailable(std::string* why) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (why) *why = "no QApplication";
        return false;
    }
    const char* nosandbox = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (geteuid() == 0 && (nosandbox == nullptr || std::string(nosandbox) != "1")) {
        if (why) *why = "running as root with the sandbox on";
        return false;
    }
    return true;
}

std::unique_ptr<Browser> CreateBrowser(QWidget* parent) {
    std::string why;
    // The engine ends the whole process when it cannot start (as root with
    // its sandbox on), so it is not started then.
    if (!EngineAvailable(&why)) {
        spdlog::error("browser: not started: {}", why);
        return nullptr;
    }
    return std::make_unique<WebEngineBrowser>(parent);
}

}  // namespace crest::browser
