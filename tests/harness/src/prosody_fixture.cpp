/*
 * Runs a Prosody XMPP server on loopback, with a configuration, data folder and, if TLS is on,
 * certificates in the fixture's temporary folder. WriteConfig does the preparation: it picks the
 * port, makes the folders and certificates, and writes the configuration. Start runs it each time
 * before launching the server, while AddAccount runs it only if no configuration exists yet, so
 * accounts can be added before the first Start. Both use the same data folder, which is how the
 * server finds those accounts.
 */
#include "harness/prosody_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/run_command.h"

namespace crest::harness {
namespace {

// Quotes a value for the Lua configuration by escaping quotes and backslashes: a"b becomes "a\"b".
// Line breaks pass unchanged, so values must not contain any.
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
std::string ProsodyFixture::ca_file() const { return temp_.File("certs/test-ca.crt"); }
std::string ProsodyFixture::other_ca_file() const { return temp_.File("certs/other-ca.crt"); }

bool ProsodyFixture::MakeCertificates(const std::string& folder) {
    // An existing CA file means the work was done before; making a new one would break clients
    // that already trust the old CA.
    if (::access(ca_file().c_str(), R_OK) == 0) return true;
    const auto run = [this](const std::vector<std::string>& argv) {
        CommandResult r = RunCommand(argv, std::chrono::seconds(60));
        if (r.exit_code != 0) return Fail("openssl failed: " + r.output);
        return true;
    };
    // Clients check the host name against subjectAltName, so the domain has to be there and not
    // only in the subject.
    const std::string ext = folder + "/server.ext";
    if (!WriteFile(ext, "subjectAltName=DNS:" + options_.domain + "\n")) {
        return Fail("cannot write " + ext);
    }
    // -nodes leaves the keys unencrypted, so neither openssl nor the server asks for a passphrase.
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1", "-nodes"};
    // Puts the shared key options between the start of a command and its own arguments.
    const auto req = [&](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), ec.begin(), ec.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The order matters: the last command signs the server's request with the test CA, so it needs
    // the files of the two before it. The other CA signs nothing, which gives tests a CA that does
    // not match the server. The first failure skips the rest.
    return run(req({"openssl", "req", "-x509"},
                   {"-keyout", folder + "/other-ca.key", "-out", other_ca_file(), "-days", "2",
                    "-subj", "/CN=Other Test CA"})) &&
           run(req({"openssl", "req", "-x509"},
                   {"-keyout", folder + "/test-ca.key", "-out", ca_file(), "-days", "2", "-subj",
                    "/CN=Crest Test CA"})) &&
           run(req({"openssl", "req"},
                   {"-keyout", folder + "/server.key", "-out", folder + "/server.csr", "-subj",
                    "/CN=" + options_.domain})) &&
           run({"openssl", "x509", "-req", "-in", folder + "/server.csr", "-CA", ca_file(),
                "-CAkey", folder + "/test-ca.key", "-CAcreateserial", "-out",
                folder + "/server.crt", "-days", "2", "-extfile", ext});
}

bool ProsodyFixture::WriteConfig() {
    // A port picked for AddAccount is kept, so the later Start listens on the same one.
    if (port_ <= 0) port_ = FreeLoopbackPort();
    if (port_ <= 0) return false;
    std::string data = temp_.File("data");
    ::mkdir(data.c_str(), 0700);
    std::string certs = temp_.File("certs");  // none without `tls`: logins run without TLS
    ::mkdir(certs.c_str(), 0700);
    if (options_.tls && !MakeCertificates(certs)) return false;
    std::string c;
    c += "data_path = " + LuaString(data) + "\n";
    c += "pidfile = " + LuaString(temp_.File("prosody.pid")) + "\n";
    // Prosody refuses to run as root unless this is set.
    if (::geteuid() == 0) c += "run_as_root = true\n";
    c += "daemonize = false\n";
    c += "certificates = " + LuaString(certs) + "\n";
    c += "log = { { levels = { min = \"info\" }, to = \"file\", filename = " +
         LuaString(stderr_file_) + " } }\n";
    c += "c2s_ports = { " + std::to_string(port_) + " }\n";
    c += "c2s_interfaces = { \"127.0.0.1\" }\n";
    // Empty lists turn off the listeners the tests do not use, whose default ports could clash
    // with another server on the machine.
    c += "c2s_direct_tls_ports = {}\ns2s_ports = {}\nhttp_ports = {}\nhttps_ports = {}\n";
    c += "component_ports = {}\n";
    // The list stays open here; the `registration` line below closes it in both of its branches.
    c += "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"ping\", \"time\", "
         "\"version\", \"private\", \"vcard\"";
    c += options_.tls ? ", \"tls\"" : "";
    c += options_.registration ? ", \"register\" }\n" : " }\n";
    c += std::string("allow_registration = ") + (options_.registration ? "true" : "false") + "\n";
    c += "modules_disabled = { \"s2s\" }\n";
    c += std::string("c2s_require_encryption = ") + (options_.tls ? "true" : "false") + "\n";
    if (options_.tls) {
        c += "ssl = { key = " + LuaString(certs + "/server.key") +
             ", certificate = " + LuaString(certs + "/server.crt") + " }\n";
    }
    c += "allow_unencrypted_plain_auth = true\n";
    c += "authentication = \"internal_hashed\"\n";
    c += "storage = \"internal\"\n";
    // Has to stand before the VirtualHost line: options after that line belong to the host, not to
    // the whole server.
    c += options_.extra_config + "\n";
    c += "VirtualHost " + LuaString(options_.domain) + "\n";
    c += "Component " + LuaString(options_.muc_domain) + " \"muc\"\n";
    // Indented because it belongs to the Component above; any user may create a room.
    c += "    restrict_room_creation = false\n";
    // A new room is open at once, not locked until its creator configures it.
    c += "    muc_room_locking = false\n";
    return WriteFile(config_file(), c);
}

bool ProsodyFixture::Start() {
    if (!WriteConfig()) return Fail("cannot write " + config_file());
    return Launch({"prosody", "--config", config_file(), "-F"});
}

bool ProsodyFixture::AddAccount(const std::string& user, const std::string& password) {
    // An existing configuration is left alone, since a running server may have been started from
    // it.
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
