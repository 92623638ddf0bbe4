/*
 * Runs a pyftpdlib FTP server on loopback from a Python script that is written to the fixture's
 * temporary folder at each start. The constructor fills in missing credentials; Start then picks
 * the control port and the passive range, makes the root folder, writes the script and launches
 * it. Ports once chosen are kept in the object, so a later Start uses the same ones and earlier
 * URLs stay right.
 */
#include "harness/ftp_fixture.h"

#include <sys/stat.h>

#include "harness/files.h"
#include "harness/free_port.h"
#include "random_name.h"

namespace crest::harness {
namespace {

// pyftpdlib's command line cannot set a user, so a tiny launcher does. The
// password comes through the environment, not the command line. pyftpdlib
// speaks UTF-8 only; for another wire encoding the launcher's handler decodes
// commands and encodes replies and listings in it (names on disk stay UTF-8).
constexpr const char* kLauncher = R"PY(import logging, os, sys
from pyftpdlib import handlers
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

port, user, root, first, count, perm, encoding, anonymous = sys.argv[1:9]
logging.basicConfig(level=logging.INFO, stream=sys.stderr)
authorizer = DummyAuthorizer()
authorizer.add_user(user, os.environ["CREST_FTP_PASSWORD"], root, perm=perm)
if anonymous == "1":
    authorizer.add_anonymous(root)

def recode(lines):
    for line in lines:
        yield line.decode("utf8", "replace").encode(encoding, "replace")

class WireFS(AbstractedFS):
    def format_list(self, *args, **kwargs):
        return recode(AbstractedFS.format_list(self, *args, **kwargs))
    def format_mlsx(self, *args, **kwargs):
        return recode(AbstractedFS.format_mlsx(self, *args, **kwargs))

class WireHandler(FTPHandler):
    abstracted_fs = WireFS
    def decode(self, data):
        return data.decode(encoding, self.unicode_errors)
    def push(self, s):
        handlers.asynchat.async_chat.push(self, s.encode(encoding, self.unicode_errors))

plain = encoding.lower().replace("-", "") in ("utf8", "")
handler = FTPHandler if plain else WireHandler
handler.authorizer = authorizer
handler.passive_ports = range(int(first), int(first) + int(count))
handler.permit_foreign_addresses = False
handler.auth_failed_timeout = 0.1
server = FTPServer(("127.0.0.1", int(port)), handler)
print("listening on %s" % port, flush=True)
server.serve_forever()
)PY";

// An absolute path, so the interpreter does not depend on the PATH of the test run.
constexpr const char* kPython = "/usr/bin/python3";

}  // namespace

FtpFixture::FtpFixture() : FtpFixture(Options{}) {}

FtpFixture::FtpFixture(Options options) : ServerFixture("ftp"), options_(std::move(options)) {
    // Only empty fields are replaced, so a test can fix the user name and still get a random
    // password.
    if (options_.user.empty()) options_.user = detail::RandomName("u");
    if (options_.password.empty()) options_.password = detail::RandomName("p", 16);
}

std::string FtpFixture::root() const { return temp_.File("root"); }

std::string FtpFixture::Url(const std::string& path) const {
    return "ftp://" + host_ + ":" + std::to_string(port_) + "/" + path;
}

bool FtpFixture::Start() {
    if (port_ <= 0) port_ = FreeLoopbackPort();
    // Passive data connections need a block of consecutive ports: first 21000 with a count of 10
    // lets the script use 21000 to 21009.
    if (passive_first_ <= 0) passive_first_ = FreeLoopbackPortRange(options_.passive_ports);
    // Checked here because the script would build its passive range from a first port of 0.
    if (passive_first_ <= 0) return Fail("no free range of passive ports");
    ::mkdir(root().c_str(), 0755);
    std::string script = temp_.File("ftp_server.py");
    if (!WriteFile(script, kLauncher)) return Fail("cannot write " + script);
    // The order must match the script's unpacking of sys.argv[1:9]: eight values after the script
    // name, each passed even when it is empty, or the unpacking fails. The password goes
    // separately, under the variable name the script reads. PYTHONUNBUFFERED makes Python write
    // its output at once, not when a buffer fills.
    return Launch({kPython, script, std::to_string(port_), options_.user, root(),
                   std::to_string(passive_first_), std::to_string(options_.passive_ports),
                   options_.perm, options_.encoding, options_.anonymous ? "1" : "0"},
                  {"CREST_FTP_PASSWORD=" + options_.password, "PYTHONUNBUFFERED=1"});
}

}  // namespace crest::harness
