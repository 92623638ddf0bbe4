#pragma once
// Brokerlink reports progress and failures on standard output, flushed at
// once so a reader of a pipe sees each line as it happens.

#include <cstdarg>
#include <cstdio>

namespace brokerlink {

inline void Print(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

__attribute__((format(printf, 1, 2))) inline void Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace brokerlink
