#include "harness/prosody_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/run_command.h"

namespace crest::harness {
namespace {

std::string LuaString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

ProsodyFixture::ProsodyFixture() : ProsodyFixture(Options{}) {}

ProsodyFixture::ProsodyFixture(Options options)
    : ServerFixture("prosody"), options_(std::move(options)) {}

std::string ProsodyFixture::config_file() const { return temp_.File("prosody.cfg.lua"); }

bool ProsodyFixture::WriteConfig() {
    if (port_ <= 0) port_ = FreeLoopbackPort();
    if (port_ <= 0) return false;
    std::string data = temp_.File("data");
    ::mkdir(data.c_str(), 0700);
    std::string certs = temp_.File("certs");  // none: logins run without TLS
    ::mkdir(certs.c_str(), 0700);
    std::string c;
    c += "data_path = " + LuaString(data) + "\n";
    c += "pidfile = " + LuaString(temp_.File("prosody.pid")) + "\n";
    if (::geteuid() == 0) c += "run_as_root = true\n";
    c += "daemonize = false\n";
    c += "certificates = " + LuaString(certs) + "\n";
    c += "log = { { levels = { min = \"info\" }, to = \"file\", filename = " +
         LuaString(stderr_file_) + " } }\n";
    c += "c2s_ports = { " + std::to_string(port_) + " }\n";
    c += "c2s_interfaces = { \"127.0.0.1\" }\n";
    c += "c2s_direct_tls_ports = {}\ns2s_ports = {}\nhttp_ports = {}\nhttps_ports = {}\n";
    c += "component_ports = {}\n";
    c += "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"ping\", \"time\", "
         "\"version\", \"private\", \"vcard\" }\n";
    c += "modules_disabled = { \"s2s\" }\n";
    c += "c2s_require_encryption = false\n";
    c += "allow_unencrypted_plain_auth = true\n";
    c += "authentication = \"internal_hashed\"\n";
    c += "storage = \"internal\"\n";
    c += options_.extra_config + "\n";
    c += "VirtualHost " + LuaString(options_.domain) + "\n";
    c += "Component " + LuaString(options_.muc_domain) + " \"muc\"\n";
    c += "    restrict_room_creation = false\n";
    return WriteFile(config_file(), c);
}

bool ProsodyFixture::Start() {
    if (!WriteConfig()) return Fail("cannot write " + config_file());
    return Launch({"prosody", "--config", config_file(), "-F"});
}

bool ProsodyFixture::AddAccount(const std::string& user, const std::string& password) {
    if (::access(config_file().c_str(), R_OK) != 0 && !WriteConfig()) {
        return Fail("cannot write " + config_file());
    }
    CommandResult r = RunCommand(
        {"prosodyctl", "--config", config_file(), "register", user, options_.domain, password},
        std::chrono::seconds(30));
    if (r.exit_code != 0) return Fail("prosodyctl register failed: " + r.output);
    return true;
}

}  // namespace crest::harness
