// Site queries, application pools and account replacement through the
// exports, on the metabase and account stand-ins.

#include <cstring>

#include "platform/iis/accounts.h"
#include "platform/iis/metabase.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

namespace iis = crest::iis;
using iis::MetaObject;
using iis::PropertyValue;

// Plants sites straight in the metabase and asks the exports about them, so that the queries do
// not depend on the exports that create sites. Kind 1 means FTP and lives under MSFTPSVC, kind 2
// means web and lives under W3SVC; SetUp makes these containers, which MakeSite needs. Text
// answers are pointers that hold until the same export runs again. The account tests at the end
// use a plain fixture, as they need no sites.
class SiteQueriesTest : public setup_test::SetupStoreTest {
  protected:
    void SetUp() override {
        SetupStoreTest::SetUp();
        EnsureServiceContainers();
    }
    // A site with its bindings, display name and state, and a root folder.
    static void MakeSite(int kind, const std::string& key, iis::TextList bindings,
                         const std::string& comment, bool started) {
        const std::string service = kind == 1 ? "MSFTPSVC" : "W3SVC";
        auto site =
            MetaObject::Open(service)->Create(kind == 1 ? "IIsFtpServer" : "IIsWebServer", key);
        ASSERT_TRUE(site);
        site->Put("ServerBindings", PropertyValue(std::move(bindings)));
        site->Put("ServerComment", PropertyValue(comment));
        site->Put("ServerState",
                  PropertyValue(started ? iis::kServerStarted : iis::kServerStopped));
        ASSERT_EQ(site->SetInfo(), iis::MetaStatus::kOk);
        auto root = site->Create(kind == 1 ? "IIsFtpVirtualDir" : "IIsWebVirtualDir", "Root");
        // The folder follows from the key, so site "4" is expected to answer "/srv/4".
        root->Put("Path", PropertyValue("/srv/" + key));
        ASSERT_EQ(root->SetInfo(), iis::MetaStatus::kOk);
    }
};

TEST_F(SiteQueriesTest, TheSiteThatServesAPort) {
    // "1" is also the answer when nothing matches, so no site in this test uses that key.
    EXPECT_STREQ(GetSiteName(2, "8080"), "1");  // none
    MakeSite(2, "3", {":8080:"}, "stopped", false);
    MakeSite(2, "5", {":8080:"}, "started", true);
    // Site 3 has the same port and comes first, but a running site wins over a stopped one.
    EXPECT_STREQ(GetSiteName(2, "8080"), "5");
    MetaObject::Open("W3SVC/5")->Stop();
    EXPECT_STREQ(GetSiteName(2, "8080"), "5");  // none runs: the last one met
    // An unknown kind gets the same answer as no match, although web sites hold this port.
    EXPECT_STREQ(GetSiteName(3, "8080"), "1");

    MakeSite(1, "2", {":21:"}, "ftp", true);
    EXPECT_STREQ(GetSiteName(1, "21"), "2");
}

TEST_F(SiteQueriesTest, PortsNamesStatesAndFolders) {
    // Two bindings, of which GetSitePort reports the first.
    MakeSite(2, "4", {":8080:", ":80:"}, "LecternHttp", true);
    MakeSite(2, "6", {":9000:"}, "lecternhttp", true);
    MakeSite(2, "8", {":9001:"}, "LecternHttp", true);
    EXPECT_STREQ(GetSitePort(2, "4"), "8080");
    EXPECT_STREQ(GetSitePort(2, "9"), "");
    // Sites 4 and 8 share this exact name and the first one is returned. Site 6 differs only in
    // case, and the next check shows that case matters here.
    EXPECT_STREQ(GetIDByName(2, "LecternHttp"), "4");
    EXPECT_STREQ(GetIDByName(2, "LECTERNHTTP"), "");
    EXPECT_STREQ(GetIDByName(1, "LecternHttp"), "");

    MakeSite(2, "10", {":7000:"}, "first", false);
    MakeSite(2, "11", {":7000:"}, "second", true);
    // Unlike GetSiteName, this does not look on for a running site: site 11 runs on the same port,
    // but site 10 decides.
    EXPECT_EQ(GetSiteState(2, "7000"), 0);  // the first site on the port is stopped
    EXPECT_EQ(GetSiteState(2, "9000"), 1);
    // A port that no site has reads the same as a stopped site.
    EXPECT_EQ(GetSiteState(2, "1"), 0);

    EXPECT_STREQ(GetSiteDir(2, "4"), "/srv/4");
    EXPECT_STREQ(GetSiteDir(2, "99"), "");
    ASSERT_EQ(CreateWebDir("4", "CrFtp", "C:\\CRFTP", "index.aspx"), 1);
    EXPECT_STREQ(GetVirtualDir(2, "4", "CrFtp"), "C:\\CRFTP");
    EXPECT_STREQ(GetVirtualDir(2, "4", "Other"), "");
    // Kind 1 searches the FTP tree, which has no site 4.
    EXPECT_STREQ(GetVirtualDir(1, "4", "CrFtp"), "");
}

TEST_F(SiteQueriesTest, CheckVirtualDirLeavesNoTrace) {
    MakeSite(2, "4", {":80:"}, "w", true);
    ASSERT_EQ(CreateWebDir("4", "CrFtp", "C:\\CRFTP", "index.aspx"), 1);
    EXPECT_EQ(CheckVirtualDir(0, "4", "CrFtp"), 1);  // any kind but 1 is web
    // Directory names match without regard to case, unlike the display names in GetIDByName.
    EXPECT_EQ(CheckVirtualDir(0, "4", "crftp"), 1);
    EXPECT_EQ(CheckVirtualDir(2, "4", "Missing"), 0);
    EXPECT_EQ(CheckVirtualDir(2, "99", "CrFtp"), 0);
    EXPECT_EQ(CheckVirtualDir(1, "4", "CrFtp"), 0);
    // The one child is CrFtp itself: looking for "Missing" must not leave an object behind, and
    // finding CrFtp must not remove it.
    EXPECT_EQ(MetaObject::Open("W3SVC/4/Root")->Children().size(), 1u);
}

TEST_F(SiteQueriesTest, StartSiteAndPools) {
    MakeSite(1, "2", {":21:"}, "ftp", false);
    EXPECT_EQ(StartSite(1, "2"), 1);
    EXPECT_EQ(MetaObject::Open("MSFTPSVC/2")->Get("ServerState"),
              PropertyValue(iis::kServerStarted));
    // Key 2 exists only as an FTP site.
    EXPECT_EQ(StartSite(2, "2"), 0);

    EXPECT_EQ(CreateAppPool("DefaultAppPool"), 1);
    // The full path and the short "W3SVC/AppPools" form reach the same object.
    auto pool = MetaObject::Open("IIS://localhost/W3SVC/AppPools/DefaultAppPool");
    // A value that differs from the expected 1440, so that the later check proves the second call
    // set it again.
    pool->Put("IdleTimeout", PropertyValue(std::int32_t{5}));
    pool->SetInfo();
    EXPECT_EQ(CreateAppPool("defaultapppool"), 1);
    const auto pools = MetaObject::Open("W3SVC/AppPools")->Children();
    // Stops the test here if the pool is absent, since the lines below index the list. One entry
    // also means that the other spelling made no second pool.
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].class_name(), "IISApplicationPool");
    EXPECT_EQ(pools[0].Get("IdleTimeout"), PropertyValue(std::int32_t{1440}));
    EXPECT_EQ(pools[0].Get("PeriodicRestartSchedule"), PropertyValue(iis::TextList{"03:00"}));
    EXPECT_EQ(pools[0].Get("PeriodicRestartTime"), PropertyValue(std::int32_t{0}));
    EXPECT_EQ(pools[0].GetText("managedRuntimeVersion"), "v2.0");

    ASSERT_EQ(MetaObject::Open("W3SVC")->Delete("IIsApplicationPools", "AppPools"),
              iis::MetaStatus::kOk);
    // The pool container must already exist; the export does not make it.
    EXPECT_EQ(CreateAppPool("DefaultAppPool"), 0);
}

TEST_F(SiteQueriesTest, ATextStaysValidUntilTheSameExportRunsAgain) {
    MakeSite(2, "4", {":80:"}, "w", true);
    MakeSite(2, "5", {":81:"}, "v", true);
    // Three pointers from three exports are held at once, so they would spoil each other if the
    // exports shared one buffer.
    const char* name = GetSiteName(2, "80");
    const char* dir = GetSiteDir(2, "5");
    const char* port = GetSitePort(2, "5");
    EXPECT_STREQ(GetIDByName(2, "v"), "5");
    EXPECT_STREQ(GetVirtualDir(2, "5", "none"), "");
    EXPECT_STREQ(name, "4");  // still readable after other exports ran
    EXPECT_STREQ(dir, "/srv/5");
    EXPECT_STREQ(port, "81");
    // Copied first, because the next GetSiteName call ends the validity of the pointer.
    const std::string copy = name;
    EXPECT_STREQ(GetSiteName(2, "81"), "5");
    EXPECT_EQ(copy, "4");
}

class AccountReplacementTest : public setup_test::SetupStoreTest {};

TEST_F(AccountReplacementTest, TheOldAccountGoesOnlyOnceTheNewOneIsMade) {
    ASSERT_EQ(AddLocalUser("old", "pw-old"), 1);
    EXPECT_EQ(ModifyUserNamePwd("old", "fresh", "pw-new"), 1);
    EXPECT_FALSE(iis::FindAccount("old"));
    EXPECT_TRUE(iis::CheckAccountPassword("fresh", "pw-new"));
    // The old account came from AddLocalUser, but its replacement is made an administrator.
    EXPECT_EQ(iis::GroupMembers("Administrators"), std::vector<std::string>{"fresh"});
    EXPECT_EQ(iis::FindAccount("fresh")->comment, "Corvel系统专用用户，请勿删除！");

    // The same name: a new password in place.
    EXPECT_EQ(ModifyUserNamePwd("fresh", "FRESH", "pw-3"), 1);
    EXPECT_TRUE(iis::CheckAccountPassword("fresh", "pw-3"));
}

TEST_F(AccountReplacementTest, AMissingOrForeignOldAccountChangesNothing) {
    ::testing::internal::CaptureStdout();
    // Without an old account to replace, the new one must not be made either.
    EXPECT_EQ(ModifyUserNamePwd("ghost", "fresh", "pw"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "删除旧用户失败！\n");
    EXPECT_FALSE(iis::FindAccount("fresh"));

    ASSERT_EQ(iis::AddAccount({"admin1", "keep", "by hand", 0}, /*suite_made=*/false),
              iis::AccountStatus::kOk);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ModifyUserNamePwd("admin1", "fresh", "pw"), 0);
    // The machine's own account is refused like the one made by hand.
    EXPECT_EQ(ModifyUserNamePwd("root", "fresh", "pw"), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(iis::CheckAccountPassword("admin1", "keep"));
    EXPECT_FALSE(iis::FindAccount("fresh"));
}

TEST_F(AccountReplacementTest, ANewNameThatIsTakenKeepsTheOldAccount) {
    ASSERT_EQ(AddLocalUser("old", "pw-old"), 1);
    ASSERT_EQ(iis::AddAccount({"taken", "theirs", "by hand", 0}, /*suite_made=*/false),
              iis::AccountStatus::kOk);
    // The new name belongs to a foreign account, so making it fails, and the old account must
    // still be there with its password.
    EXPECT_EQ(ModifyUserNamePwd("old", "taken", "pw"), 0);
    EXPECT_TRUE(iis::CheckAccountPassword("old", "pw-old"));
    EXPECT_TRUE(iis::CheckAccountPassword("taken", "theirs"));
}

}  // namespace
