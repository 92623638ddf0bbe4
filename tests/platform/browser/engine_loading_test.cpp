// The engine is loaded with the first page, not with the program: this test
// program links platform/browser without Qt WebEngine, as the teacher
// program does, and runs on an X server of its own, as a teacher's screen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "harness/x_window.h"
#include "harness/xcb_session.h"
#include "platform/browser/browser.h"
#include "platform/browser/offscreen_page.h"
#include "platform/browser/runtime.h"

namespace crest::browser {
namespace {

constexpr const char* kChildEnv = "CREST_BROWSER_LOADING_CHILD";

bool Loaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

bool Mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

bool Wait(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class EngineLoading : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-zygote", 0);
        static int argc = 1;
        static char name[] = "platform_browser_loading_test";
        static char* argv[] = {name, nullptr};
        RuntimeSettings settings;
        settings.cacheFolder =
            std::string(std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "/tmp") +
            "/browser-cache";
        runtime_started_ = InitRuntime(settings);
        session_ = new harness::XcbSession([] { new QApplication(argc, argv); });
    }
    static void TearDownTestSuite() {
        ShutdownRuntime();
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << session_->error();
    }

    static inline harness::XcbSession* session_ = nullptr;
    static inline bool runtime_started_ = false;
};

// Until a page is made the process holds neither the engine nor GL; the
// first browser loads both, and its page shows on the screen.
TEST_F(EngineLoading, FirstBrowserLoadsTheEngineAndItsPageShows) {
    ASSERT_TRUE(runtime_started_);
    EXPECT_FALSE(Loaded("libQt6WebEngineCore.so.6"));
    EXPECT_FALSE(Loaded("libcrest_browser_engine.so"));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(Mapped("swrast_dri")) << "GL was loaded before any page";

    harness::TempDir dir("browserloading");
    std::ofstream(dir.File("page.html"))
        << "<html><body style='margin:0;background:#00c040'><h1>page</h1></body></html>";
    auto browser = CreateBrowser(nullptr);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(Loaded("libcrest_browser_engine.so"));
    EXPECT_TRUE(Loaded("libQt6WebEngineCore.so.6"));
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    // The runtime's cache folder went to the engine's profile with it.
    EXPECT_TRUE(std::filesystem::is_directory(RuntimeCacheFolder()));

    bool finished = false, ok = false;
    browser->SetLoadFinished([&](bool loaded, const std::string&) {
        finished = true;
        ok = loaded;
    });
    QWidget* widget = browser->Widget();
    widget->setGeometry(0, 0, 320, 240);
    widget->show();
    ASSERT_TRUE(browser->Navigate(dir.File("page.html")));
    ASSERT_TRUE(Wait([&] { return finished; }));
    EXPECT_TRUE(ok);
    // What the X server shows at the page's lower middle: the page's green.
    std::uint32_t pixel = 0;
    Wait(
        [&] {
            const harness::Grab grab =
                harness::CaptureXWindow(session_->name(), widget->winId(), 320, 240);
            pixel = grab.pixels.empty() ? 0 : grab.at(160, 200);
            return pixel == 0x00c040;
        },
        20000);
    EXPECT_EQ(pixel, 0x00c040u);
    browser->Close();

    // An off-screen page of the same engine draws too.
    auto page = OffscreenPage::Create({200, 100});
    ASSERT_NE(page, nullptr);
    bool page_done = false;
    page->SetLoadFinished([&](bool) { page_done = true; });
    ASSERT_TRUE(page->Load(dir.File("page.html")));
    ASSERT_TRUE(Wait([&] { return page_done; }));
    QRgb grabbed = 0;
    Wait(
        [&] {
            const QImage shot = page->Grab();
            grabbed = shot.isNull() ? 0 : shot.pixel(100, 90) & 0xffffff;
            return grabbed == 0x00c040;
        },
        20000);
    EXPECT_EQ(grabbed, 0x00c040u);
}

// With no engine beside platform/browser, nothing is made: the callers get
// null (and the process goes on). Run in a child whose platform/browser
// library is a copy in a folder without the engine.
TEST(EngineMissing, NoBrowserAndNoPage) {
    if (std::getenv(kChildEnv) != nullptr) {
        static int argc = 1;
        static char name[] = "platform_browser_loading_child";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        QApplication app(argc, argv);
        const bool none = CreateBrowser(nullptr) == nullptr &&
                          OffscreenPage::Create({10, 10}) == nullptr &&
                          !Loaded("libQt6WebEngineCore.so.6");
        std::_Exit(none ? 0 : 3);
    }
    harness::TempDir dir("browsermissing");
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&RuntimeCacheFolder), &info), 0);
    std::filesystem::copy_file(info.dli_fname, dir.File("libcrest_browser_api.so"));
    setenv(kChildEnv, "1", 1);
    setenv("LD_LIBRARY_PATH", dir.path().c_str(), 1);
    const auto run = harness::RunCommand({std::filesystem::read_symlink("/proc/self/exe").string(),
                                          "--gtest_filter=EngineMissing.NoBrowserAndNoPage"},
                                         std::chrono::seconds(60));
    unsetenv("LD_LIBRARY_PATH");
    unsetenv(kChildEnv);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("could not be loaded"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace crest::browser
