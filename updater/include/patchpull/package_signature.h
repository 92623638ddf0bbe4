#pragma once
// The check a package passes before it runs: a detached Ed25519 signature
// (the 64 signature bytes, in the file named as the package plus ".sig")
// over the whole package file, made with the publisher's private key and
// verified against the public key of the agent's settings.

#include <cstdint>
#include <string>

namespace patchpull {

struct SignatureCheck {
    bool ok = false;
    std::string reason;  // why it failed, for the log
};

// Verifies `signature` (the bytes of the ".sig" file) over the `size` bytes
// behind descriptor `fd` (a sealed package copy) with `public_key_pem` (an
// Ed25519 "PUBLIC KEY" PEM text). The bytes are mapped, never copied onto
// the heap, so a large package costs no memory of its own.
SignatureCheck VerifyPackageSignature(int fd, std::uint64_t size, const std::string& signature,
                                      const std::string& public_key_pem);

}  // namespace patchpull
