#pragma once
// Result codes of the component runtime, numbered as the automation codes
// they stand in for, and the error that a call hands back instead of throwing.

#include <cstdint>
#include <string>
#include <utility>

namespace crest::com {

enum class HResult : std::uint32_t {
    kOk = 0x00000000,
    kFalse = 0x00000001,
    kNotImpl = 0x80004001,
    kNoInterface = 0x80004002,
    kPointer = 0x80004003,
    kFail = 0x80004005,
    kUnexpected = 0x8000FFFF,
    kInvalidArg = 0x80070057,
    kOutOfMemory = 0x8007000E,
    kClassNotRegistered = 0x80040154,  // REGDB_E_CLASSNOTREG
    kInvalidClassString = 0x800401F3,  // CO_E_CLASSSTRING
    kDllNotFound = 0x800401F8,         // CO_E_DLLNOTFOUND
    kRegistryWrite = 0x80040151,       // SELFREG_E_CLASS
    kUnknownName = 0x80020006,         // DISP_E_UNKNOWNNAME
    kMemberNotFound = 0x80020003,      // DISP_E_MEMBERNOTFOUND
    kBadParamCount = 0x8002000E,       // DISP_E_BADPARAMCOUNT
    kParamNotOptional = 0x8002000F,    // DISP_E_PARAMNOTOPTIONAL
    kTypeMismatch = 0x80020005,        // DISP_E_TYPEMISMATCH
    kException = 0x80020009,           // DISP_E_EXCEPTION
    kNoConnection = 0x80040200,        // CONNECT_E_NOCONNECTION
    kWrongThread = 0x8001010E,         // RPC_E_WRONG_THREAD
};

inline constexpr bool Succeeded(HResult hr) { return static_cast<std::int32_t>(hr) >= 0; }
inline constexpr bool Failed(HResult hr) { return !Succeeded(hr); }

// A short English name of the code, for messages.
const char* HResultName(HResult hr);

// A failure as a value: the code and a text saying what failed.
struct Error {
    HResult code = HResult::kFail;
    std::string text;
};

// A result or an error. Never throws.
template <class T>
class Expected {
  public:
    Expected(T value) : ok_(true), value_(std::move(value)) {}       // NOLINT: implicit by design
    Expected(Error error) : ok_(false), error_(std::move(error)) {}  // NOLINT
    explicit operator bool() const { return ok_; }
    bool ok() const { return ok_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    T* operator->() { return &value_; }
    T& operator*() { return value_; }
    const Error& error() const { return error_; }

  private:
    bool ok_;
    T value_{};
    Error error_;
};

}  // namespace crest::com
