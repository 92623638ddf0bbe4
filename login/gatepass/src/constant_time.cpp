#include "gatepass/constant_time.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace gatepass {

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    unsigned char ha[SHA256_DIGEST_LENGTH];
    unsigned char hb[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(a.data()), a.size(), ha);
    SHA256(reinterpret_cast<const unsigned char*>(b.data()), b.size(), hb);
    const bool same_hash = CRYPTO_memcmp(ha, hb, sizeof ha) == 0;
    // Equal hashes of unequal texts would need a SHA-256 collision; the
    // length check only settles that case and costs the same either way.
    return same_hash & (a.size() == b.size());
}

}  // namespace gatepass
