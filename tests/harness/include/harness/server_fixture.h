#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/temp_dir.h"

namespace crest::harness {

// The one pattern for servers tests need: a temporary folder, a loopback
// port chosen free, the server as a child process, a wait until it accepts,
// and a stop. Usable two ways:
//   - per test:   FtpFixture ftp; ASSERT_TRUE(ftp.Start()) << ftp.error();
//   - per program: auto* ftp = static_cast<FtpFixture*>(
//                     ::testing::AddGlobalTestEnvironment(new FtpFixture));
//     (SetUp() starts it and fails the program when it cannot; TearDown() stops it)
class ServerFixture : public ::testing::Environment {
  public:
    explicit ServerFixture(std::string name);
    ~ServerFixture() override;

    // Starts the server (again after Stop(), on the same port). False with
    // error() set — including the server's stderr — when it did not come up.
    virtual bool Start() = 0;
    // Stops the server; the temporary folder stays until destruction.
    virtual void Stop();
    bool Restart() {
        Stop();
        return Start();
    }
    bool Running() { return process_.Running(); }

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // Why the last Start() (or control call) failed, with the tail of the
    // server's stderr when the server is at fault.
    const std::string& error() const { return error_; }
    // The server's stderr so far (for failure messages).
    std::string StderrLog() const;
    const std::string& stderr_file() const { return stderr_file_; }
    const std::string& stdout_file() const { return stdout_file_; }
    // The fixture's own temporary folder (configs, data, logs).
    const std::string& dir() const { return temp_.path(); }

    // How long Start() waits for the server to accept (default 20 s).
    void set_start_timeout(std::chrono::milliseconds t) { start_timeout_ = t; }

    void SetUp() override;
    void TearDown() override;

  protected:
    // Spawns argv and waits until port() accepts; sets error_ on failure.
    bool Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    // Spawns argv and waits for "listening on N" on its stdout; sets port_.
    bool LaunchAndReadPort(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env = {});
    bool Fail(const std::string& why);

    std::string name_;
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    TempDir temp_;
    ChildProcess process_;
    std::string stdout_file_;
    std::string stderr_file_;
    std::string error_;
    std::chrono::milliseconds start_timeout_{20000};
};

}  // namespace crest::harness
