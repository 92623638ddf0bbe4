/*
 * Implements Browser on a QWebEngineView and passes the engine's signals on to the browser's
 * client and load callback. CreateEngineBrowser applies the runtime profile, builds the browser,
 * lists it among the live ones and only then tells the client. Closing can start from Close, from
 * the page or from the widget's destruction; all of them meet in Closed, which takes effect once
 * and lets the client go. Downloads arrive per profile, not per page, so the list of live browsers
 * is searched for the owner. That list holds weak references and keeps no browser alive.
 */
#include <spdlog/spdlog.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine_parts.h"
#include "guarded_page.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_client.h"
#include "platform/browser/page_address.h"
#include "runtime_profile.h"

namespace crest::browser {

namespace {

struct StandardAction {
    int command;
    QWebEnginePage::WebAction action;
};
// The menu commands a client can see and relabel; ShowContextMenu walks this table twice, once to
// collect the labels and once to write them back.
constexpr StandardAction kStandardActions[] = {
    {kMenuBack, QWebEnginePage::Back},
    {kMenuForward, QWebEnginePage::Forward},
    {kMenuReload, QWebEnginePage::Reload},
    {kMenuCopy, QWebEnginePage::Copy},
};

class WebEngineBrowser;

// The view hands its context menu to the browser, which lets the client
// relabel it before it opens.
class ClientView final : public QWebEngineView {
  public:
    ClientView(QWidget* parent, WebEngineBrowser* owner) : QWebEngineView(parent), owner_(owner) {}
    // Cuts the link to the browser, since the view can outlive it until its deferred deletion;
    // from then on the engine's own menu handling applies.
    void Detach() { owner_ = nullptr; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    WebEngineBrowser* owner_;
};

class WebEngineBrowser final : public Browser,
                               public std::enable_shared_from_this<WebEngineBrowser> {
  public:
    // Must not call shared_from_this: no shared_ptr owns the object yet. The client is therefore
    // told of the new browser by Created, not from here.
    WebEngineBrowser(QWidget* parent, std::shared_ptr<BrowserClient> client,
                     const PageOptions& options)
        : client_(std::move(client)),
          view_(new ClientView(parent, this)),
          contextMenu_(options.context_menu),
          downloads_(options.downloads) {
        // The page is the view's child and goes with it.
        auto* page = new GuardedPage(options, view_);
        ApplyPageOptions(*page, options);
        view_->setPage(page);
        // Made after setPage, so widgets the view already has are covered at once and later ones
        // as they are added.
        input_ = new ViewInputFilter(*view_, options);
        // The connections go with this object (context_), not with the view,
        // which its parent may keep a moment longer.
        QObject::connect(view_, &QWebEngineView::loadFinished, &context_, [this](bool ok) {
            // After Close the view may still signal until it is deleted, while view_ is already
            // null; the title is then empty.
            const std::string title = view_ ? view_->title().toStdString() : std::string();
            if (!ok) spdlog::warn("browser: {} did not load", CurrentAddress());
            if (finished_) finished_(ok, title);
        });
        QObject::connect(view_->page(), &QWebEnginePage::loadingChanged, &context_,
                         [this](const QWebEngineLoadingInfo& info) { OnLoading(info); });
        QObject::connect(view_, &QWebEngineView::titleChanged, &context_, [this](const QString& t) {
            if (client_) client_->OnTitleChange(*this, t.toStdString());
        });
        QObject::connect(view_->page(), &QWebEnginePage::windowCloseRequested, &context_,
                         [this] { Close(); });
        // A widget that goes with its parent window closes the browser.
        QObject::connect(view_, &QObject::destroyed, &context_, [this] {
            // The client may drop the last reference to this browser.
            const auto self = weak_from_this().lock();
            // After an ordinary Close this does nothing, because closed_ is already set when the
            // view is finally deleted.
            Closed();
        });
    }
    ~WebEngineBrowser() override {
        if (view_ != nullptr) {
            view_->Detach();
            Closed();
            // A view without a parent is ours; one with a parent goes with it.
            if (view_ != nullptr && view_->parent() == nullptr) delete view_.data();
        }
    }

    // Separate from the constructor because shared_from_this works only once make_shared has
    // returned.
    void Created() {
        if (client_) client_->OnAfterCreated(shared_from_this());
    }

    bool Navigate(const std::string& page) override {
        const QUrl url = PageAddress(page);
        // False means nothing was started, either for an empty address or for a closed browser;
        // true says only that the load has begun, not that it will succeed.
        if (url.isEmpty() || view_ == nullptr) return false;
        view_->load(url);
        return true;
    }
    std::string CurrentAddress() const override {
        return view_ == nullptr ? std::string() : view_->url().toString().toStdString();
    }
    void SetLoadFinished(LoadFinished callback) override { finished_ = std::move(callback); }
    QWidget* Widget() override { return view_; }
    void SetWindowText(const std::string& text) override {
        if (view_ != nullptr) view_->setWindowTitle(QString::fromStdString(text));
    }
    std::string WindowText() const override {
        return view_ == nullptr ? std::string() : view_->windowTitle().toStdString();
    }
    bool Close() override {
        if (closed_) return true;
        // The client may drop the last reference to this browser.
        const auto self = shared_from_this();
        // A client that returns true from DoClose keeps the browser open, and nothing has been
        // changed by then.
        if (client_ && client_->DoClose(*this)) return false;
        // Read after DoClose, which may itself have closed the browser, and before Closed, which
        // clears view_.
        ClientView* view = view_.data();
        Closed();
        if (view != nullptr) {
            view->Detach();
            // Deferred because Close can run inside a signal of this view's page, as with
            // windowCloseRequested; deleting at once would destroy the sender during its own
            // signal.
            view->deleteLater();
        }
        return true;
    }
    bool IsClosed() const override { return closed_; }

    void Reload() override {
        if (view_ != nullptr) view_->reload();
    }
    void SetZoomLevel(double level) override {
        // NaN would pass through clamp unchanged, so it is turned away here together with the
        // infinities.
        if (view_ == nullptr || !std::isfinite(level)) return;
        // Level 2 gives 1.2 * 1.2 = 1.44. Level 9 would give about 5.16 and is held at 5.0.
        view_->setZoomFactor(std::clamp(std::pow(kZoomStep, level), kMinZoom, kMaxZoom));
    }
    double ZoomLevel() const override {
        if (view_ == nullptr) return 0.0;
        // The inverse of SetZoomLevel, taken from the factor in force: after level 9 was clamped
        // to 5.0, this returns about 8.83, not 9.
        return std::log(view_->zoomFactor()) / std::log(kZoomStep);
    }
    void SetCtrlWheelHandler(CtrlWheelHandler handler) override {
        // The filter is a child of the view and goes with it, so there may be nothing left to
        // receive the handler.
        if (input_ != nullptr) input_->SetCtrlWheelHandler(std::move(handler));
    }

    void ShowContextMenu(ClientView& view, QContextMenuEvent& event) {
        // With the menu switched off the event ends here; the engine's own menu does not open
        // instead.
        if (!contextMenu_) return;
        QMenu* menu = view.createStandardContextMenu();
        const QWebEngineContextMenuRequest* request = view.lastContextMenuRequest();
        ContextMenuParams params;
        params.page = !view.url().isEmpty();
        params.editable = request != nullptr && request->isContentEditable();
        std::vector<MenuItem> items;
        for (const auto& standard : kStandardActions) {
            QAction* action = view.pageAction(standard.action);
            // Only actions the engine put into this particular menu are offered to the client, so
            // the model can hold fewer items than the table.
            if (action != nullptr && menu->actions().contains(action))
                items.push_back({standard.command, action->text().toStdString()});
        }
        MenuModel model(std::move(items));
        if (client_) client_->OnBeforeContextMenu(*this, params, model);
        // Only labels are read back from the model. The actions belong to the page, not to the
        // menu, so a new text stays and is what the client is shown next time.
        for (const auto& standard : kStandardActions) {
            QAction* action = view.pageAction(standard.action);
            const std::string label = model.Label(standard.command);
            if (action != nullptr && !label.empty()) action->setText(QString::fromStdString(label));
        }
        // popup returns at once, while the menu is still open, so the menu has to delete itself
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose, true);
        menu->popup(event.globalPos());
    }

    // The download belongs to this browser's page: its client decides.
    bool OwnsPage(const QWebEnginePage* page) const {
        // A request without a page has a null pointer here and matches no browser.
        return view_ != nullptr && view_->page() == page;
    }
    // Without permission or without a client the request is cancelled; otherwise the client must
    // answer before OnBeforeDownload returns, because the request object lives on the caller's
    // stack.
    void Download(DownloadRequest& request) {
        if (!downloads_) {
            spdlog::info("browser: a download of {} is refused", CurrentAddress());
            request.Cancel();
        } else if (client_)
            client_->OnBeforeDownload(*this, request);
        else
            request.Cancel();
    }

  private:
    void OnLoading(const QWebEngineLoadingInfo& info) {
        // The client is gone once the browser has closed, and late events from the view are then
        // dropped.
        if (!client_) return;
        // A stopped load is reported with kLoadAborted, so the client can tell it from a real
        // failure, which carries the engine's own code and text.
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
            client_->OnLoadError(*this,
                                 {kLoadAborted, "aborted", info.url().toString().toStdString()});
        } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            // An error page of our own that fails is not answered with another.
            if (info.url().scheme() == "data") return;
            client_->OnLoadError(*this, {info.errorCode(), info.errorString().toStdString(),
                                         info.url().toString().toStdString()});
        }
    }
    void Closed() {
        if (closed_) return;
        // Set before the client is called: a Close made from OnBeforeClose then returns true at
        // once instead of starting over.
        closed_ = true;
        view_.clear();
        // A closed browser needs its client no more.
        const auto client = std::move(client_);
        if (client) client->OnBeforeClose(*this);
    }

    static constexpr double kZoomStep = 1.2;
    static constexpr double kMinZoom = 0.25;  // the engine's range
    static constexpr double kMaxZoom = 5.0;

    // Receiver of the constructor's connections, needed because WebEngineBrowser is not a QObject
    // itself.
    QObject context_;
    std::shared_ptr<BrowserClient> client_;
    // A parent window can delete the view at any time, which sets this to null. Closed clears it
    // as well, so a closed browser has no view to use.
    QPointer<ClientView> view_;
    QPointer<ViewInputFilter> input_;
    const bool contextMenu_;
    const bool downloads_;
    LoadFinished finished_;
    bool closed_ = false;
};

void ClientView::contextMenuEvent(QContextMenuEvent* event) {
    // No owner is left after Detach, when the browser has closed but the view is still there.
    if (owner_ == nullptr) return QWebEngineView::contextMenuEvent(event);
    owner_->ShowContextMenu(*this, *event);
}

// A download request of the engine, answered once.
class EngineDownload final : public DownloadRequest {
  public:
    explicit EngineDownload(QWebEngineDownloadRequest* request) : request_(request) {}
    // A request nobody answered is cancelled when this object ends; after Continue or Cancel this
    // has no effect.
    ~EngineDownload() override { Cancel(); }
    std::string SuggestedName() const override {
        return request_ ? request_->suggestedFileName().toStdString() : std::string();
    }
    void Continue(const std::string& path) override {
        if (!request_ || answered_) return;
        answered_ = true;
        // Splits the path for the engine: "/tmp/a/report.pdf" gives the directory "/tmp/a" and the
        // name "report.pdf". A relative path is resolved against the current directory. Both parts
        // have to be set before accept.
        const QFileInfo target(QString::fromStdString(path));
        request_->setDownloadDirectory(target.absolutePath());
        request_->setDownloadFileName(target.fileName());
        request_->accept();
    }
    void Cancel() override {
        if (!request_ || answered_) return;
        answered_ = true;
        request_->cancel();
    }

  private:
    QPointer<QWebEngineDownloadRequest> request_;
    bool answered_ = false;
};

// Every live browser of the process, to find the one a download belongs to
// and to close what is left at shutdown. GUI thread only.
std::vector<std::weak_ptr<WebEngineBrowser>>& LiveBrowsers() {
    static std::vector<std::weak_ptr<WebEngineBrowser>> browsers;
    return browsers;
}

void OnDownloadRequested(QWebEngineDownloadRequest* request) {
    // Lives only for this call, so each way out of the function, including finding no owner,
    // leaves the request answered.
    EngineDownload download(request);
    for (const auto& weak : LiveBrowsers()) {
        const auto browser = weak.lock();
        if (browser && !browser->IsClosed() && browser->OwnsPage(request->page())) {
            // The client may create browsers in here and so change the list being walked;
            // returning right after keeps the loop from touching it again.
            browser->Download(download);
            return;
        }
    }
    spdlog::warn("browser: a download of no open browser is refused");
}

void RegisterBrowser(const std::shared_ptr<WebEngineBrowser>& browser, QWebEngineProfile* profile) {
    auto& browsers = LiveBrowsers();
    // Clears out entries of destroyed browsers, so the list does not grow with each browser ever
    // made.
    std::erase_if(browsers, [](const auto& weak) { return weak.expired(); });
    browsers.push_back(browser);
    // Profiles already connected. Browsers that share a profile share one connection; a second one
    // would handle the same download twice.
    static std::vector<QPointer<QWebEngineProfile>> watched;
    std::erase_if(watched, [](const auto& p) { return p.isNull(); });
    for (const auto& p : watched)
        if (p == profile) return;
    watched.emplace_back(profile);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &OnDownloadRequested);
}

}  // namespace

void CloseAllBrowsers() {
    // Walks a copy, since a client told of a close may create a browser and change the list. A
    // browser whose client refuses in DoClose stays open.
    const auto browsers = LiveBrowsers();
    for (const auto& weak : browsers)
        if (const auto browser = weak.lock()) browser->Close();
}

std::shared_ptr<Browser> CreateEngineBrowser(QWidget* parent, const PageOptions& options) {
    // Comes first, so the default profile has its cache path before a page uses it.
    ApplyRuntimeProfile();
    auto browser = std::make_shared<WebEngineBrowser>(parent, DefaultClient(), options);
    // Done before Created, whose client may close the browser at once; Widget would then be null
    // and the profile out of reach.
    RegisterBrowser(browser, static_cast<QWebEngineView*>(browser->Widget())->page()->profile());
    browser->Created();
    return browser;
}

}  // namespace crest::browser
