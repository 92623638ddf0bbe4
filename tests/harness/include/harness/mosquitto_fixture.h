#pragma once

#include <map>
#include <string>

#include "harness/server_fixture.h"

namespace crest::harness {

// Debian's mosquitto from a generated config: one listener on
// 127.0.0.1:port(), no anonymous clients, one user with a generated name and
// password (more with AddUser before Start). Restart() keeps the port.
class MosquittoFixture : public ServerFixture {
  public:
    struct Options {
        std::string user;      // empty: generated
        std::string password;  // empty: generated
        bool allow_anonymous = false;
        std::string extra_config;  // lines appended to mosquitto.conf
    };
    MosquittoFixture();
    explicit MosquittoFixture(Options options);

    bool Start() override;
    // Another account; takes effect at the next Start()/Restart().
    void AddUser(const std::string& user, const std::string& password);

    const std::string& user() const { return options_.user; }
    const std::string& password() const { return options_.password; }
    // "tcp://127.0.0.1:PORT" (Paho's form)
    std::string Uri() const;

  private:
    Options options_;
    std::map<std::string, std::string> users_;
};

}  // namespace crest::harness
