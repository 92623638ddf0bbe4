// The document viewer on the real browser engine, offscreen: where it
// lies, the zoom a converted document and a web page get, Ctrl + wheel, and
// the safe form of its pages (a page's script changes nothing, its links to
// another local file and to a remote address load nothing).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lecture/document_wnd.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using crest::harness::WaitUntilUi;

class EndTheEngine : public ::testing::Environment {
  public:
    void TearDown() override { crest::harness::EndUiApplication(); }
};
const auto* const g_end_the_engine = ::testing::AddGlobalTestEnvironment(new EndTheEngine);

class DocumentWndTest : public crest::harness::UiTest {
  protected:
    static void SetUpTestSuite() {
        // Only tests that run as root turn the engine's sandbox off.
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
    }
    void SetUp() override {
        UiTest::SetUp();
        g_nScreenWidth = 1280;
        g_nScreenHeight = 720;
        ui::WindowOptions options;
        options.rect = {0, 0, 1280, 720};
        options.visible = true;
        ASSERT_NE(parent_.Create(0, "课堂讲解", options), 0u);
    }
    void TearDown() override {
        doc_.reset();
        parent_.Destroy();
        UiTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_.File(name), std::ios::binary) << bytes;
        return dir_.File(name);
    }
    // Opens `path` as the controller does and waits for the page.
    CDocumentWnd& Open(const std::string& path) {
        doc_ = std::make_unique<ui::Owned<CDocumentWnd>>(path);
        EXPECT_TRUE(doc_->CreateIn(parent_.GetHWND()));
        doc_->DetectDocumentType();
        EXPECT_TRUE(doc_->OpenDocument());
        doc_->PlaceInContentArea();
        bool loaded = false;
        if (doc_->Browser() != nullptr)
            doc_->Browser()->SetLoadFinished([&](bool, const std::string&) { loaded = true; });
        EXPECT_TRUE(WaitUntilUi([&] { return loaded; }));
        doc_->Browser()->SetLoadFinished({});
        return *doc_;
    }
    QWebEngineView& View() { return *static_cast<QWebEngineView*>(doc_->Browser()->Widget()); }
    std::string PageText() {
        std::string text;
        bool got = false;
        View().page()->toPlainText([&](const QString& t) {
            text = t.trimmed().toStdString();
            got = true;
        });
        WaitUntilUi([&] { return got; });
        return text;
    }
    bool ZoomNear(double level) { return std::abs(doc_->Browser()->ZoomLevel() - level) < 0.01; }

    crest::harness::TempDir dir_{"document-wnd"};
    testing::LectureParent parent_;
    std::unique_ptr<ui::Owned<CDocumentWnd>> doc_;
};

TEST_F(DocumentWndTest, AConvertedDocumentFillsTheContentAreaAtLevelFour) {
    CDocumentWnd& doc = Open(Write("x.docx.html", "<html><body><p>第一段</p></body></html>"));
    EXPECT_EQ(doc.DocType(), "docx");
    const win::Rect r = doc.GetRect();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{0, 65, 1280, 720 - 130}));
    // The browser keeps the width it was made with, its scroll bar outside.
    EXPECT_EQ(View().width(), 1280 + 17);
    EXPECT_TRUE(WaitUntilUi([&] { return ZoomNear(4.0); }));
    EXPECT_EQ(PageText(), "第一段");
    if (const char* out = std::getenv("LECTURE_GRABS"))
        View().grab().save(QString::fromStdString(std::string(out) + "/document.png"));

    // Ctrl + wheel over the window moves the zoom by 10 % a notch.
    win::SendMessage(doc.GetHWND(), win::kWmMouseWheel, win::Wparam(120) << 16 | win::kMkControl,
                     0);
    EXPECT_EQ(doc.Zoom().Zoom(), 210);
    EXPECT_TRUE(ZoomNear(4.4));

    doc.Hide();
    EXPECT_EQ(doc.GetRect().width, 0);
    doc.Show("");
    EXPECT_EQ(doc.GetRect().y, 65);
}

TEST_F(DocumentWndTest, AWebPageShowsAtItsOwnSize) {
    CDocumentWnd& doc = Open(Write("page.html", "<html><body>页面</body></html>"));
    EXPECT_EQ(doc.DocType(), "html");
    EXPECT_EQ(doc.Zoom().Zoom(), 100);
    EXPECT_TRUE(ZoomNear(0.0));
}

TEST_F(DocumentWndTest, APagesScriptAndLinksChangeNothing) {
    Write("other.html", "<html><body>OTHER</body></html>");
    CDocumentWnd& doc = Open(Write(
        "u.html",
        "<html><body><p id='t'>ORIGINAL</p>"
        "<script>document.getElementById('t').textContent='CHANGED';</script>"
        "<a id='local' href='other.html'>local</a> <a id='remote' href='http://192.0.2.1/'>r</a>"
        "</body></html>"));
    EXPECT_EQ(PageText().substr(0, 8), "ORIGINAL");
    const std::string address = doc.Browser()->CurrentAddress();
    // The links are followed as a click would (the page's own scripts are off).
    for (const char* link : {"local", "remote"}) {
        bool done = false;
        View().page()->runJavaScript(QString("document.getElementById('%1').click();").arg(link),
                                     QWebEngineScript::ApplicationWorld,
                                     [&](const QVariant&) { done = true; });
        ASSERT_TRUE(WaitUntilUi([&] { return done; }));
    }
    // Let a navigation that was wrongly allowed start.
    WaitUntilUi([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(doc.Browser()->CurrentAddress(), address);
    EXPECT_EQ(PageText().substr(0, 8), "ORIGINAL");
}

}  // namespace
}  // namespace lectern
