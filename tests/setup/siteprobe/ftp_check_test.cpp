// The FTP login check against pyftpdlib on loopback.

#include <filesystem>

#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

// Logs in to a real FTP server on loopback through DetectFtp. The server has to start first,
// because UseAccount then copies its port and account into the settings the check works from. The
// argument of DetectFtp plays no part in these results.
class FtpCheckTest : public setup_test::SetupStoreTest {
  protected:
    void UseAccount(int port, const std::string& user, const std::string& password) {
        SetSettingDword("FtpCheckPort", static_cast<std::uint32_t>(port));
        SetSetting("FtpUser", user);
        SetSetting("FtpPassword", password);
    }
};

TEST_F(FtpCheckTest, TheAccountLogsInAndLeavesNothingBehind) {
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    UseAccount(ftp.port(), ftp.user(), ftp.password());
    EXPECT_EQ(DetectFtp("unused"), 1);
    EXPECT_EQ(Results(), "IIS中FTP服务正常的检测：\r\n\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(ftp.root()));
    // The server's own log proves a completed login, which the return value alone would not.
    const std::string log = ftp.StderrLog();
    EXPECT_NE(log.find("USER '" + ftp.user() + "' logged in"), std::string::npos) << log;
}

TEST_F(FtpCheckTest, AWrongPasswordOrNoServerGivesZero) {
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    UseAccount(ftp.port(), ftp.user(), ftp.password() + "x");
    EXPECT_EQ(DetectFtp(nullptr), 0);

    UseAccount(crest::harness::FreeLoopbackPort(), ftp.user(), ftp.password());
    EXPECT_EQ(DetectFtp(nullptr), 0);
    // The heading is written even when the login fails, so two failed calls leave two.
    EXPECT_EQ(Results(), "IIS中FTP服务正常的检测：\r\n\r\nIIS中FTP服务正常的检测：\r\n\r\n");
}

}  // namespace
