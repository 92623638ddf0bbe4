#pragma once
// Picks the address and MAC the agent announces itself with.

#include <string>
#include <vector>

#include "platform/net/adapters.h"

namespace patchpull {

struct LocalIdentity {
    std::string address;  // dotted IPv4, empty when none qualifies
    std::string mac;      // lower-case hexadecimal without separators
};

// The first address, in adapter order and then address order, that is
// neither 0.0.0.0 nor 127.0.0.1, has four dotted parts, is not in 169.254/16,
// and whose adapter has a mask of four parts beginning "255" and not ending
// "255". `log_lines` (may be null) receives the lines describing every
// adapter and the choice.
LocalIdentity SelectLocalAddress(const std::vector<crest::net::Adapter>& adapters,
                                 std::vector<std::string>* log_lines = nullptr);

}  // namespace patchpull
