#pragma once
// Running a piece of a test where memory runs out: in a child process whose
// address space may grow only so far beyond what the test uses now, so that
// an allocation fails there without harming the test itself.

#include <cstddef>
#include <functional>

namespace crest::harness {

// Forks, limits the child's address space to this process's present size
// plus `headroom` bytes, runs `body` there and waits: the child's exit code
// (body's result; kThrew when it threw), or 128 + the number of the signal
// that ended it. Under
// AddressSanitizer, whose shadow memory fits under no such limit, the
// caller should skip.
inline constexpr int kThrew = 125;
int RunUnderMemoryLimit(std::size_t headroom, const std::function<int()>& body);

}  // namespace crest::harness
