/*
 * Starts and stops a server process around each test. SetUp calls Start, which a concrete fixture
 * builds on Launch, for a port known beforehand, or LaunchAndReadPort, for a port the server
 * prints. Both return true only once the port accepts connections. Otherwise they go through Fail,
 * which stores the reason with the ends of the server's logs in error_, and SetUp reports it.
 */
#include "harness/server_fixture.h"

#include <regex>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/wait_until.h"

namespace crest::harness {

// temp_ is built from name_, so name_ has to stay declared before it.
ServerFixture::ServerFixture(std::string name) : name_(std::move(name)), temp_(name_) {
    stdout_file_ = temp_.File(name_ + ".stdout");
    stderr_file_ = temp_.File(name_ + ".stderr");
}

// The body runs before the members are destroyed, so the process is stopped before temp_ goes.
ServerFixture::~ServerFixture() { process_.Stop(); }

void ServerFixture::Stop() { process_.Stop(); }

std::string ServerFixture::StderrLog() const { return ReadFile(stderr_file_); }

void ServerFixture::SetUp() {
    // A fatal failure here makes GoogleTest skip the test body; TearDown still runs.
    if (!Start()) FAIL() << name_ << ": " << error_;
}

void ServerFixture::TearDown() { Stop(); }

// Returns false so that a caller can report and leave in one statement.
bool ServerFixture::Fail(const std::string& why) {
    error_ = why;
    std::string tail = ReadFileTail(stderr_file_);
    if (!tail.empty()) error_ += "\n--- " + name_ + " stderr ---\n" + tail;
    std::string out = ReadFileTail(stdout_file_, 2000);
    if (!out.empty()) error_ += "\n--- " + name_ + " stdout ---\n" + out;
    return false;
}

bool ServerFixture::Launch(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env) {
    error_.clear();
    if (temp_.path().empty()) return Fail("no temporary folder");
    if (port_ <= 0) return Fail("no free loopback port");
    if (!process_.Start(argv, stdout_file_, stderr_file_, env)) {
        return Fail("cannot start " + argv.front());
    }
    // The wait also ends when the process dies, so a crash at startup is reported at once and not
    // after the full timeout.
    bool up = WaitUntil([&] { return !process_.Running() || PortAccepts(port_); }, start_timeout_,
                        std::chrono::milliseconds(20));
    // Checked before `up`, which is also true for a dead process. It also keeps another program
    // that answers on the port from passing for this server.
    if (!process_.Running()) {
        return Fail(argv.front() + " exited with " + std::to_string(process_.exit_code()));
    }
    if (!up) {
        process_.Stop();
        return Fail(argv.front() + " did not accept on port " + std::to_string(port_));
    }
    return true;
}

bool ServerFixture::LaunchAndReadPort(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& env) {
    error_.clear();
    if (temp_.path().empty()) return Fail("no temporary folder");
    WriteFile(stdout_file_, "");  // a fresh stdout so an old "listening" line is not read
    if (!process_.Start(argv, stdout_file_, stderr_file_, env)) {
        return Fail("cannot start " + argv.front());
    }
    static const std::regex kListening("listening on ([0-9]+)");
    int found = 0;
    // Reads the whole output again on each round until the line appears or the process ends.
    WaitUntil(
        [&] {
            std::smatch m;
            std::string out = ReadFile(stdout_file_);
            if (std::regex_search(out, m, kListening)) found = std::stoi(m[1].str());
            return found > 0 || !process_.Running();
        },
        start_timeout_, std::chrono::milliseconds(10));
    if (!process_.Running()) {
        return Fail(argv.front() + " exited with " + std::to_string(process_.exit_code()));
    }
    if (found <= 0) {
        process_.Stop();
        return Fail(argv.front() + " did not say which port it listens on");
    }
    // Kept for the test, and for a later start that passes port_ on.
    port_ = found;
    if (!PortAccepts(port_)) {
        process_.Stop();
        return Fail(argv.front() + " does not accept on port " + std::to_string(port_));
    }
    return true;
}

}  // namespace crest::harness
