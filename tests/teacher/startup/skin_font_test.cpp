/*
 * Checks that a font file is installed by copying it to a fonts folder, after which its family is
 * found by name. The refusals come first, because the rest is skipped on a machine without the
 * DejaVu font.
 */
#include "shell/skin_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "harness/files.h"
#include "harness/temp_dir.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;

TEST(SkinFontTest, InstallsForTheUserOnly) {
    // QApplication keeps referring to argc and argv, so they must live as long as it does. It is
    // created only if there is none, since Qt allows one per process.
    static int argc = 1;
    static char name[] = "teacher_startup_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);

    EXPECT_FALSE(InstallFontFile(""));
    EXPECT_FALSE(InstallFontFile("/no/such/Digiface.ttf"));
    EXPECT_FALSE(IsFontFamilyInstalled(kSkinFontFamily));

    const char* system_font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!fs::exists(system_font)) GTEST_SKIP() << "no DejaVu font to install";
    crest::harness::TempDir dir("fonts");
    const std::string file = dir.File("Probe.ttf");
    fs::copy_file(system_font, file);
    const std::string fonts = UserFontsFolder();
    // With XDG_DATA_HOME unset and HOME=/home/u the expected folder is /home/u/.local/share/fonts.
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string user_data =
        data != nullptr ? data : std::string(std::getenv("HOME")) + "/.local/share";
    EXPECT_EQ(fonts, user_data + "/fonts") << "the user's own fonts folder";

    EXPECT_TRUE(InstallFontFile(file, fonts));
    EXPECT_EQ(crest::harness::ReadFile(fonts + "/Probe.ttf"), crest::harness::ReadFile(file));
    // The family is asked for in lower case, so the match must ignore case.
    EXPECT_TRUE(IsFontFamilyInstalled("dejavu sans mono"));
    // Installing again replaces the copy.
    EXPECT_TRUE(InstallFontFile(file, fonts));
}

}  // namespace
}  // namespace lectern
