#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "kitbag/helpers.h"
#include "kitbag/operation_log.h"
#include "kitbag/timer_font.h"
#include "kitbag/window_exports.h"
#include "platform/registry/registry.h"

namespace kitbag {
namespace {

namespace fs = std::filesystem;

// The question window's crash filter writes its dump and still hands the
// crash on to the handler that was there before it.
void CrashAfterFilter(const std::string& log_root, const std::string& marker) {
    static std::string marker_path;
    marker_path = marker;
    struct sigaction previous {};
    previous.sa_handler = [](int) {
        const int fd = open(marker_path.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0) close(fd);
        _exit(7);
    };
    sigaction(SIGSEGV, &previous, nullptr);
    SetLogFolder(log_root + "/MyLog");
    if (!InstallQuestionCrashFilter()) _exit(3);
    raise(SIGSEGV);
    _exit(0);
}

TEST(QuestionCrashFilter, WritesTheDumpAndHandsOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The crashing copy runs the test program anew, so the folder is fixed.
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = std::string(tmp ? tmp : "/tmp") + "/crash-filter";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string marker = root + "/previous-handler-ran";
    EXPECT_EXIT(CrashAfterFilter(root, marker), ::testing::ExitedWithCode(7), "");
    EXPECT_TRUE(fs::exists(marker));
    int dumps = 0;
    for (const auto& e : fs::directory_iterator(root + "/MyLog/DumpLog")) {
        EXPECT_EQ(e.path().filename().string().rfind("Kitbag-", 0), 0u);
        EXPECT_EQ(e.path().extension(), ".dmp");
        EXPECT_GT(fs::file_size(e.path()), 0u);
        ++dumps;
    }
    EXPECT_EQ(dumps, 1);
}

TEST(BrowserEmulation, ValueForTheRunningProgram) {
    ASSERT_TRUE(SetBrowserEmulation());
    crest::registry::Key key;
    ASSERT_EQ(
        crest::registry::OpenKey(crest::registry::Root::kCurrentUser,
                                 "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                                 "FEATURE_BROWSER_EMULATION",
                                 crest::registry::Access::kRead, &key),
        crest::registry::Status::kSuccess);
    std::uint32_t value = 0;
    ASSERT_EQ(key.GetDword(GetExeFileName(), &value), crest::registry::Status::kSuccess);
    EXPECT_EQ(value, 11000u);
}

// A real font file of the system, to install for the test's user.
std::string SystemFont() {
    for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})
        if (fs::exists(f)) return f;
    return "";
}

class FontInstall : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kitbag_core_test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    }
};

TEST_F(FontInstall, ReportsEachFailure) {
    crest::harness::TempDir tmp;
    const std::string fonts = tmp.path() + "/fonts";
    EXPECT_FALSE(InstallFontFile("", fonts));
    EXPECT_FALSE(InstallFontFile(tmp.path() + "/none.ttf", fonts));

    // Not a font: refused, and no copy is left behind.
    crest::harness::WriteFile(tmp.path() + "/Fake.ttf", "not a font");
    EXPECT_FALSE(InstallFontFile(tmp.path() + "/Fake.ttf", fonts));
    EXPECT_FALSE(fs::exists(fonts + "/Fake.ttf"));

    // A folder that cannot be made.
    const std::string font = SystemFont();
    if (font.empty()) GTEST_SKIP() << "no system font file to install";
    crest::harness::WriteFile(tmp.path() + "/blocker", "x");
    EXPECT_FALSE(InstallFontFile(font, tmp.path() + "/blocker/fonts"));

    EXPECT_TRUE(InstallFontFile(font, fonts));
    EXPECT_TRUE(fs::exists(fonts + "/" + fs::path(font).filename().string()));
}

TEST_F(FontInstall, TimerFontComesFromTheSkinFolder) {
    // The build puts Digiface.ttf in the program's skin folder; the export
    // installs it for the user and then finds the family.
    EXPECT_EQ(InstallTimerFont(), 1);
    EXPECT_TRUE(IsFontFamilyInstalled("digiface"));
    EXPECT_TRUE(fs::exists(UserFontsFolder() + "/Digiface.ttf"));
    EXPECT_EQ(InstallTimerFont(), 1);
}

}  // namespace
}  // namespace kitbag
