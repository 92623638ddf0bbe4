#pragma once

#include <string>

#include "harness/server_fixture.h"

namespace crest::harness {

// Debian's prosody in the foreground from a generated config: client logins
// on 127.0.0.1:port() (plain text allowed, TLS not required), a virtual host
// domain(), a multi-user chat component muc_domain(), data under dir().
// Options: in-band registration, and TLS with a certificate for domain()
// signed by a test CA that the fixture makes with openssl in its own folder
// (ca_file(); other_ca_file() is a second CA that signed nothing here).
class ProsodyFixture : public ServerFixture {
  public:
    struct Options {
        std::string domain = "localhost";
        std::string muc_domain = "conference.localhost";
        std::string extra_config;   // Lua lines appended to the global section
        bool registration = false;  // in-band registration (mod_register, allow_registration)
        bool tls = false;           // TLS offered and required for client logins
    };
    ProsodyFixture();
    explicit ProsodyFixture(Options options);

    bool Start() override;
    // Registers an account (prosodyctl register); works before or after Start().
    bool AddAccount(const std::string& user, const std::string& password);

    const std::string& domain() const { return options_.domain; }
    const std::string& muc_domain() const { return options_.muc_domain; }
    std::string config_file() const;
    // With `tls`: the test CA's certificate, and a CA that signed nothing here.
    std::string ca_file() const;
    std::string other_ca_file() const;

  private:
    bool WriteConfig();
    bool MakeCertificates(const std::string& folder);
    Options options_;
};

}  // namespace crest::harness
