/*
 * Turns PageOptions into limits on a Qt WebEngine page and on the view that shows it. GuardedPage
 * judges navigations, and its request filter, attached only when remote content is off, judges
 * requests by their scheme. ApplyPageOptions sets the engine's attributes and adds the host style
 * sheet as an injected script. ViewInputFilter stands in front of the view's widgets and swallows
 * the keys and drops the options forbid. GuardedPage does not call ApplyPageOptions, so whoever
 * makes the page must do both before its first load.
 */
#include "guarded_page.h"

#include <spdlog/spdlog.h>

#include <QChildEvent>
#include <QEvent>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QWidget>

namespace crest::browser {

namespace {

// `text` as a script string literal that no character of it can end early.
QString ScriptString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Either of these would end the literal or start an escape, so each gets a backslash in
        // front: a"b is written a\"b.
        if (u == '"' || u == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == '<' || u == '>' || u == 0x2028 || u == 0x2029) {
            out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QChar('0'));
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Adds a style element at the end of the document, in the browser's own
// script world, so it runs while the page's scripts are off.
QWebEngineScript StyleSheetScript(const std::string& css) {
    QWebEngineScript script;
    script.setName(QStringLiteral("crest-host-style-sheet"));
    // By now the document's tree is built, so there is a head or a root element to append to.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    // ScriptString brings its own quotes, so %1 stands bare in the template.
    script.setSourceCode(
        QStringLiteral("(function(){var s=document.createElement('style');s.textContent=%1;"
                       "(document.head||document.documentElement).appendChild(s);})();")
            .arg(ScriptString(QString::fromStdString(css))));
    return script;
}

bool IsMouseWheelWithCtrl(const QEvent* event) {
    // The type has to be checked first: the cast below is valid for wheel events only.
    if (event->type() != QEvent::Wheel) return false;
    return static_cast<const QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

// Compares whole names without regard to case: "FILE" matches, while "filesystem" and an empty
// scheme do not.
bool IsLocalScheme(const QString& scheme) {
    static const QString kLocal[] = {
        "file", "data", "blob", "about", "qrc", "chrome", "chrome-extension"};
    for (const QString& s : kLocal)
        if (scheme.compare(s, Qt::CaseInsensitive) == 0) return true;
    return false;
}

GuardedPage::GuardedPage(const PageOptions& options, QObject* parent)
    : QWebEnginePage(parent), followLinks_(options.follow_links) {
    if (!options.remote_content) setUrlRequestInterceptor(&guard_);
}

// With follow_links off, a main-frame move passes only as a typed, reload or history navigation; a
// link click, a form or a redirect falls through to the refusal. A sub-frame is judged by its
// scheme alone, whatever the navigation type.
bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (followLinks_) return true;
    // The program's own loads, and the engine's frames (its PDF viewer).
    if (isMainFrame && (type == NavigationTypeTyped || type == NavigationTypeReload ||
                        type == NavigationTypeBackForward))
        return true;
    const QString scheme = url.scheme();
    if (!isMainFrame && (scheme == "chrome-extension" || scheme == "about" || scheme == "data"))
        return true;
    spdlog::info("browser: the page's move to {} is refused", url.toDisplayString().toStdString());
    return false;
}

void GuardedPage::NetworkGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The scheme alone decides, so an image or script at an http address is stopped just like a
    // whole page.
    if (IsLocalScheme(info.requestUrl().scheme())) return;
    info.block(true);
    spdlog::info("browser: {} is not loaded (no network for this page)",
                 info.requestUrl().toDisplayString().toStdString());
}

void ApplyPageOptions(QWebEnginePage& page, const PageOptions& options) {
    QWebEngineSettings* s = page.settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, options.scripts);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, options.scroll_bars);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, options.drops);
    // An empty name leaves the engine's default encoding in force.
    if (!options.default_text_encoding.empty())
        s->setDefaultTextEncoding(QString::fromStdString(options.default_text_encoding));
    // This block and the next only switch attributes off; when the option is on, they keep the
    // values inherited from the profile.
    if (!options.remote_content) {
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    }
    if (!options.scripts) {
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    }
    if (!options.follow_links)
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // PDF files open in the engine's own viewer, which needs no page script.
    s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    // The script acts on documents loaded after this point, so it has to be in place before the
    // first load.
    if (!options.host_style_sheet.empty())
        page.scripts().insert(StyleSheetScript(options.host_style_sheet));
}

ViewInputFilter::ViewInputFilter(QWebEngineView& view, const PageOptions& options)
    : QObject(&view), pageKeys_(options.page_keys), drops_(options.drops) {
    view.setAcceptDrops(options.drops);
    Watch(&view);
}

// Covers the widgets that exist now; later ones come in through ChildAdded. Installing the filter
// again on a watched widget does not make it see an event twice.
void ViewInputFilter::Watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) Watch(child);
}

bool ViewInputFilter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            // The event comes while the child may still be under construction, so nothing beyond
            // its being a widget is relied on. Children it adds later are reported here too, since
            // it is now watched.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != nullptr && child->isWidgetType()) Watch(child);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (pageKeys_) return false;
            // An accepted ShortcutOverride keeps Qt from firing a matching shortcut; the key then
            // comes as a KeyPress and is swallowed by this same case.
            event->accept();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (drops_) return false;
            event->ignore();
            return true;
        default:
            break;
    }
    if (wheel_ && IsMouseWheelWithCtrl(event)) {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // Taken where it comes first: it goes no further up.
        if (delta != 0) {
            // Called through a copy, because the handler may set another handler, which would
            // destroy wheel_ in the middle of its own call.
            const auto handler = wheel_;
            handler(delta);
        }
        // A sideways wheel movement with Ctrl has a delta of 0: it is swallowed too, without a
        // call to the handler.
        return true;
    }
    return false;
}

}  // namespace crest::browser
