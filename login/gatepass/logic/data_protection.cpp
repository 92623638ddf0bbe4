#include "gatepass/data_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/proc/folders.h"
#include "platform/proc/private_files.h"

namespace gatepass {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr unsigned char kVersion = 1;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Binds the sealed bytes to their purpose and to the user who sealed them.
std::string AssociatedData() { return "Gatepass.LoginInfo:" + std::to_string(::geteuid()); }

// A key file we trust: a regular file of ours, no access for others, 32 bytes.
std::optional<std::string> ReadKeyFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string key(kKeySize, '\0');
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(kKeySize) &&
              ::read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    if (!ok) return std::nullopt;
    return key;
}

}  // namespace

std::string DefaultKeyFile() { return crest::proc::UserDataFolder() + "/gatepass.key"; }

std::optional<std::string> UserDataProtector::LoadKey() const { return ReadKeyFile(key_file_); }

std::optional<std::string> UserDataProtector::LoadOrCreateKey() const {
    if (auto key = LoadKey()) return key;
    const bool missing = ::access(key_file_.c_str(), F_OK) != 0 && errno == ENOENT;
    std::string key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        return std::nullopt;
    // The new key is written to a file of its own first, so nobody reads half
    // a key. A missing key file is made by link(), which fails when another
    // process made one meanwhile (that one is then used); an unusable one is
    // replaced by rename().
    std::string temp = key_file_ + ".new." + std::to_string(::getpid());
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    bool ok = crest::proc::WriteAll(fd, key) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && missing) {
        ok = ::link(temp.c_str(), key_file_.c_str()) == 0;
        ::unlink(temp.c_str());
        if (!ok) return LoadKey();
        return key;
    }
    if (!ok || ::rename(temp.c_str(), key_file_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> UserDataProtector::Protect(std::string_view plain) const {
    std::optional<std::string> key = LoadOrCreateKey();
    if (!key) return std::nullopt;
    std::string out(1 + kNonceSize + plain.size() + kTagSize, '\0');
    out[0] = static_cast<char>(kVersion);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + 1);
    auto* body = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) return std::nullopt;
    Cipher ctx(EVP_CIPHER_CTX_new());
    const std::string aad = AssociatedData();
    int length = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->data()), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + plain.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> UserDataProtector::Unprotect(std::string_view sealed) const {
    if (sealed.size() < 1 + kNonceSize + kTagSize ||
        static_cast<unsigned char>(sealed[0]) != kVersion)
        return std::nullopt;
    std::optional<std::string> key = LoadKey();
    if (!key) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + 1);
    const auto* body = nonce + kNonceSize;
    const std::size_t body_size = sealed.size() - 1 - kNonceSize - kTagSize;
    std::string tag(sealed.substr(sealed.size() - kTagSize));
    std::string plain(body_size, '\0');
    Cipher ctx(EVP_CIPHER_CTX_new());
    const std::string aad = AssociatedData();
    int length = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->data()), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, body,
                          static_cast<int>(body_size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                            &length) != 1)
        return std::nullopt;
    return plain;
}

}  // namespace gatepass
