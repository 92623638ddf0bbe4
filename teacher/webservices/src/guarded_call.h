#pragma once
// A platform call's last line of defence: no error leaves it as an exception.

#include <exception>
#include <string>

#include "web_log.h"

namespace lectern {

// Runs `call`, turning an escaping exception into `fallback` and a log line:
// no error leaves a platform call as an exception.
template <class Result, class Call>
Result Guarded(const char* label, Result fallback, Call&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        WebLogError(std::string(label) + " failed: " + e.what());
    } catch (...) {
        WebLogError(std::string(label) + " failed");
    }
    return fallback;
}

}  // namespace lectern
