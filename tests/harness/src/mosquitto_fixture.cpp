/*
 * Runs a mosquitto broker on loopback with a password file and a configuration made anew at each
 * start. The constructor puts the main user into users_, AddUser adds more, and Start turns that
 * map into the password file before it launches the broker. Users added after Start therefore
 * reach the file only at the next Start.
 */
#include "harness/mosquitto_fixture.h"

#include <unistd.h>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/run_command.h"
#include "random_name.h"

namespace crest::harness {

MosquittoFixture::MosquittoFixture() : MosquittoFixture(Options{}) {}

MosquittoFixture::MosquittoFixture(Options options)
    : ServerFixture("mosquitto"), options_(std::move(options)) {
    if (options_.user.empty()) options_.user = detail::RandomName("mq");
    if (options_.password.empty()) options_.password = detail::RandomName("p", 16);
    users_[options_.user] = options_.password;
}

void MosquittoFixture::AddUser(const std::string& user, const std::string& password) {
    // A repeated name replaces the password, and that includes the main user's.
    users_[user] = password;
}

std::string MosquittoFixture::Uri() const { return "tcp://" + host_ + ":" + std::to_string(port_); }

bool MosquittoFixture::Start() {
    if (port_ <= 0) port_ = FreeLoopbackPort();
    std::string passwd = temp_.File("passwd");
    ::unlink(passwd.c_str());
    bool first = true;
    for (const auto& [user, password] : users_) {
        std::vector<std::string> argv = {"mosquitto_passwd", "-b"};
        // -c creates the file and would wipe an existing one, so only the first user gets it; the
        // later calls add to that file.
        if (first) argv.push_back("-c");
        argv.insert(argv.end(), {passwd, user, password});
        CommandResult r = RunCommand(argv, std::chrono::seconds(20));
        if (r.exit_code != 0) return Fail("mosquitto_passwd failed: " + r.output);
        first = false;
    }
    // Naming the address keeps the listener on loopback; a port alone would listen on all
    // interfaces.
    std::string conf = "listener " + std::to_string(port_) + " 127.0.0.1\n";
    conf += std::string("allow_anonymous ") + (options_.allow_anonymous ? "true" : "false") + "\n";
    conf += "password_file " + passwd + "\n";
    conf += "log_dest stderr\n";
    // Each log_type line adds a kind of message, so the four add up.
    conf += "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n";
    conf += "connection_messages true\n";
    conf += "persistence false\n";
    // As root mosquitto drops to its own user, which cannot read our folder.
    if (::geteuid() == 0) conf += "user root\n";
    // Comes last, so options that belong to a listener apply to the one opened above.
    conf += options_.extra_config + "\n";
    std::string conf_file = temp_.File("mosquitto.conf");
    if (!WriteFile(conf_file, conf)) return Fail("cannot write " + conf_file);
    // Not always on a normal user's PATH.
    const char* program =
        ::access("/usr/sbin/mosquitto", X_OK) == 0 ? "/usr/sbin/mosquitto" : "mosquitto";
    return Launch({program, "-c", conf_file});
}

}  // namespace crest::harness
