#pragma once
// CRegisterEx: a small registry toolkit that libtallybox.so exports. Every
// operation takes an open root (a predefined root or a key the caller opened)
// and a key path below it, opens the key for that one operation and closes it
// again. The three value reads open with read access; everything else, the
// list operations included, with full access. Value data is read into a
// zero-filled block of kBlockSize bytes: a larger value cannot be read.
// Results shown as codes are the registry's result codes (0 for success).

#include <cstdint>
#include <string>

#include "platform/registry/registry.h"

class CRegisterEx {
  public:
    static constexpr std::uint32_t kBlockSize = 16383;
    using RootKey = crest::registry::Key;

    CRegisterEx() = default;
    CRegisterEx(const CRegisterEx&) {}
    CRegisterEx& operator=(const CRegisterEx&) { return *this; }
    virtual ~CRegisterEx() = default;

    // Reads a value of any type. With `allocate` false, *data must point at a
    // block of kBlockSize bytes (a null *data returns 0 and reads nothing);
    // with `allocate` true a new zero-filled block is made, which the caller
    // frees with std::free.
    std::int32_t GetRegValue(const RootKey& root, const std::string& key, const std::string& name,
                             std::uint32_t* type, std::uint32_t* size, void** data, bool allocate);
    // Creates the key when missing (key class "Vanta") and writes the value.
    std::int32_t SetRegValue(const RootKey& root, const std::string& key, const std::string& name,
                             std::uint32_t type, std::uint32_t size, const void* data);
    std::int32_t RegDeleteKeyValueW(const RootKey& root, const std::string& key,
                                    const std::string& name);
    // Copies every value of `source` into `destination`; always 0.
    std::int32_t RegReplaceKeyValue(const RootKey& root, const std::string& source,
                                    const std::string& destination);
    // Replace an existing value. False: replaced, or no such value (nothing
    // written); true: the write failed.
    bool RegReplaceDwordValue(const RootKey& root, const std::string& key, const std::string& name,
                              std::uint32_t value);
    bool RegReplaceSzValue(const RootKey& root, const std::string& key, const std::string& name,
                           std::string text);
    // Names each followed by ";", in enumeration order; empty when none.
    std::string GetAllSubKey(const RootKey& root, const std::string& key);
    std::string GetAllItem(const RootKey& root, const std::string& key);
    std::int32_t RegDeleteAllKeyValue(const RootKey& root, const std::string& key);
    void DeleteAllKey(const RootKey& root, const std::string& key);
    void DeleteAllItems(const RootKey& root, const std::string& key);
    std::int32_t DeleteSubKey(const RootKey& root, const std::string& key, std::string subkey);
    std::int32_t DeleteItem(const RootKey& root, const std::string& key, std::string name);
    void DeleteSubKeyItem(const RootKey& root, const std::string& key, std::string name);
    void DeleteSubKeySubKeyItem(const RootKey& root, const std::string& key, std::string inner,
                                std::string name);
    std::int32_t RegDeleteAllSubKey(const RootKey& root, const std::string& key);
    // True and the value's first four bytes, else false and *value unchanged.
    bool GetRegDwordValue(const RootKey& root, const std::string& key, const std::string& name,
                          std::uint32_t* value);
    // True and the value's text up to its first zero character, else false
    // and an empty text.
    bool GetRegSzValue(const RootKey& root, const std::string& key, const std::string& name,
                       std::string* text);
};
