// The program's browser client on the real engine, offscreen: titles, the
// error page of an unreachable address, downloads through the save dialog,
// and the browser list as browsers close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "browser/browser_runtime.h"
#include "browser/dui_msg_handler.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "platform/browser/runtime.h"

namespace lectern {
namespace {

namespace cb = crest::browser;
namespace fs = std::filesystem;
using crest::harness::WaitUntilUi;
using namespace std::chrono_literals;

fs::path TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp ? tmp : "/tmp";
}

// The engine's threads stop only when the application goes; a program that
// ends with it still there races them in exit.
class EndTheEngine : public ::testing::Environment {
  public:
    void TearDown() override {
        ShutdownCef();
        crest::harness::EndUiApplication();
    }
};
const auto* const g_end_the_engine = ::testing::AddGlobalTestEnvironment(new EndTheEngine);

class BrowserEngineTest : public crest::harness::UiTest {
  protected:
    static void SetUpTestSuite() {
        // Only tests that run as root turn the engine's sandbox off.
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
        InitCef((TempFolder() / "Cache").string());
        crest::harness::UiApplication();
    }
    static std::shared_ptr<cb::Browser> Open(const std::string& page) {
        auto browser = cb::CreateBrowser(nullptr);
        if (!browser) return nullptr;
        browser->Widget()->resize(400, 300);
        browser->Widget()->show();
        browser->Navigate(page);
        return browser;
    }
    static std::string WritePage(const std::string& name, const std::string& html) {
        const fs::path path = TempFolder() / name;
        std::ofstream(path) << html;
        return path.string();
    }
};

TEST_F(BrowserEngineTest, TitleReachesTheWindowAndUnreachableAddressShowsTheErrorPage) {
    ASSERT_NE(g_pDuiMsgHandler, nullptr);
    EXPECT_EQ(cb::RuntimeCacheFolder(), (TempFolder() / "Cache").string());
    auto browser =
        Open(WritePage("titled.html", "<html><head><title>板书 第一页</title></head></html>"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(g_pDuiMsgHandler->GetBrowser(), browser);
    ASSERT_TRUE(WaitUntilUi([&] { return browser->WindowText() == "板书 第一页"; }, 60s))
        << browser->WindowText();

    // A port nobody listens on, with markup in the address.
    const int port = crest::harness::FreeLoopbackPort();
    const std::string bad = "http://127.0.0.1:" + std::to_string(port) + "/<script>x</script>";
    browser->Navigate(bad);
    ASSERT_TRUE(WaitUntilUi([&] { return browser->CurrentAddress().rfind("data:", 0) == 0; }, 60s))
        << browser->CurrentAddress();
    const QByteArray page = QByteArray::fromBase64(
        QUrl::fromPercentEncoding(QByteArray::fromStdString(browser->CurrentAddress().substr(
                                      browser->CurrentAddress().find(',') + 1)))
            .toUtf8());
    EXPECT_TRUE(
        page.startsWith("<html><body bgcolor=\"white\"><h2>Failed to load URL http://127.0.0.1:"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("<script>")) << page.toStdString();
    EXPECT_TRUE(page.contains(" with error ")) << page.toStdString();
    browser->Close();
}

TEST_F(BrowserEngineTest, DownloadIsWrittenOnlyWhereChosen) {
    const fs::path source = TempFolder() / "lesson.bin";
    std::ofstream(source, std::ios::binary) << std::string(2048, 'x');
    const fs::path target = TempFolder() / "chosen" / "saved.bin";
    fs::create_directories(target.parent_path());
    crest::harness::drive::FileDialogAnswers answers;
    answers.Cancel();
    answers.Save(target.string());

    // The engine downloads what it cannot show; the first ask is cancelled.
    auto first = Open(source.string());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitUntilUi([&] { return answers.Requests().size() == 1; }, 60s));
    auto second = Open(source.string());
    ASSERT_TRUE(
        WaitUntilUi([&] { return fs::exists(target) && fs::file_size(target) == 2048; }, 60s));
    ASSERT_EQ(answers.Requests().size(), 2u);
    EXPECT_EQ(answers.Requests()[0].saveAs.suggestedName, "lesson.bin");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "only the chosen file";
    first->Close();
    second->Close();
}

TEST_F(BrowserEngineTest, ClosingBrowsersKeepsTheListAndEndsTheLoopWithTheLast) {
    auto a = Open("about:blank");
    auto b = Open("about:blank");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(g_pDuiMsgHandler->Browsers().size(), 2u);
    EXPECT_TRUE(cb::RuntimeLoopRunning());
    EXPECT_TRUE(a->Close());
    ASSERT_EQ(g_pDuiMsgHandler->Browsers().size(), 1u);
    EXPECT_EQ(g_pDuiMsgHandler->Browsers()[0], b);
    EXPECT_EQ(g_pDuiMsgHandler->GetBrowser(), nullptr);
    EXPECT_TRUE(cb::RuntimeLoopRunning());
    // A widget that goes with its parent window closes its browser too.
    delete b->Widget();
    EXPECT_TRUE(b->IsClosed());
    EXPECT_TRUE(g_pDuiMsgHandler->Browsers().empty());
    EXPECT_FALSE(cb::RuntimeLoopRunning());

    ShutdownCef();
    EXPECT_EQ(g_pDuiMsgHandler, nullptr);
}

}  // namespace
}  // namespace lectern
