/*
 * Writes a Lectern.config into a temporary program folder and checks which log folder GetLogDir
 * picks from it, and that the folder then exists. A setting that is missing, empty or unusable
 * leads to the Log folder under the data folder. The last test covers the two directory helpers on
 * their own.
 */
#include "shell/log_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/harness.h"
#include "shell/log_directories.h"

namespace {

namespace fs = std::filesystem;

class LogFolderTest : public ::testing::Test {
  protected:
    // Only the parent folders are made. The log folders themselves are left for GetLogDir to
    // create.
    void SetUp() override {
        fs::create_directories(config_);
        fs::create_directories(data_);
        fs::create_directories(root_ + "/logs");
    }
    void WriteConfig(const std::string& text) {
        ASSERT_TRUE(crest::harness::WriteFile(config_ + "/Lectern.config", text));
    }

    crest::harness::TempDir dir_;
    // Initialised from dir_, which must therefore stay declared above these three.
    std::string config_ = dir_.File("program");
    std::string data_ = dir_.File("data");
    std::string root_ = dir_.File("root");
};

TEST_F(LogFolderTest, ChoosesTheFolderFromTheSetting) {
    struct Case {
        const char* name;
        std::string config;  // empty: no Lectern.config at all
        std::string expected;
    };
    // The setting acts as a plain prefix to "Lectern/Log", with no separator added: ".../logs/"
    // gives ".../logs/Lectern/Log", but ".../logs" gives ".../logsLectern/Log".
    const Case cases[] = {
        {"folder with separator", "[CONFIG]\nLOGFILE=" + root_ + "/logs/\n",
         root_ + "/logs/Lectern/Log"},
        {"folder without separator: a sibling", "[CONFIG]\nLOGFILE=" + root_ + "/logs\n",
         root_ + "/logsLectern/Log"},
        {"missing folder", "[CONFIG]\nLOGFILE=" + root_ + "/none/\n", data_ + "/Log"},
        {"no file", "", data_ + "/Log"},
        {"other section", "[OTHER]\nLOGFILE=" + root_ + "/logs/\n", data_ + "/Log"},
        {"empty value", "[CONFIG]\nLOGFILE=\n", data_ + "/Log"},
        {"names and quotes as the profile functions read them",
         "; comment\n[config]\r\n  logfile = \"" + root_ + "/logs/\"\r\n",
         root_ + "/logs/Lectern/Log"},
    };
    for (const auto& c : cases) {
        // All cases share one program folder. Without the removal, the case with no file would
        // read the setting of the case before it.
        fs::remove(config_ + "/Lectern.config");
        if (!c.config.empty()) WriteConfig(c.config);
        EXPECT_EQ(lectern::GetLogDir(config_, data_), c.expected) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

TEST_F(LogFolderTest, WindowsFormIsMappedUnderTheDataFolder) {
    // The mapped folder has to exist beforehand, since a setting that names a missing folder is
    // passed over.
    fs::create_directories(data_ + "/D/logs");
    WriteConfig("[CONFIG]\nLOGFILE=D:\\logs\\\n");
    EXPECT_EQ(lectern::GetLogDir(config_, data_), data_ + "/D/logs/Lectern/Log");
}

TEST_F(LogFolderTest, UnwritableSettingFallsBackToTheProgramsLog) {
    // Permission bits do not stop root, so the fallback could not be provoked.
    if (geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    fs::create_directories(root_ + "/ro");
    // The folder exists and can be entered, but nothing can be created in it, so an existence
    // check alone would accept it.
    fs::permissions(root_ + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
    WriteConfig("[CONFIG]\nLOGFILE=" + root_ + "/ro/\n");
    EXPECT_EQ(lectern::GetLogDir(config_, data_), data_ + "/Log");
    fs::permissions(root_ + "/ro", fs::perms::owner_all);
}

TEST_F(LogFolderTest, SettingIsCutAt259Characters) {
    WriteConfig("[CONFIG]\nLOGFILE=" + std::string(300, 'a') + "\n");
    // An overlong value is shortened to its first 259 characters, not rejected.
    EXPECT_EQ(lectern::ReadConfigLogFile(config_), std::string(259, 'a'));
}

TEST(LogDirectories, TellFoldersAndCreateThem) {
    crest::harness::TempDir dir;
    EXPECT_TRUE(lectern::DirectoryExists(dir.path()));
    EXPECT_FALSE(lectern::DirectoryExists(dir.File("none")));
    ASSERT_TRUE(crest::harness::WriteFile(dir.File("file"), "x"));
    EXPECT_FALSE(lectern::DirectoryExists(dir.File("file")));
    EXPECT_TRUE(lectern::CreateDirectories(dir.File("a/b/c")));
    EXPECT_FALSE(lectern::CreateDirectories(dir.File("a/b/c")));  // nothing created
    // A file stands in the middle of the path. The result is the same false as for a folder that
    // already exists, so a caller cannot tell the two apart by it.
    EXPECT_FALSE(lectern::CreateDirectories(dir.File("file/sub")));
}

}  // namespace
