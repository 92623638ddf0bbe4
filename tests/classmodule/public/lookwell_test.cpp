/*
 * Covers fetching the FTP account for resource downloads from a library loaded at run time. A
 * LookwellLibrary is built from a path, a bare name or nothing, and FillDigitalResourceFtp asks it
 * and keeps the answer where DigitalResourceFtp reads it back. That kept account outlives a test,
 * so the test that fills it clears it before and after. The last test bypasses the kept account
 * and asks the library directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "deskpanel/lookwell.h"
#include "platform/registry/registry.h"

namespace deskpanel {
namespace {

TEST(LookwellTest, AccountOfTheComponentIsStoredForLaterDownloads) {
    const char* stub = std::getenv("DESKPANEL_LOOKWELL_STUB");
    ASSERT_NE(stub, nullptr);
    SetDigitalResourceFtp({});
    LookwellLibrary library(stub);
    // The base address gets SearchStatisticalInfo.asmx appended before the library is asked; the
    // stub echoes that address as the user name, which makes it visible below.
    ASSERT_TRUE(FillDigitalResourceFtp(library, "http://res:8080/WS/"));
    EXPECT_EQ(
        DigitalResourceFtp(),
        (DigitalResourceFtpInfo{"10.1.1.1", "2121", "http://res:8080/WS/SearchStatisticalInfo.asmx",
                                "res-pass"}));

    // Without the component the account stays as it was.
    LookwellLibrary missing("liblookwell_not_installed.so");
    EXPECT_FALSE(FillDigitalResourceFtp(missing, "http://other/"));
    EXPECT_EQ(DigitalResourceFtp().host, "10.1.1.1");
    SetDigitalResourceFtp({});
}

TEST(LookwellTest, ByNameOnlyTheProgramFolderIsAsked) {
    // The stub's folder is on the loader's search path (the test's
    // environment): a library found there by name must not answer.
    LookwellLibrary byName("liblookwell_stub.so");
    DigitalResourceFtpInfo account;
    EXPECT_FALSE(byName.GetFtpServerInfo("http://res/SearchStatisticalInfo.asmx", &account));
    // A failed call leaves the account empty.
    EXPECT_EQ(account, DigitalResourceFtpInfo{});
}

TEST(LookwellTest, StandInReportsTheAccountFromTheSettings) {
    namespace reg = crest::registry;
    reg::Key key;
    ASSERT_TRUE(reg::Ok(reg::CreateKey(
        reg::Root::kLocalMachine,
        "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\DigitalResource",
        reg::Access::kAll, &key)));
    // These four values must come back unchanged, in the order host, port, user, password.
    key.SetString("FtpHost", "127.0.0.9");
    key.SetString("FtpPort", "21");
    key.SetString("FtpUser", "resuser");
    key.SetString("FtpPassword", "respass");
    LookwellLibrary library;  // liblookwell.so of the program folder
    DigitalResourceFtpInfo account;
    ASSERT_TRUE(library.GetFtpServerInfo("http://res/SearchStatisticalInfo.asmx", &account));
    EXPECT_EQ(account, (DigitalResourceFtpInfo{"127.0.0.9", "21", "resuser", "respass"}));
}

}  // namespace
}  // namespace deskpanel
