#pragma once
// The engine's side of PageOptions: a page that follows links only when the
// options let it, a request filter that keeps the network out, the
// settings, the host style sheet, and a filter of the input that reaches the
// page (keys, drops, Ctrl + wheel).

#include <QObject>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <string>

#include "platform/browser/page_options.h"

class QWebEngineView;
class QWidget;

namespace crest::browser {

// Schemes a page of the safe form may load anything from: local files, data
// and blob addresses, blank pages and the engine's own (its PDF viewer).
bool IsLocalScheme(const QString& scheme);

class GuardedPage final : public QWebEnginePage {
  public:
    GuardedPage(const PageOptions& options, QObject* parent);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // New windows are refused.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

  private:
    class NetworkGuard final : public QWebEngineUrlRequestInterceptor {
      public:
        void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    };

    const bool followLinks_;
    NetworkGuard guard_;
};

// The settings and the host style sheet of `options` on `page`.
void ApplyPageOptions(QWebEnginePage& page, const PageOptions& options);

// Watches the widgets the view makes for its page (the engine makes them
// lazily) and holds their input to the options; Ctrl + wheel goes to the
// handler while one is set.
class ViewInputFilter final : public QObject {
  public:
    ViewInputFilter(QWebEngineView& view, const PageOptions& options);
    void SetCtrlWheelHandler(std::function<void(int)> handler) { wheel_ = std::move(handler); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QObject* object);

    const bool pageKeys_;
    const bool drops_;
    std::function<void(int)> wheel_;
};

}  // namespace crest::browser
