#pragma once
// A failure inside one of the component's procedures, as it reports it: an
// error number and a description. Every procedure traps its own failures and
// turns them into "Error:" + number + procedure + description.

#include <stdexcept>
#include <string>

namespace hubcast {

inline constexpr int kErrInvalidCall = 5;    // invalid procedure call or argument
inline constexpr int kErrOutOfMemory = 7;    // out of memory
inline constexpr int kErrFileNotFound = 53;  // a library file that cannot be loaded
inline constexpr int kErrEntryPoint = 453;   // a library without the export called

class RunError : public std::runtime_error {
  public:
    RunError(int code, const std::string& description)
        : std::runtime_error(description), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

struct ErrorInfo {
    int code = kErrInvalidCall;
    std::string description;
};

// The number and description of the exception being handled; call it only
// inside a catch block.
ErrorInfo CurrentError();

// "Error:" + code + procedure + description, the form every trap reports.
std::string ErrorText(const ErrorInfo& error, const std::string& procedure);

}  // namespace hubcast
