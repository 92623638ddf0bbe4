/*
 * Loads pages in a hidden web view and reports load ends, script values and pictures to the
 * caller. Creation checks the engine first and hands the profile its settings before the view
 * exists. Load and OnLoading share awaitingStart_, which separates the end of a replaced load from
 * that of the current one.
 */
#include "platform/browser/offscreen_page.h"

#include <spdlog/spdlog.h>

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "engine_profile.h"
#include "platform/browser/browser.h"
#include "platform/browser/page_address.h"

namespace crest::browser {

std::unique_ptr<OffscreenPage> OffscreenPage::Create(QSize size) {
    std::string why;
    if (!EngineAvailable(&why)) {
        spdlog::error("browser: off-screen page not started: {}", why);
        return nullptr;
    }
    ApplyRuntimeProfile();
    return std::unique_ptr<OffscreenPage>(new OffscreenPage(size));
}

OffscreenPage::OffscreenPage(QSize size) : view_(std::make_unique<QWebEngineView>()) {
    // Rendered, but never put on a screen.
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->resize(size);
    view_->show();
    QObject::connect(view_->page(), &QWebEnginePage::loadingChanged, view_.get(),
                     [this](const QWebEngineLoadingInfo& info) { OnLoading(info.status()); });
}

OffscreenPage::~OffscreenPage() {
    // Expires the weak copies held by scripts still running, so their results are dropped;
    // disconnecting then keeps load signals from reaching a half-destroyed object.
    alive_.reset();
    if (view_) view_->page()->disconnect();
}

void OffscreenPage::OnLoading(int status) {
    switch (status) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            awaitingStart_ = false;
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // If B replaces A while A loads, A's end arrives with the flag still set and is
            // dropped; B's start clears it, so B's end is reported.
            if (awaitingStart_ || !finished_) return;
            finished_(status == QWebEngineLoadingInfo::LoadSucceededStatus);
            return;
        default:
            return;
    }
}

bool OffscreenPage::Load(const std::string& page) {
    const QUrl url = PageAddress(page);
    if (url.isEmpty()) return false;
    // Set before load(), so a start signalled from within that call is not missed.
    awaitingStart_ = true;
    view_->load(url);
    return true;
}

void OffscreenPage::Resize(QSize size) { view_->resize(size); }

QSize OffscreenPage::Size() const { return view_->size(); }

void OffscreenPage::RunScript(const std::string& script,
                              std::function<void(const QVariant&)> done) {
    std::weak_ptr<int> alive = alive_;
    view_->page()->runJavaScript(QString::fromStdString(script), QWebEngineScript::ApplicationWorld,
                                 [alive, done = std::move(done)](const QVariant& value) {
                                     if (!alive.expired() && done) done(value);
                                 });
}

QImage OffscreenPage::Grab() { return view_->grab().toImage(); }

}  // namespace crest::browser
