/*
 * Registers the FTP server and the platform peer with googletest as global environments, then
 * wraps each transfer test in clean shared state. SetUp resets the peer, opens the log capture and
 * makes the test's server folder before it touches the module's settings. TearDown first waits for
 * the upload slots to go idle, and only then reads the log, restores the settings and clears the
 * report.
 */
#include "transfer_env.h"

#include <filesystem>
#include <fstream>

#include "deskpanel/module_http_service.h"
#include "harness/files.h"

namespace deskpanel::testing {
namespace {

crest::harness::FtpFixture::Options FtpOptions() {
    crest::harness::FtpFixture::Options options;
    options.passive_ports = 64;  // fifty uploads at once
    return options;
}

// Googletest owns and deletes a registered environment, so these pointers only borrow.
// Registration happens during static initialisation, ahead of RUN_ALL_TESTS.
crest::harness::FtpFixture* const g_ftp = static_cast<crest::harness::FtpFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::FtpFixture(FtpOptions())));
crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

}  // namespace

crest::harness::FtpFixture& Ftp() { return *g_ftp; }
crest::harness::PlatformPeerFixture& Peer() { return *g_peer; }

void TransferTest::SetUp() {
    ASSERT_TRUE(Peer().Reset()) << Peer().error();
    log_ = std::make_unique<LogCapture>();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    target_dir_ = "/" + std::string(info->test_suite_name()) + "_" + info->name() + "/";
    std::filesystem::create_directories(OnServer(target_dir_));
    crest::net::FtpSettings settings = ModuleFtpSettings();
    // Debian's pyftpdlib takes paths as UTF-8 only.
    settings.path_encoding = "UTF-8";
    settings.stall_timeout = std::chrono::milliseconds(10000);
    SetModuleFtpSettings(settings);
    ClearUploadReport();
}

void TransferTest::TearDown() {
    // Uploads outlive the call that started them, so the wait must come before the settings are
    // reset and the log is released.
    EXPECT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    // No line of the module's log may carry the FTP password.
    EXPECT_EQ(log_->Text().find(Password()), std::string::npos);
    ResetModuleFtpSettings();
    ResetModuleHttpSettings();
    ClearUploadReport();
    // Back to 1, so the next test's first batch resets its lesson folder again.
    g_bResetLessonFolder.store(1);
    log_.reset();
}

std::string TransferTest::OnServer(const std::string& remote) const {
    return Ftp().root() + remote;
}

std::string TransferTest::LocalFile(const std::string& name, const std::string& text) const {
    const std::string path = local_.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(crest::harness::WriteFile(path, text));
    return path;
}

std::string TransferTest::LocalFileOfSize(const std::string& name, std::size_t bytes) const {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
    return LocalFile(name, text);
}

}  // namespace deskpanel::testing
