#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/browser/browser.h"
#include "platform/browser/page_address.h"

namespace crest::browser {
namespace {

TEST(PageAddress, FilesAndAddresses) {
    struct Case {
        std::string page;
        std::string address;
    } cases[] = {
        {"", ""},
        {"https://example.invalid/help.html", "https://example.invalid/help.html"},
        {"file:///opt/help/a.html", "file:///opt/help/a.html"},
        {"about:blank", "about:blank"},
        {"/opt/help/a b.html", "file:///opt/help/a b.html"},
        {"/opt\\help\\index.html", "file:///opt/help/index.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageAddress(c.page).toString().toStdString(), c.address) << c.page;
    // A relative path is taken from the current folder.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(PageAddress("help/x.html").toLocalFile().toStdString(), cwd + "/help/x.html");
}

// The engine's threads stop only when the application goes; a program that
// ends with it still there races them in exit and may corrupt the heap.
class EndTheApplication : public ::testing::Environment {
  public:
    void TearDown() override {
        if (QCoreApplication::instance() == nullptr) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete QCoreApplication::instance();
    }
};
const auto* const g_end_the_application =
    ::testing::AddGlobalTestEnvironment(new EndTheApplication);

// The engine as the help window uses it: a local page loads and its title
// comes back. Tests that run as root turn the engine's sandbox off, as the
// engine refuses to start as root with it on.
class BrowserLoad : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
        static int argc = 1;
        static char name[] = "platform_browser_test";
        static char* argv[] = {name, nullptr};
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    }
};

TEST_F(BrowserLoad, LoadsALocalPage) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string page = std::string(tmp ? tmp : "/tmp") + "/help page.html";
    std::ofstream(page) << "<html><head><title>课堂帮助</title></head><body>帮助</body></html>";

    auto browser = CreateBrowser(nullptr);
    ASSERT_NE(browser, nullptr);
    bool done = false, ok = false;
    std::string title;
    browser->SetLoadFinished([&](bool o, const std::string& t) {
        done = true;
        ok = o;
        title = t;
    });
    browser->Widget()->resize(400, 300);
    browser->Widget()->show();
    ASSERT_TRUE(browser->Navigate(page));
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done) << "the page did not finish loading";
    EXPECT_TRUE(ok);
    EXPECT_EQ(title, "课堂帮助");
    EXPECT_EQ(browser->CurrentAddress(), PageAddress(page).toString().toStdString());
    EXPECT_FALSE(browser->Navigate(""));
}

}  // namespace
}  // namespace crest::browser
