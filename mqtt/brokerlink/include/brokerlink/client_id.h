#pragma once

#include <string>

namespace brokerlink {

// A client identifier unique to this process and call: five characters drawn
// from the 62-letter alphabet by a generator seeded from the system's entropy,
// then the process id and a per-process call counter in the same alphabet.
// Two classroom PCs starting in the same second get different identifiers,
// and so do two calls in one process.
std::string MakeClientId();

}  // namespace brokerlink
