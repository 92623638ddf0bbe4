// Registry access and the detection of the document types LibreOffice opens.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "deskpanel/module_state.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"

namespace deskpanel {
namespace {

namespace reg = crest::registry;

// Creates the key if needed and writes one text value; an empty name stands for the key's default
// value. A failing ASSERT leaves only this helper, so the calling test records the failure but
// runs on.
void SetText(reg::Root root, const std::string& key, const std::string& name,
             const std::string& text) {
    reg::Key k;
    ASSERT_TRUE(reg::Ok(reg::CreateKey(root, key, reg::Access::kAll, &k)));
    ASSERT_TRUE(reg::Ok(k.SetString(name, text)));
}

class OfficeDetectionTest : public ::testing::Test {
  protected:
    // Starts from a registry without software keys, in both spellings of the machine branch, and
    // from a PATH that holds only the test's own folder. A real office program on the machine
    // therefore cannot change a result.
    void SetUp() override {
        reg::DeleteTree(reg::Root::kLocalMachine, "SOFTWARE");
        reg::DeleteTree(reg::Root::kLocalMachine, "SoftWare");
        reg::DeleteTree(reg::Root::kCurrentUser, "Software");
        // The extension list is shared by the whole process and grows during detection, so it is
        // reset here and again in TearDown.
        ResetSupportedExtensionList();
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        saved_path_ = path ? path : "";
        setenv("PATH", bin_.path().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", saved_path_.c_str(), 1);
        ResetSupportedExtensionList();
    }
    // Puts a runnable script into bin_, the only folder on PATH, and returns its full path. Naming
    // it soffice is what makes detection through PATH succeed.
    std::string FakeProgram(const std::string& name) {
        const std::string path = bin_.File(name);
        crest::harness::WriteFile(path, "#!/bin/sh\nexit 0\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    testing::LogCapture log_;
    crest::harness::TempDir bin_{"dpbin"};
    std::string saved_path_;
};

// The text after the last dot is read as a number: "Word.Application.16" gives 16, "abc" gives 0,
// and "14", having no dot, is read whole. An absent key gives -1, which keeps it apart from an
// unreadable version.
TEST_F(OfficeDetectionTest, VersionIsTheNumberAfterTheLastDot) {
    struct Case {
        const char* cur_ver;
        int version;
    };
    for (const Case& c : std::vector<Case>{{"Word.Application.16", 16},
                                           {"Word.Application.11", 11},
                                           {"Word.Application.abc", 0},
                                           {"14", 14}}) {
        SetText(reg::Root::kClassesRoot, "Word.Application\\CurVer", "", c.cur_ver);
        EXPECT_EQ(Public::GetVersion_Word_Excel_Wps("Word.Application\\CurVer"), c.version)
            << c.cur_ver;
    }
    EXPECT_EQ(Public::GetVersion_Word_Excel_Wps("Excel.Application\\CurVer"), -1);
    EXPECT_TRUE(log_.Has("打开注册表失败！"));
}

// The limit is counted in bytes and lies between 129, which is returned whole, and 130, which
// gives an empty text instead of a shortened one. A missing value also gives an empty text, so
// callers cannot tell the two apart.
TEST_F(OfficeDetectionTest, ReadRegeditReadsShortTextsOnly) {
    SetText(reg::Root::kCurrentUser, "Software\\A", "Short", "值129");
    SetText(reg::Root::kCurrentUser, "Software\\A", "Long", std::string(130, 'x'));
    SetText(reg::Root::kCurrentUser, "Software\\A", "Fits", std::string(129, 'y'));
    EXPECT_EQ(Public::ReadRegedit(reg::Root::kCurrentUser, "Software\\A", "Short"), "值129");
    EXPECT_EQ(Public::ReadRegedit(reg::Root::kCurrentUser, "Software\\A", "Fits"),
              std::string(129, 'y'));
    EXPECT_EQ(Public::ReadRegedit(reg::Root::kCurrentUser, "Software\\A", "Long"), "");
    EXPECT_EQ(Public::ReadRegedit(reg::Root::kCurrentUser, "Software\\A", "Missing"), "");
    EXPECT_TRUE(log_.Has("读取子键失败！"));
}

// The lookup takes two steps: the default value of the extension's key names a class, and the
// answer is 1 only if that class has a key of its own under SOFTWARE\Classes. Here .pdf changes
// from 0 to 1 once Reader.Document exists.
TEST_F(OfficeDetectionTest, ClassOfAnExtensionCountsOnlyWhenItsKeyExists) {
    SetText(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\.pdf", "", "Reader.Document");
    EXPECT_EQ(Public::GetVersion_Pdf_Ppt("SOFTWARE\\Classes\\.pdf"), 0);
    SetText(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\Reader.Document", "", "PDF");
    EXPECT_EQ(Public::GetVersion_Pdf_Ppt("SOFTWARE\\Classes\\.pdf"), 1);
    EXPECT_EQ(Public::GetVersion_Pdf_Ppt("SOFTWARE\\Classes\\.ppt"), 0);

    // Writing follows the same two steps. The .ppt key does not exist, so the result is 0; for
    // .pdf the flag lands on Reader.Document, which is why that key is opened below.
    EXPECT_EQ(Public::WriteRegedit("SOFTWARE\\Classes\\.ppt", "Flag", 7), 0);
    EXPECT_EQ(Public::WriteRegedit("SOFTWARE\\Classes\\.pdf", "Flag", 7), 1);
    reg::Key key;
    ASSERT_TRUE(reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\Reader.Document",
                                     reg::Access::kRead, &key)));
    std::uint32_t value = 0;
    EXPECT_TRUE(reg::Ok(key.GetDword("Flag", &value)));
    EXPECT_EQ(value, 7u);
}

TEST_F(OfficeDetectionTest, LibreOfficeOnPathAddsTheDocumentTypesWithoutShellFlags) {
    SetText(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\.pptx", "", "Show.Document");
    SetText(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\Show.Document", "", "Show");
    Public::FileTypeJude();
    // Without soffice the list holds 21 extensions, although .pptx has a registered class; the
    // registry entry alone adds nothing.
    EXPECT_EQ(SupportedExtensionList().size(), 21u);
    EXPECT_TRUE(log_.Has("未安装LibreOffice！"));

    FakeProgram("soffice");
    Public::FileTypeJude();
    const auto list = SupportedExtensionList();
    // The second run adds eight document types to the 21, giving 29; the earlier ones are not
    // added twice, and the new ones follow them in a fixed order.
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(std::vector<std::string>(list.begin() + 21, list.end()),
              (std::vector<std::string>{".wps", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx",
                                        ".pdf"}));
    reg::Key key;
    ASSERT_TRUE(reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, "SOFTWARE\\Classes\\Show.Document",
                                     reg::Access::kRead, &key)));
    std::uint32_t flags = 0;
    // Detection must leave the registered class as it was, so reading either flag has to fail.
    EXPECT_FALSE(reg::Ok(key.GetDword("EditFlags", &flags)));
    EXPECT_FALSE(reg::Ok(key.GetDword("BrowserFlags", &flags)));
}

// A filled setting decides alone: if it names a missing file the result is empty, even though
// soffice is on PATH. Only an empty setting falls back to the PATH search.
TEST_F(OfficeDetectionTest, SettingNamesTheProgramAndWinsOverPath) {
    const std::string elsewhere = FakeProgram("lo-soffice");
    FakeProgram("soffice");
    SetText(reg::Root::kLocalMachine, kOfficeSettingsKey, kSofficePathValue, elsewhere);
    EXPECT_EQ(FindSoffice(), elsewhere);
    SetText(reg::Root::kLocalMachine, kOfficeSettingsKey, kSofficePathValue, bin_.File("gone"));
    EXPECT_EQ(FindSoffice(), "");
    SetText(reg::Root::kLocalMachine, kOfficeSettingsKey, kSofficePathValue, "");
    EXPECT_EQ(FindSoffice(), bin_.File("soffice"));
}

// Needs both the InstallRoot value and office6/wps below that folder. An empty file is enough, as
// its content does not matter.
TEST_F(OfficeDetectionTest, WpsIsFoundUnderItsInstallRoot) {
    EXPECT_EQ(Public::IsWpsInstall(), 0);
    std::filesystem::create_directories(bin_.File("wps/office6"));
    crest::harness::WriteFile(bin_.File("wps/office6/wps"), "");
    SetText(reg::Root::kCurrentUser, "Software\\Kingsoft\\Office\\6.0\\common", "InstallRoot",
            bin_.File("wps"));
    EXPECT_EQ(Public::IsWpsInstall(), 1);
    EXPECT_TRUE(log_.Has("返回WPS安装路径:" + bin_.File("wps")));
}

}  // namespace
}  // namespace deskpanel
