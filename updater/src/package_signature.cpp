/*
 * Checks an Ed25519 signature over the bytes of an open file, which it maps into memory. A step
 * that fails returns a refusal with its reason, and only a successful verify returns ok. The
 * OpenSSL objects and the mapping have owners, so an early return releases what was made so far.
 */
#include "patchpull/package_signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/mman.h>

#include <cstddef>
#include <memory>

namespace patchpull {
namespace {

constexpr std::size_t kSignatureBytes = 64;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

SignatureCheck Refuse(std::string reason) { return {false, std::move(reason)}; }

// A read-only view of a descriptor's bytes, unmapped when it goes.
class Mapping {
  public:
    Mapping(int fd, std::size_t size) : size_(size) {
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        // On failure data_ stays null; the caller tests for that, and the destructor then has
        // nothing to unmap.
        if (at != MAP_FAILED) data_ = static_cast<const unsigned char*>(at);
    }
    ~Mapping() {
        if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    // A copy would unmap the same pages twice.
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const unsigned char* data() const { return data_; }

  private:
    const unsigned char* data_ = nullptr;
    std::size_t size_;
};

}  // namespace

SignatureCheck VerifyPackageSignature(int fd, std::uint64_t size, const std::string& signature,
                                      const std::string& public_key_pem) {
    if (public_key_pem.empty()) return Refuse("no publisher key is configured");
    if (signature.size() != kSignatureBytes) return Refuse("the signature is not 64 bytes");
    // The BIO reads the string's own memory without copying it, so the key text must outlive it.
    std::unique_ptr<BIO, BioDeleter> bio(
        BIO_new_mem_buf(public_key_pem.data(), static_cast<int>(public_key_pem.size())));
    if (!bio) return Refuse("out of memory");
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return Refuse("the publisher key is no Ed25519 public key");
    // Ed25519 signs the message whole, so the verifier takes it in one piece.
    if (size == 0) return Refuse("the package is empty");
    // The size must be the file's real length, since touching mapped pages past the end raises
    // SIGBUS. A length of 0 would make mmap fail.
    const Mapping data(fd, static_cast<std::size_t>(size));
    if (data.data() == nullptr) return Refuse("the package cannot be read");
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    // The digest argument must be null for Ed25519, which does its own hashing.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Refuse("the verifier cannot start");
    const int rc =
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), data.data(), static_cast<std::size_t>(size));
    // OpenSSL may also return a negative value on error, so the test is for 1 and not for nonzero.
    if (rc != 1) return Refuse("the signature does not match the publisher key");
    return {true, {}};
}

}  // namespace patchpull
