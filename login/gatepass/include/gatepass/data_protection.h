#pragma once
// Protection of small secrets for the current user, in place of the system's
// per-user data protection: AES-256-GCM under a random key that lives in a
// key file only its owner may read. Bytes sealed under one key (another
// user's, or a key since replaced) do not open under another.

#include <optional>
#include <string>
#include <string_view>

namespace gatepass {

// "<user data folder>/gatepass.key".
std::string DefaultKeyFile();

class UserDataProtector {
  public:
    explicit UserDataProtector(std::string key_file = DefaultKeyFile())
        : key_file_(std::move(key_file)) {}

    // Version byte, 12-byte nonce, cipher text, 16-byte tag. Makes the key
    // file (0600) when it is missing or unusable. nullopt on any failure.
    std::optional<std::string> Protect(std::string_view plain) const;
    // The plain bytes; nullopt for damaged bytes, bytes sealed under another
    // key, or no usable key file (never makes one).
    std::optional<std::string> Unprotect(std::string_view sealed) const;

    const std::string& key_file() const { return key_file_; }

  private:
    std::optional<std::string> LoadKey() const;
    std::optional<std::string> LoadOrCreateKey() const;

    std::string key_file_;
};

}  // namespace gatepass
