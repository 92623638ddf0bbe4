#pragma once
// Ed25519 key pairs and detached signatures made in the tests, as the
// publisher makes them for real packages.

#include <memory>
#include <string>

namespace patchpull_test {

class SigningKey {
  public:
    SigningKey();  // a fresh key pair
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // The public half as a "PUBLIC KEY" PEM text, what the agent's setting holds.
    std::string PublicPem() const;
    // The 64 signature bytes over `data`.
    std::string Sign(const std::string& data) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace patchpull_test
