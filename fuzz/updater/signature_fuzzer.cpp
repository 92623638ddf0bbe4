// The check a downloaded package passes before it runs, on a package, a
// ".sig" file and a publisher key from outside. The input is three parts,
// each led by a two-byte length: the key's PEM text, the signature, the
// package. A key part that is empty means the agent's own key; a signature
// part that is empty means that key's true signature of the package, with
// the first byte of the part's length flipping one bit of it when odd.
// Only the key's true signature of exactly these bytes passes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "patchpull/package_signature.h"
#include "patchpull/sealed_package.h"
#include "signing.h"
#include "support/scratch_folder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::size_t kOwnSignature = 0xFF00;

// The next part of the input: a two-byte length (little-endian), then as
// many bytes as there are up to it. `length` gets the length read.
std::string Part(const std::uint8_t*& data, std::size_t& size, std::size_t* read = nullptr) {
    if (size < 2) {
        size = 0;
        return {};
    }
    const std::size_t length = data[0] | (data[1] << 8);
    if (read != nullptr) *read = length;
    data += 2;
    size -= 2;
    if (read != nullptr && length >= kOwnSignature) return {};
    const std::size_t take = length < size ? length : size;
    std::string part(reinterpret_cast<const char*>(data), take);
    data += take;
    size -= take;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("patchpull-signature-fuzzer");
    static const patchpull_test::SigningKey publisher;
    std::string key = Part(data, size);
    std::size_t length = 0;
    std::string signature = Part(data, size, &length);
    const std::string package(reinterpret_cast<const char*>(data), size);
    const bool own_key = key.empty();
    if (own_key) key = publisher.PublicPem();
    bool true_signature = false;
    if (length >= kOwnSignature) {
        signature = publisher.Sign(package);
        const std::size_t flip = length - kOwnSignature;
        true_signature = own_key && flip == 0;
        if (flip != 0) signature[flip % signature.size()] ^= static_cast<char>(1 << (flip % 8));
    }

    // Checked over the sealed copy, as the agent checks it.
    const std::string path = folder.Write("package.exe", package);
    if (path.empty()) return 0;
    std::string error;
    const auto sealed = patchpull::SealedPackage::Seal(path, "package.exe", &error);
    Check(sealed.has_value() && sealed->size() == package.size());
    const patchpull::SignatureCheck check =
        patchpull::VerifyPackageSignature(sealed->fd(), sealed->size(), signature, key);
    Check(check.ok != !check.reason.empty());
    if (own_key && !package.empty()) {
        // Ed25519 signatures are deterministic: the true one and no other.
        Check(check.ok == (signature == publisher.Sign(package)));
    }
    if (true_signature && !package.empty()) Check(check.ok);
    return 0;
}
