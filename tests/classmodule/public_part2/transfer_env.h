#pragma once
// The FTP server and the platform peer, started once for the test program, and a test base that
// gives each test its own module log, a fresh peer and its own remote folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "deskpanel/ftp_settings.h"
#include "deskpanel/upload_slots.h"
#include "harness/ftp_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "log_capture.h"

namespace deskpanel::testing {

crest::harness::FtpFixture& Ftp();
crest::harness::PlatformPeerFixture& Peer();

class TransferTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Host() const { return Ftp().host(); }
    std::string User() const { return Ftp().user(); }
    std::string Password() const { return Ftp().password(); }
    std::string Port() const { return std::to_string(Ftp().port()); }
    // "http://127.0.0.1:PORT/", as the host program passes the web-service address.
    std::string WebService() const { return Peer().BaseUrl() + "/"; }
    // "/<test name>/": this test's folder on the server, as the teacher
    // program passes the target dir.
    const std::string& TargetDir() const { return target_dir_; }
    // The server's disk path of a remote path.
    std::string OnServer(const std::string& remote) const;
    // A local file of `bytes` bytes (or the given text) in the test's folder.
    std::string LocalFile(const std::string& name, const std::string& text) const;
    std::string LocalFileOfSize(const std::string& name, std::size_t bytes) const;
    const crest::harness::TempDir& local() const { return local_; }
    LogCapture& log() { return *log_; }

  private:
    std::string target_dir_;
    crest::harness::TempDir local_{"dpxfer"};
    std::unique_ptr<LogCapture> log_;
};

}  // namespace deskpanel::testing
