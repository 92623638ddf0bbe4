#pragma once
// The check a package passes before it runs: a detached Ed25519 signature
// (the 64 signature bytes, in the file named as the package plus ".sig")
// over the whole package file, made with the publisher's private key and
// verified against the public key of the agent's settings.

#include <string>

namespace patchpull {

struct SignatureCheck {
    bool ok = false;
    std::string reason;  // why it failed, for the log
};

// Verifies `signature` (the bytes of the ".sig" file) over the file at
// `package_path` with `public_key_pem` (an Ed25519 "PUBLIC KEY" PEM text).
SignatureCheck VerifyPackageSignature(const std::string& package_path, const std::string& signature,
                                      const std::string& public_key_pem);

}  // namespace patchpull
