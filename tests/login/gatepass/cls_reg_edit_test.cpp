/*
 * Tests Cls_RegEdit against the platform registry, beneath a single test key that is deleted
 * before each test. The fixture gives the editor a temporary folder for its error log and a fixed
 * clock, so file names and log lines can be compared exactly. The tests draw a line between
 * failures: an unknown root, a missing value or refused access gives a false, zero or empty
 * result, a path without a backslash is also logged, and a log that cannot be written throws.
 */
#include "gatepass/cls_reg_edit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "platform/registry/store.h"
#include "platform/text/codepage.h"

namespace {

using crest::registry::Root;
using gatepass::Cls_RegEdit;
using gatepass::RegValue;

const std::string kBase = "HKEY_LOCAL_MACHINE\\SOFTWARE\\GatepassTest";

class RegEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        crest::registry::DeleteTree(Root::kLocalMachine, "SOFTWARE\\GatepassTest");
    }
    // The read-only switch belongs to the registry, not to the fixture, so it is cleared here even
    // when a test stopped early; otherwise it would carry over into the next one.
    void TearDown() override { crest::registry::SetReadOnly(Root::kLocalMachine, false); }

    crest::harness::TempDir dir{"regedit"};
    std::shared_ptr<crest::log::FixedClock> clock =
        std::make_shared<crest::log::FixedClock>(crest::log::LocalTime{2024, 3, 9, 7, 5, 4, 0});
    // Declared last because its initialiser uses dir and clock, and members are built in order of
    // declaration.
    Cls_RegEdit reg{dir.path(), clock};
};

TEST_F(RegEdit, WritesAndReadsValuesByPath) {
    const std::string key = kBase + "\\Login";
    EXPECT_FALSE(reg.IsExistKeyCR(key));
    EXPECT_TRUE(reg.SetStringValueCR(key, "LoginPwd", "口令abc"));  // creates the key first
    EXPECT_TRUE(reg.IsExistKeyCR(key));
    EXPECT_EQ(reg.GetKeyValueCR(key, "LoginPwd"), RegValue(std::string("口令abc")));
    EXPECT_TRUE(reg.SetLongValueCR(key, "Count", -7));
    EXPECT_EQ(reg.GetKeyValueCR(key, "Count"), RegValue(std::int32_t{-7}));
    EXPECT_TRUE(reg.IsExistKeyValue(key, "Count"));
    EXPECT_FALSE(reg.IsExistKeyValue(key, "LoginPwd"));  // a text is no number
    EXPECT_FALSE(reg.IsExistKeyValue(key, "Missing"));
    EXPECT_EQ(reg.GetKeyValueCR(key, "Missing"), RegValue{});
    EXPECT_TRUE(reg.DeleteKeyValueCR(key, "Count"));
    EXPECT_FALSE(reg.DeleteKeyValueCR(key, "Count"));
    // -1 is success, for a key that exists and, as the tree test shows, for a new one; 0 is
    // failure.
    EXPECT_EQ(reg.CreatKeyCR(key), -1);                     // already there
    EXPECT_TRUE(reg.IsExistKeyCR("HKEY_LOCAL_MACHINE\\"));  // the root itself
}

TEST_F(RegEdit, TextUpToItsZeroAndOtherTypesEmpty) {
    crest::registry::Key key;
    ASSERT_TRUE(crest::registry::Ok(crest::registry::CreateKey(
        Root::kLocalMachine, "SOFTWARE\\GatepassTest", crest::registry::Access::kAll, &key)));
    std::string cut = crest::text::Utf8ToUtf16Le("ab");
    // The explicit length keeps both zero bytes, which a plain literal would lose. The reader must
    // stop at this UTF-16 zero and give "ab", not "abcd".
    cut += std::string("\0\0", 2) + crest::text::Utf8ToUtf16Le("cd");
    key.SetValue("Cut", crest::registry::ValueType::kSz, cut.data(), cut.size());
    key.SetString("Expand", "%PATH%", crest::registry::ValueType::kExpandSz);
    key.SetValue("Bin", crest::registry::ValueType::kBinary, "\x01\x02", 2);
    EXPECT_EQ(reg.GetKeyValueCR(kBase, "Cut"), RegValue(std::string("ab")));
    EXPECT_EQ(reg.GetKeyValueCR(kBase, "Expand"), RegValue{});
    EXPECT_EQ(reg.GetKeyValueCR(kBase, "Bin"), RegValue{});
}

TEST_F(RegEdit, RootNamesAreExact) {
    for (const char* path :
         {"hkey_local_machine\\SOFTWARE", "HKLM\\SOFTWARE", "HKEY_NOPE\\SOFTWARE"}) {
        EXPECT_FALSE(reg.IsExistKeyCR(path)) << path;
        EXPECT_EQ(reg.CreatKeyCR(path), 0) << path;
        EXPECT_FALSE(reg.SetStringValueCR(path, "x", "y")) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(reg.ErrLogFile()));  // ordinary failures are not logged
}

TEST_F(RegEdit, DeletesWholeTreesButNeverARoot) {
    ASSERT_EQ(reg.CreatKeyCR(kBase + "\\A\\B\\C"), -1);
    ASSERT_EQ(reg.CreatKeyCR(kBase + "\\A\\D"), -1);
    ASSERT_TRUE(reg.SetStringValueCR(kBase + "\\A\\B", "v", "1"));
    // Direct children count, here B and D; C lies one level deeper.
    EXPECT_EQ(reg.SubKeyCount(kBase + "\\A"), 2);
    EXPECT_TRUE(reg.DeleteKeyCR(kBase + "\\A"));
    EXPECT_FALSE(reg.IsExistKeyCR(kBase + "\\A"));
    EXPECT_FALSE(reg.DeleteKeyCR(kBase + "\\A"));
    EXPECT_EQ(reg.SubKeyCount(kBase + "\\A"), 0);
    EXPECT_FALSE(reg.DeleteKeyCR("HKEY_LOCAL_MACHINE\\"));
    EXPECT_TRUE(reg.IsExistKeyCR(kBase));
}

TEST_F(RegEdit, ReadsNeedOnlyReadAccess) {
    ASSERT_TRUE(reg.SetStringValueCR(kBase + "\\Login", "LoginPwd", "secret"));
    // Switched on after the value is written, since the write itself needs the access.
    crest::registry::SetReadOnly(Root::kLocalMachine, true);  // a user without write rights
    EXPECT_EQ(reg.GetKeyValueCR(kBase + "\\Login", "LoginPwd"), RegValue(std::string("secret")));
    EXPECT_TRUE(reg.IsExistKeyCR(kBase + "\\Login"));
    EXPECT_EQ(reg.SubKeyCount(kBase), 1);
    EXPECT_FALSE(reg.SetStringValueCR(kBase + "\\Login", "LoginPwd", "other"));
    EXPECT_FALSE(reg.DeleteKeyCR(kBase + "\\Login"));
}

TEST_F(RegEdit, PathWithoutBackslashIsLoggedInTheDayFile) {
    EXPECT_FALSE(reg.IsExistKeyCR("HKEY_LOCAL_MACHINE"));
    const std::string file = dir.path() + "/ErrLog/Venvue错误日志(2024年03月09日).log";
    ASSERT_EQ(reg.ErrLogFile(), file);
    EXPECT_EQ(crest::harness::ReadFile(file),
              "07时05分04秒\r\n Cls_RegEdit.GethKey->the key path \"HKEY_LOCAL_MACHINE\" has no "
              "backslash after its root (IsExistKeyCR)\r\n");
    // A later time on the same day must append to the same file; the line break before the new
    // time shows that an entry still stands ahead of it.
    clock->Set({2024, 3, 9, 18, 0, 1, 0});
    EXPECT_EQ(reg.GetKeyValueCR("nothing", "x"), RegValue{});
    std::string text = crest::harness::ReadFile(file);
    EXPECT_NE(text.find("\r\n18时00分01秒\r\n Cls_RegEdit.GethKey->"), std::string::npos) << text;
}

TEST_F(RegEdit, UnwritableErrorLogReachesTheCaller) {
    // A plain file takes the name of the log folder, so the folder cannot be created and the
    // failure must surface as an exception instead of a false result.
    crest::harness::WriteFile(dir.File("ErrLog"), "a file where the folder should be");
    EXPECT_THROW(reg.IsExistKeyCR("HKEY_LOCAL_MACHINE"), gatepass::RegErrLogError);
}

}  // namespace
