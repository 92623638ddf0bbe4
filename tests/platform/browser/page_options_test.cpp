// What the safe form of a page lets through, on the real engine offscreen:
// scripts off, links and moves elsewhere refused, nothing from the network,
// downloads refused, keys swallowed; and the zoom, the default text
// encoding, the host style sheet and Ctrl + wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWheelEvent>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>

#include "harness/temp_dir.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_client.h"

namespace crest::browser {
namespace {

// Deletes the application after the last test, while the program is still running normally;
// objects waiting for deferred deletion go first, as they need a live application.
class EndTheApplication : public ::testing::Environment {
  public:
    void TearDown() override {
        if (QCoreApplication::instance() == nullptr) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete QCoreApplication::instance();
    }
};
// Registered during static initialisation, so it is known before the tests run; GoogleTest owns
// the object and deletes it.
const auto* const g_end_the_application =
    ::testing::AddGlobalTestEnvironment(new EndTheApplication);

// The engine's answers arrive through this thread's event loop, so waiting means running that
// loop. The last check outside the loop counts a condition that came true with the final events.
bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs the whole time given, for checks that something does not happen.
void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts the downloads the client was asked about.
class CountingClient final : public BrowserClient {
  public:
    void OnBeforeDownload(Browser&, DownloadRequest& download) override {
        ++downloads;
        download.Cancel();
    }
    void OnLoadError(Browser&, const LoadError& error) override { errors.push_back(error.code); }
    int downloads = 0;
    std::vector<int> errors;
};

class PageOptionsTest : public ::testing::Test {
  protected:
    // The environment and the shared-context attribute must be set before the application is made.
    // The 0 in the second setenv keeps flags given from outside. The argc and argv are static
    // because QApplication keeps referring to them for its whole life.
    static void SetUpTestSuite() {
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
        static int argc = 1;
        static char name[] = "platform_browser_pages_test";
        static char* argv[] = {name, nullptr};
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    }
    void SetUp() override {
        client_ = std::make_shared<CountingClient>();
        SetDefaultClient(client_);
    }
    // The browser closes while its client is still the default; the short pump then lets work
    // queued by the closing run.
    void TearDown() override {
        if (browser_) browser_->Close();
        browser_.reset();
        SetDefaultClient(nullptr);
        Pump(50);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens `page` in a new shown browser and waits for its load.
    bool Open(const std::string& page, const PageOptions& options) {
        browser_ = CreateBrowser(nullptr, options);
        if (!browser_) return false;
        bool done = false;
        // The handler refers to the local done, so it is taken off before returning. The result
        // tells that loading ended, not that it succeeded.
        browser_->SetLoadFinished([&done](bool, const std::string&) { done = true; });
        browser_->Widget()->resize(400, 300);
        browser_->Widget()->show();
        browser_->Navigate(page);
        const bool loaded = WaitFor([&] { return done; });
        browser_->SetLoadFinished({});
        return loaded;
    }
    // Holds only while the browser's widget is a QWebEngineView; the tests need it for the
    // address, the zoom and the text.
    QWebEngineView& View() { return *static_cast<QWebEngineView*>(browser_->Widget()); }
    // The text comes through a callback; got tells an empty page from an answer not yet there.
    std::string PageText() {
        std::string text;
        bool got = false;
        View().page()->toPlainText([&](const QString& t) {
            text = t.trimmed().toStdString();
            got = true;
        });
        WaitFor([&] { return got; });
        return text;
    }
    // Runs `script` in the browser's own world (not the page's) and gives its value.
    QVariant Run(const QString& script) {
        // The tests click links this way even on a page whose own scripts are off.
        QVariant value;
        bool got = false;
        View().page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                     [&](const QVariant& v) {
                                         value = v;
                                         got = true;
                                     });
        WaitFor([&] { return got; });
        return value;
    }

    harness::TempDir dir_;
    std::shared_ptr<CountingClient> client_;
    std::shared_ptr<Browser> browser_;
};

TEST_F(PageOptionsTest, ASafePageRunsNoScriptFollowsNoLinkAndReachesNoNetwork) {
    // A server on the local machine stands for the network: each connection, be it for the image,
    // a link or a load, raises the count.
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost));
    std::atomic<int> connections{0};
    QObject::connect(&remote, &QTcpServer::newConnection, [&] {
        ++connections;
        while (QTcpSocket* s = remote.nextPendingConnection()) s->close();
    });
    const std::string http = "http://127.0.0.1:" + std::to_string(remote.serverPort());
    const std::string other = Write("other.html", "<p>other</p>");
    const std::string page =
        Write("page.html",
              "<html><body><p id='t'>original</p>"
              "<script>document.getElementById('t').textContent = 'changed';</script>"
              "<img src='" +
                  http +
                  "/pixel.png'>"
                  "<a id='local' href='file://" +
                  other +
                  "'>local</a>"
                  "<a id='remote' href='" +
                  http +
                  "/page.html'>remote</a>"
                  "<a id='blank' target='_blank' href='file://" +
                  other +
                  "'>blank</a>"
                  "<a id='file' download href='file://" +
                  other +
                  "'>save</a>"
                  "</body></html>");

    ASSERT_TRUE(Open(page, PageOptions{}));
    // The labels of the links follow in the page's text, so just the first 8 characters are
    // compared.
    EXPECT_EQ(PageText().substr(0, 8), "original");
    const QString address = View().url().toString();
    // Each click gets 300 ms to take effect, and the address must still be the one the page was
    // opened with.
    for (const char* link : {"local", "remote", "blank", "file"}) {
        Run(QStringLiteral("document.getElementById('%1').click()").arg(link));
        Pump(300);
        EXPECT_EQ(View().url().toString(), address) << link;
    }
    // A refused move is no failed load the client would answer with a page.
    for (const int code : client_->errors) EXPECT_EQ(code, kLoadAborted);
    EXPECT_EQ(client_->downloads, 0);
    EXPECT_EQ(PageText().substr(0, 8), "original");
    // Nor does the program's own load of a remote address reach it.
    browser_->Navigate(http + "/page.html");
    Pump(500);
    EXPECT_EQ(connections.load(), 0);

    // With the engine's own behaviour the script runs and the address is asked for.
    browser_->Close();
    // The same page opened without limits shows that the checks above can tell the difference: its
    // script turns the text to "changed", 7 characters.
    ASSERT_TRUE(Open(page, PageOptions::Open()));
    EXPECT_EQ(PageText().substr(0, 7), "changed");
    browser_->Navigate(http + "/page.html");
    EXPECT_TRUE(WaitFor([&] { return connections.load() > 0; }));
}

TEST_F(PageOptionsTest, ZoomEncodingAndHostStyleSheet) {
    // "课堂讲解" in GB2312, in a page that names no encoding.
    const std::string page =
        Write("gb.html", "<html><body>\xbf\xce\xcc\xc3\xbd\xb2\xbd\xe2</body></html>");
    PageOptions options;
    options.default_text_encoding = "GB2312";
    // The DOCTYPE text is no valid declaration, so the style parser skips it up to the semicolon
    // and still applies the colour: 02, 74 and 6c in hex are 2, 116 and 108.
    options.host_style_sheet =
        "BODY{!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 //EN\";background-color:#02746c;}";
    ASSERT_TRUE(Open(page, options));
    EXPECT_EQ(PageText(), "课堂讲解");
    EXPECT_EQ(Run("getComputedStyle(document.body).backgroundColor").toString().toStdString(),
              "rgb(2, 116, 108)");

    EXPECT_DOUBLE_EQ(browser_->ZoomLevel(), 0.0);
    browser_->SetZoomLevel(4.0);
    // Each level multiplies the factor by 1.2, so level 4 gives 1.2^4 = 2.0736; level 40 would
    // give about 1470 and is cut to 5.
    EXPECT_NEAR(View().zoomFactor(), 2.0736, 1e-4);
    EXPECT_NEAR(browser_->ZoomLevel(), 4.0, 1e-6);
    browser_->SetZoomLevel(40.0);
    EXPECT_DOUBLE_EQ(View().zoomFactor(), 5.0) << "held to the engine's range";
    browser_->SetZoomLevel(0.0);
}

TEST_F(PageOptionsTest, CtrlWheelGoesToTheHandlerAndKeysCanBeSwallowed) {
    const std::string page = Write("edit.html", "<div id='e' contenteditable>x</div>");
    for (const bool keys : {false, true}) {
        PageOptions options;
        options.page_keys = keys;
        ASSERT_TRUE(Open(page, options));
        std::vector<int> deltas;
        browser_->SetCtrlWheelHandler([&](int delta) { deltas.push_back(delta); });
        // The view hands focus and input to an inner widget, so the events go there directly.
        QWidget* target = View().focusProxy();
        ASSERT_NE(target, nullptr);
        const QPointF at(50, 50);
        for (const int delta : {120, -120}) {
            QWheelEvent wheel(at, View().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        }
        EXPECT_EQ(deltas, (std::vector<int>{120, -120}));
        // The wheel went to the handler, so the engine must not have zoomed as well.
        EXPECT_DOUBLE_EQ(View().zoomFactor(), 1.0);

        // Puts the caret behind the x, so that an accepted y gives "xy".
        Run("var e = document.getElementById('e'); e.focus();"
            "getSelection().collapse(e.firstChild, 1);");
        View().setFocus();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Y, Qt::NoModifier, "y");
            QApplication::sendEvent(target, &key);
        }
        // Keys reach the page's own process asynchronously, so a swallowed key needs a wait before
        // its absence means anything.
        Pump(300);
        EXPECT_EQ(PageText(), keys ? "xy" : "x") << "page keys " << keys;
        // Closed while deltas still exists, as the handler refers to it.
        browser_->Close();
    }
}

}  // namespace
}  // namespace crest::browser
