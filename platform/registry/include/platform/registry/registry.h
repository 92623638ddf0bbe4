#pragma once
// The registry store: keys and typed values under predefined roots, kept in
// one SQLite database file per user (see store.h for where and how), shared
// by every program of the suite that the user runs.
//
// The calls behave as the Windows registry calls they stand in for:
//   OpenKey      RegOpenKeyEx        CreateKey    RegCreateKeyEx
//   DeleteKey    RegDeleteKey        DeleteTree   RegDeleteTree
//   Key::QueryValue RegQueryValueEx  Key::SetValue RegSetValueEx
//   Key::DeleteValue RegDeleteValue  Key::EnumKey RegEnumKeyEx
//   Key::EnumValue RegEnumValue      Key::QueryInfo RegQueryInfoKey
// Errors are values (Status); nothing throws.
//
// Names of keys and values are UTF-8, compared without regard to case; a name
// keeps the case in which it was first written. Subkey paths are separated by
// backslashes ("Software\\Microsoft\\..."); empty pieces are ignored, so a
// trailing backslash does no harm. The empty value name is the key's default
// value. Text values (kSz, kExpandSz) hold UTF-16LE bytes, with their NUL when
// written through SetString; raw SetValue stores the bytes exactly as given.
//
// HKEY_CLASSES_ROOT is the key HKEY_LOCAL_MACHINE\SOFTWARE\Classes. There is
// one registry view: the 32- and 64-bit views of Windows are the same here.
//
// Every call opens nothing that outlives it except the Key it hands back; a
// Key may be used from any thread. Several processes may use the store at the
// same moment: each write is one transaction, and writers wait for each other.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/status.h"

namespace crest::registry {

enum class Root {
    kClassesRoot,      // HKEY_CLASSES_ROOT (= HKEY_LOCAL_MACHINE\SOFTWARE\Classes)
    kCurrentUser,      // HKEY_CURRENT_USER
    kLocalMachine,     // HKEY_LOCAL_MACHINE
    kUsers,            // HKEY_USERS
    kPerformanceData,  // HKEY_PERFORMANCE_DATA (an empty root)
    kCurrentConfig,    // HKEY_CURRENT_CONFIG
    kDynData,          // HKEY_DYN_DATA (an empty root)
};

// "HKEY_LOCAL_MACHINE" and the other full root names, spelled exactly so
// (case-sensitive); nullopt for any other text.
std::optional<Root> RootFromName(std::string_view name);
const char* RootName(Root root);

// A whole value as read back.
struct Value {
    ValueType type = ValueType::kNone;
    std::string data;  // the raw bytes
};

// What QueryInfo reports. Lengths count UTF-16 units, as the Windows call does,
// so callers can size name buffers the way they would there.
struct KeyInfo {
    std::uint32_t subkeys = 0;
    std::uint32_t max_subkey_length = 0;
    std::uint32_t values = 0;
    std::uint32_t max_value_name_length = 0;
    std::uint32_t max_value_data = 0;  // bytes
    std::string key_class;             // the class text given when the key was created
};

namespace detail {
class Store;
}

// An open key, closed when the object goes away. A default Key is not open.
// A Key made from a Root is that root's predefined key, always open with all
// access (writes still fail on a read-only root). The conversion from Root is
// implicit so that a root or an open key can stand as the parent of the
// free functions below, as predefined and opened keys do on Windows.
class Key {
  public:
    Key() = default;
    Key(Root root);  // NOLINT(google-explicit-constructor): see above
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key();

    bool is_open() const { return store_ != nullptr; }
    Access access() const { return access_; }
    // The root that write permission is judged by (HKLM for HKCR).
    Root root() const { return root_; }
    void Close();

    // RegQueryValueEx. `type`, `data` and `size` may each be null. With `data`
    // null, *size receives the value's size. With `data` set, *size is the
    // buffer's capacity on entry: when the value is larger the answer is
    // kMoreData and *size the size needed (nothing is copied); otherwise the
    // bytes are copied and *size is their number. kFileNotFound for a
    // missing value. Needs kRead.
    Status QueryValue(std::string_view name, ValueType* type, void* data,
                      std::uint32_t* size) const;
    // The whole value, whatever its size.
    Status GetValue(std::string_view name, Value* out) const;
    // RegSetValueEx: creates or replaces the value with these bytes. Needs kWrite.
    Status SetValue(std::string_view name, ValueType type, const void* data,
                    std::uint32_t size) const;
    Status DeleteValue(std::string_view name) const;

    // RegEnumKeyEx / RegEnumValue by index from 0; kNoMoreItems past the end.
    // Subkeys come in case-insensitive name order, values in the order they
    // were first written. `type` and `data` may be null. Need kRead.
    Status EnumKey(std::uint32_t index, std::string* name) const;
    Status EnumValue(std::uint32_t index, std::string* name, ValueType* type = nullptr,
                     std::string* data = nullptr) const;
    Status QueryInfo(KeyInfo* info) const;

    // Text values. GetString reads a kSz or kExpandSz value (kUnsupportedType
    // for any other) as UTF-8, up to its first NUL. SetString stores the text
    // as UTF-16LE followed by one NUL (so an empty text is two bytes).
    Status GetString(std::string_view name, std::string* utf8) const;
    Status SetString(std::string_view name, std::string_view utf8,
                     ValueType type = ValueType::kSz) const;
    // 32-bit numbers (kDword, little-endian); GetDword wants exactly four bytes.
    Status GetDword(std::string_view name, std::uint32_t* value) const;
    Status SetDword(std::string_view name, std::uint32_t value) const;

  private:
    friend Status OpenKey(const Key&, std::string_view, Access, Key*);
    friend Status CreateKey(const Key&, std::string_view, Access, Key*, Disposition*,
                            std::string_view);
    friend Status DeleteKey(const Key&, std::string_view);
    friend Status DeleteTree(const Key&, std::string_view);

    // kSuccess for an open key; kIoFailed for a root whose store could not be
    // opened; kInvalidHandle otherwise.
    Status Check() const;

    std::shared_ptr<detail::Store> store_;
    std::int64_t id_ = 0;
    Root root_ = Root::kLocalMachine;
    Access access_ = Access::kRead;
    bool broken_ = false;
};

// RegOpenKeyEx: opens `subkey` below `parent` (an empty subkey opens the parent
// itself anew). kFileNotFound when it does not exist; kAccessDenied when write
// access is asked on a read-only root. On failure *out is closed.
Status OpenKey(const Key& parent, std::string_view subkey, Access access, Key* out);

// RegCreateKeyEx: opens `subkey`, creating it and any missing keys above it.
// `disposition` (may be null) tells which happened; `key_class` is kept on a
// newly made key. kAccessDenied on a read-only root, also for a key that
// exists, as a user without rights sees it on Windows.
Status CreateKey(const Key& parent, std::string_view subkey, Access access, Key* out,
                 Disposition* disposition = nullptr, std::string_view key_class = {});

// RegDeleteKey: deletes `subkey` (with an empty subkey: `parent` itself), which
// must have no subkeys (kAccessDenied otherwise); its values go with it. A
// predefined root cannot be deleted.
Status DeleteKey(const Key& parent, std::string_view subkey);

// RegDeleteTree: deletes `subkey` with all its subkeys and values. With an
// empty subkey, deletes every subkey and value of `parent` and keeps it.
Status DeleteTree(const Key& parent, std::string_view subkey);

}  // namespace crest::registry
