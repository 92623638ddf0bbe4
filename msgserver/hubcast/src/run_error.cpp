/*
 * Turns the exception being handled into a code and description, and formats these as the text
 * that error events carry.
 */
#include "hubcast/run_error.h"

#include <exception>
#include <new>

namespace hubcast {

ErrorInfo CurrentError() {
    try {
        throw;
    } catch (const RunError& e) {
        // The order counts: std::bad_alloc must precede its base std::exception.
        return {e.code(), e.what()};
    } catch (const std::bad_alloc&) {
        return {kErrOutOfMemory, "Out of memory"};
    } catch (const std::exception& e) {
        return {kErrInvalidCall, e.what()};
    } catch (...) {
        return {kErrInvalidCall, "Invalid procedure call or argument"};
    }
}

std::string ErrorText(const ErrorInfo& error, const std::string& procedure) {
    return "Error:" + std::to_string(error.code) + procedure + error.description;
}

}  // namespace hubcast
