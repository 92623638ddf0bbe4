#pragma once
// Result codes, value types and access rights of the registry store.
//
// Codes carry the numbers that the Windows registry functions use for the same
// outcomes, so a caller that reports "the system's registry result code" can
// hand on ToCode(status) unchanged.

#include <cstdint>

namespace crest::registry {

enum class Status : std::int32_t {
    kSuccess = 0,             // ERROR_SUCCESS
    kFileNotFound = 2,        // ERROR_FILE_NOT_FOUND: no such key or value
    kAccessDenied = 5,        // ERROR_ACCESS_DENIED: the handle lacks the right, the root is
                              // read-only, or a key with subkeys was to be deleted alone
    kInvalidHandle = 6,       // ERROR_INVALID_HANDLE: a closed or never opened Key
    kInvalidParameter = 87,   // ERROR_INVALID_PARAMETER: a name too long, a missing out pointer
    kMoreData = 234,          // ERROR_MORE_DATA: the caller's buffer is too small
    kNoMoreItems = 259,       // ERROR_NO_MORE_ITEMS: an enumeration index past the end
    kIoFailed = 1016,         // ERROR_REGISTRY_IO_FAILED: the store could not be read or written
    kKeyDeleted = 1018,       // ERROR_KEY_DELETED: the open key has been deleted
    kUnsupportedType = 1630,  // ERROR_UNSUPPORTED_TYPE: a typed read of a value of another type
};

inline constexpr bool Ok(Status status) { return status == Status::kSuccess; }
inline constexpr std::int32_t ToCode(Status status) { return static_cast<std::int32_t>(status); }

// A short English description ("access denied", ...), for log lines.
const char* StatusText(Status status);

// Value types, numbered as REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY,
// REG_DWORD (little-endian), REG_MULTI_SZ and REG_QWORD.
enum class ValueType : std::uint32_t {
    kNone = 0,
    kSz = 1,
    kExpandSz = 2,
    kBinary = 3,
    kDword = 4,
    kMultiSz = 7,
    kQword = 11,
};

// Access asked for when a key is opened or created. Reading values and
// enumerating needs kRead; setting values and creating subkeys needs kWrite.
enum class Access : std::uint32_t {
    kRead = 1,   // KEY_READ
    kWrite = 2,  // KEY_WRITE
    kAll = 3,    // KEY_ALL_ACCESS
};

inline constexpr bool Allows(Access held, Access wanted) {
    return (static_cast<std::uint32_t>(held) & static_cast<std::uint32_t>(wanted)) ==
           static_cast<std::uint32_t>(wanted);
}

// What CreateKey did.
enum class Disposition {
    kCreatedNewKey = 1,      // REG_CREATED_NEW_KEY
    kOpenedExistingKey = 2,  // REG_OPENED_EXISTING_KEY
};

}  // namespace crest::registry
