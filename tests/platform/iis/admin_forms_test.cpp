// The IIS tool forms of the administration program on the metabase stand-in:
// what each does to the store, the forms it refuses, and the preparation the
// stand-in's set-up script runs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/temp_dir.h"
#include "platform/iis/accounts.h"
#include "platform/iis/admin.h"
#include "platform/iis/metabase.h"
#include "platform/iis/services.h"
#include "platform/iis/settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace {

namespace iis = crest::iis;
namespace reg = crest::registry;
using Args = std::vector<std::string>;

// Elsewhere the tool is called "appcmd" or "appcmd.exe", so these tests also cover that it is
// recognised with or without a directory and ending.
const std::string kAppcmd = "/srv/Windows/system32/inetsrv/appcmd.exe";

// Starts each test on a new registry file already prepared by InstallIisStandin, so W3SVC and the
// application pool DefaultAppPool exist before the test body runs.
class AdminFormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("CRESTHALL_REGISTRY", dir_.File("registry.db").c_str(), 1);
        // Must follow the change of the path and precede the installation, so that the preparation
        // is written to this test's own file.
        reg::ResetStoreForTesting();
        ASSERT_EQ(iis::InstallIisStandin().exit_code, 0);
    }
    void TearDown() override { reg::ResetStoreForTesting(); }
    static int Apply(const Args& args) { return iis::ApplyAdminCommand(args).exit_code; }
    // A web site "Web" (3) with the virtual directory "Dir".
    static void MakeWebSite() {
        // The tree is built from the top down, with SetInfo on each level before the next is
        // opened, because Open finds only objects that are already stored.
        auto w3svc = iis::MetaObject::Open("W3SVC");
        auto site = w3svc->Create("IIsWebServer", "3");
        site->Put("ServerComment", std::string("Web"));
        site->Put("ServerBindings", std::string(":8002:"));
        ASSERT_EQ(site->SetInfo(), iis::MetaStatus::kOk);
        auto root = iis::MetaObject::Open("W3SVC/3")->Create("IIsWebVirtualDir", "Root");
        ASSERT_EQ(root->SetInfo(), iis::MetaStatus::kOk);
        auto dir = iis::MetaObject::Open("W3SVC/3/Root")->Create("IIsWebVirtualDir", "Dir");
        ASSERT_EQ(dir->SetInfo(), iis::MetaStatus::kOk);
    }
    crest::harness::TempDir dir_{"iisforms"};
};

TEST_F(AdminFormsTest, TheInstallerCommandsChangeTheStore) {
    MakeWebSite();
    // The pool name is an argument of its own after "/apppool.name:", while the settings carry
    // name and value in one argument, split at the colon.
    EXPECT_EQ(Apply({kAppcmd, "set", "apppool", "/apppool.name:", "DefaultAppPool",
                     "/managedPipelineMode:Classic", "/processModel.loadUserProfile:true"}),
              0);
    // The last part of the path is the property and the rest is the object, so this sets
    // Enable32bitAppOnWin64 on W3SVC/AppPools/DefaultAppPool.
    EXPECT_EQ(Apply({"cscript", "/srv/Inetpub/AdminScripts/adsutil.vbs", "set",
                     "w3svc/AppPools/DefaultAppPool/Enable32bitAppOnWin64", "1"}),
              0);
    auto pool = iis::MetaObject::Open("W3SVC/AppPools/DefaultAppPool");
    EXPECT_EQ(pool->GetText("managedPipelineMode"), "Classic");
    EXPECT_EQ(pool->GetText("processModel.loadUserProfile"), "true");
    // The text "1" was stored as a boolean because this property has a known type; the two
    // settings above are read back as text.
    EXPECT_EQ(pool->Get("Enable32bitAppOnWin64"), iis::PropertyValue(true));
    // The form is right but the pool does not exist, so the code is 2 and not the 1 of a refused
    // form.
    EXPECT_EQ(Apply({kAppcmd, "set", "apppool", "/apppool.name:", "NoPool", "/a:b"}), 2);

    const std::string section = "-section:system.webServer/staticContent";
    // "Web/Dir" names the site by its comment and then the directory, which leads to the object
    // W3SVC/3/Root/Dir.
    EXPECT_EQ(Apply({kAppcmd, "set", "config", "Web/Dir", section,
                     "/+[fileExtension='.rm',mimeType='application/vnd.rn-realmedia']"}),
              0);
    EXPECT_EQ(Apply({kAppcmd, "set", "config", "Web/Dir", section,
                     "/+[fileExtension='.da',mimeType='da']"}),
              0);
    // The extension alone decides what counts as a duplicate: the type differs here, and the list
    // read below still holds the first one.
    EXPECT_EQ(Apply({kAppcmd, "set", "config", "Web/Dir", section,
                     "/+[fileExtension='.da',mimeType='other']"}),
              2);  // a duplicate
    EXPECT_EQ(Apply({kAppcmd, "set", "config", "Nowhere/Dir", section,
                     "/+[fileExtension='.x',mimeType='x']"}),
              2);
    EXPECT_EQ(
        Apply({kAppcmd, "set", "config", "Web/Dir",
               "-section:system.webServer/security/requestFiltering", "-allowDoubleEscaping:True"}),
        0);
    auto dir = iis::MetaObject::Open("W3SVC/3/Root/Dir");
    // Both entries are there in the order they were added, so adding extends the list instead of
    // replacing it.
    EXPECT_EQ(dir->Get("MimeMap"), iis::PropertyValue(iis::MimeMap{
                                       {".rm", "application/vnd.rn-realmedia"}, {".da", "da"}}));
    EXPECT_EQ(dir->Get("AllowDoubleEscaping"), iis::PropertyValue(std::string("True")));

    EXPECT_EQ(Apply({"C:/Windows/system32/cscript.exe", "/srv/system32/iisext.vbs", "/enfile",
                     "/srv/system32/inetsrv/asp.dll"}),
              0);
    EXPECT_EQ(Apply({"cscript", "iisext.vbs", "/enfile", "*.dll"}), 0);
    // Enabling the same file again succeeds but adds nothing, unlike a second MIME entry: the list
    // below has "*.dll" once, and the leading "1," marks the enabled entries.
    EXPECT_EQ(Apply({"cscript", "iisext.vbs", "/enfile", "*.dll"}), 0);
    EXPECT_EQ(iis::MetaObject::Open("W3SVC")->Get("WebSvcExtRestrictionList"),
              iis::PropertyValue(iis::TextList{"1,/srv/system32/inetsrv/asp.dll", "1,*.dll"}));
}

TEST_F(AdminFormsTest, FtpSitesAreListedMadeAuthorisedAndDeleted) {
    MakeWebSite();
    EXPECT_EQ(Apply({"appcmd", "add", "site", "/name:LecternFtp", "/bindings:ftp://*:8223",
                     "/physicalPath:/srv/CRFTP"}),
              0);
    // The port differs, but the site name is already taken.
    EXPECT_EQ(Apply({"appcmd", "add", "site", "/name:LecternFtp", "/bindings:ftp://*:8224",
                     "/physicalPath:/srv/CRFTP"}),
              2);
    const auto listing = iis::ApplyAdminCommand({"appcmd.exe", "list", "site"});
    EXPECT_EQ(listing.exit_code, 0);
    EXPECT_EQ(listing.message,
              "SITE \"Web\" (id:3,bindings:http/*:8002:,state:Started)\n"
              "SITE \"LecternFtp\" (id:1,bindings:ftp/*:8223:,state:Started)");
    // The physical path is kept on the site's Root object, not on the site.
    EXPECT_EQ(iis::MetaObject::Open("MSFTPSVC/1/Root")->GetText("Path"), "/srv/CRFTP");

    const std::string section = "/section:system.ftpserver/security/authorization";
    const Args allow = {
        "appcmd",         "set",
        "config",         "LecternFtp",
        section,          "/+[accessType='Allow',users='VantaFtpUser',permissions='Read,Write']",
        "/commit:apphost"};
    EXPECT_EQ(Apply(allow), 0);
    EXPECT_EQ(Apply(allow), 2);  // a duplicate rule
    // The rule is stored as one text with its three values joined by bars, and the refused second
    // attempt left no extra entry.
    EXPECT_EQ(iis::MetaObject::Open("MSFTPSVC/1")->Get("FtpAuthorization"),
              iis::PropertyValue(iis::TextList{"Allow|VantaFtpUser|Read,Write"}));
    // The part after the slash must exist below the site. The failed command does not fall back to
    // the site itself, which the next line clears by its own name.
    EXPECT_EQ(Apply({"appcmd", "clear", "config", "LecternFtp/crftp", section, "/commit:apphost"}),
              2);  // no such directory
    EXPECT_EQ(Apply({"appcmd", "clear", "config", "LecternFtp", section, "/commit:apphost"}), 0);
    // Clearing leaves the property in place with an empty list rather than removing it.
    EXPECT_EQ(iis::MetaObject::Open("MSFTPSVC/1")->Get("FtpAuthorization"),
              iis::PropertyValue(iis::TextList{}));

    EXPECT_EQ(Apply({"appcmd", "delete", "site", "LecternFtp"}), 0);
    // The name no longer leads to a site, which is a missing target and so 2.
    EXPECT_EQ(Apply({"appcmd", "delete", "site", "LecternFtp"}), 2);
    EXPECT_FALSE(iis::MetaObject::Open("MSFTPSVC/1"));
}

TEST_F(AdminFormsTest, OtherFormsAreRefused) {
    // Near misses of accepted forms: another verb, another section, an http binding where ftp is
    // expected, another script. The first one names a pool that does exist, so the refusal is
    // about the form and not the target.
    const std::vector<Args> refused = {
        {"appcmd", "delete", "apppool", "DefaultAppPool"},
        {"appcmd", "set", "config", "Web", "-section:system.webServer/handlers", "/+[a='b']"},
        {"appcmd", "add", "site", "/name:X", "/bindings:http://*:80", "/physicalPath:/x"},
        {"cscript", "evil.vbs", "/enfile", "x"},
        {"cscript", "adsutil.vbs", "delete", "w3svc/1"},
        {"powershell", "-c", "x"},
        {},
    };
    for (const Args& args : refused) EXPECT_EQ(Apply(args), 1) << (args.empty() ? "" : args[0]);
}

TEST_F(AdminFormsTest, ThePreparationFollowsTheVersionSetting) {
    // Opens the key anew on each call, so it sees what the latest installation wrote. If the key
    // or value is missing the text stays empty and the comparison fails.
    const auto version = [] {
        reg::Key key;
        std::string text;
        reg::OpenKey(reg::Root::kLocalMachine, "SOFTWARE\\Microsoft\\InetStp", reg::Access::kRead,
                     &key);
        key.GetString("VersionString", &text);
        return text;
    };
    // SetUp installed without any version setting, so this is the default.
    EXPECT_EQ(version(), "Version 10.0");
    EXPECT_EQ(iis::FindService("WAS")->state, iis::ServiceState::kRunning);
    EXPECT_TRUE(iis::MetaObject::Open("W3SVC/AppPools/DefaultAppPool"));

    reg::Key setup;
    ASSERT_TRUE(reg::Ok(
        reg::CreateKey(reg::Root::kLocalMachine, iis::kSetupKey, reg::Access::kWrite, &setup)));
    // The setting is only read by the next installation, so the version text changes after that
    // call and not here.
    ASSERT_TRUE(reg::Ok(setup.SetString("StandinIisVersion", "7.5")));
    EXPECT_EQ(iis::InstallIisStandin().exit_code, 0);  // again: nothing is made twice
    EXPECT_EQ(version(), "Version 7.5");
    ASSERT_TRUE(reg::Ok(setup.SetString("StandinIisVersion", "9")));
    // A version that is not supported makes the preparation fail with 1 instead of falling back to
    // the default.
    EXPECT_EQ(iis::InstallIisStandin().exit_code, 1);
}

}  // namespace
