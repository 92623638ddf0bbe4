#pragma once

#include <string>

#include "harness/server_fixture.h"

namespace crest::harness {

// pyftpdlib (/usr/bin/python3 -m pyftpdlib's library) on 127.0.0.1, one user
// with a generated name and password whose home is root(), passive ports in
// a free range of their own.
class FtpFixture : public ServerFixture {
  public:
    struct Options {
        std::string user;                 // empty: generated
        std::string password;             // empty: generated
        std::string perm = "elradfmwMT";  // pyftpdlib permissions (all)
        std::string encoding = "utf8";    // path encoding on the wire, e.g. "gbk"
        bool anonymous = false;           // also allow anonymous read access
        int passive_ports = 8;
    };
    FtpFixture();
    explicit FtpFixture(Options options);

    bool Start() override;

    const std::string& user() const { return options_.user; }
    const std::string& password() const { return options_.password; }
    // The user's home folder on disk ("/" on the server).
    std::string root() const;
    // "ftp://127.0.0.1:PORT/" + path (no credentials in it)
    std::string Url(const std::string& path = "") const;
    int passive_first() const { return passive_first_; }

  private:
    Options options_;
    int passive_first_ = 0;
};

}  // namespace crest::harness
