#pragma once
// Small helpers the classroom server's files share: printf-style log texts
// and libevent time values.

#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace crest::comm {

template <class... Values>
std::string Format(const char* format, Values... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, values...);
    return buffer;
}

inline timeval Timeval(std::chrono::milliseconds wait) {
    return {static_cast<time_t>(wait.count() / 1000),
            static_cast<suseconds_t>((wait.count() % 1000) * 1000)};
}

}  // namespace crest::comm
