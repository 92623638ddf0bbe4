// Local accounts through the exports, on the stand-in's account store.

#include <unistd.h>

#include "harness/files.h"
#include "platform/iis/accounts.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

namespace iis = crest::iis;

// Creates, replaces and enables local accounts through the exports, then reads the account store
// directly to see flags, passwords and group membership. SetUp stores the password as a setting
// before each test, because adduser takes no arguments. Accounts planted with suite_made set to
// false stand for those made by hand, which the exports must not touch.
constexpr const char* kFtpPassword = "Ab,c.D!e;f?Gh#";
// Compared as a whole value, so an extra flag such as kFlagDisabled would fail the check too.
constexpr std::uint32_t kSetupFlags =
    iis::kFlagScript | iis::kFlagPasswordCantChange | iis::kFlagDontExpirePassword;

class LocalUsersTest : public setup_test::SetupStoreTest {
  protected:
    void SetUp() override {
        SetupStoreTest::SetUp();
        SetSetting("FtpPassword", kFtpPassword);
    }
    // Every byte the store keeps on disk.
    std::string StoreBytes() const {
        // With a write-ahead log, fresh writes can sit in the "-wal" file before they reach the
        // main one, so a search of the database file alone could miss them.
        const std::string db = dir().File("registry.db");
        return crest::harness::ReadFile(db) + crest::harness::ReadFile(db + "-wal");
    }
};

const std::string kAdded = "已添加用户：\r\n";
const std::string kUserLine = "用户名为：VantaFtpUser \r\n所属组：Users \r\n\r\n\r\n";

TEST_F(LocalUsersTest, TheBuiltInAccountIsMadeAndThenReplaced) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(adduser(), 1);
    // The second call finds the account of the first and replaces it, which is why the expected
    // text has a deletion line between its second heading and user line.
    EXPECT_EQ(adduser(), 1);
    const std::string output =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Results(),
              kAdded + kUserLine + kAdded + "删除用户VantaFtpUser成功！ \r\n" + kUserLine);
    // The lower-case spelling shows that lookup ignores case.
    const auto account = iis::FindAccount("vantaftpuser");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->comment, "Corvel系统专用用户，请勿删除！");
    EXPECT_EQ(account->flags, kSetupFlags);
    EXPECT_TRUE(account->suite_made);
    EXPECT_TRUE(iis::CheckAccountPassword("VantaFtpUser", kFtpPassword));
    // The whole list is compared, so a membership left over from the replaced account would show
    // up.
    EXPECT_EQ(iis::GroupMembers("Users"), std::vector<std::string>{"VantaFtpUser"});
    // The password is only in its setting (kept as UTF-16 there).
    for (const std::string& where : {Results(), output, StoreBytes()})
        EXPECT_EQ(where.find(kFtpPassword), std::string::npos);
}

TEST_F(LocalUsersTest, NoPasswordSetMakesNoAccount) {
    // Overrides the password that SetUp stored.
    SetSetting("FtpPassword", "");
    EXPECT_EQ(adduser(), 0);
    EXPECT_FALSE(iis::FindAccount("VantaFtpUser"));
}

TEST_F(LocalUsersTest, AForeignAccountOrAMachineAccountIsLeftAlone) {
    ASSERT_EQ(iis::AddAccount({"teacher", "old-secret", "made by hand", 0, iis::Privilege::kUser},
                              /*suite_made=*/false),
              iis::AccountStatus::kOk);
    // Differs from the planted "teacher" only in case, so it must be taken as the same account and
    // refused.
    EXPECT_EQ(AddLocalUser("Teacher", "new-secret"), 0);
    EXPECT_TRUE(iis::CheckAccountPassword("teacher", "old-secret"));
    EXPECT_EQ(iis::FindAccount("teacher")->comment, "made by hand");
    EXPECT_TRUE(iis::GroupMembers("Users").empty());

    // An account of the machine itself is refused by both exports, in either spelling.
    EXPECT_EQ(AddLocalUser("root", "x"), 0);
    EXPECT_EQ(AddLocalAdminUser("ROOT", "x"), 0);
    const auto root = iis::FindAccount("root");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->machine);
    EXPECT_TRUE(iis::GroupMembers("Administrators").empty());
}

TEST_F(LocalUsersTest, AnAdministratorMadeAgainStaysAnAdministrator) {
    EXPECT_EQ(AddLocalAdminUser("keeper", "pw-1"), 1);
    EXPECT_EQ(AddLocalAdminUser("keeper", "pw-2"), 1);
    // The new password proves that the second call took effect and did not merely find the account
    // there.
    EXPECT_TRUE(iis::CheckAccountPassword("keeper", "pw-2"));
    EXPECT_EQ(iis::GroupMembers("Administrators"), std::vector<std::string>{"keeper"});
    EXPECT_EQ(Results(), "");
}

TEST_F(LocalUsersTest, TheAnonymousAccountIsEnabledUnderTheUpperCaseHostName) {
    char host[257] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the text even if a
    // long name is cut.
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    std::string name = std::string("IUSR_") + host;
    // The inner cast is needed because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    EXPECT_EQ(SetIISUser(), 0);  // no such account yet
    ASSERT_EQ(iis::AddAccount({name, "anon", "", iis::kFlagDisabled, iis::Privilege::kUser}),
              iis::AccountStatus::kOk);
    EXPECT_EQ(SetIISUser(), 1);
    // The account was planted with kFlagDisabled, so equality with the setup flags shows that it
    // was enabled.
    EXPECT_EQ(iis::FindAccount(name)->flags, kSetupFlags);
    EXPECT_TRUE(iis::IsGroupMember("Users", name));
    EXPECT_EQ(SetIISUser(), 1);  // already a member counts
}

}  // namespace
