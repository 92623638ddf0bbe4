#include "gatepass/constant_time.h"

#include "common/passphrase/pass_phrase.h"

namespace gatepass {

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return crest::passphrase::ConstantTimeEquals(a, b);
}

}  // namespace gatepass
