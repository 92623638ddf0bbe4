/*
 * Reads, writes, lists and deletes registry values and keys below a root the caller passes. Keys
 * are opened anew for each call, so the methods can be called in any order. Texts are UTF-8 for
 * the caller and UTF-16LE in the registry, and single values are read through a block of
 * kBlockSize bytes. An integer result is 0 or a registry status code, but the bulk methods return
 * 0 even when a key can't be opened.
 */
#include "tallybox/register_ex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text/codepage.h"

namespace {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Status;
using crest::registry::ValueType;

std::int32_t Code(Status status) { return crest::registry::ToCode(status); }

Status Open(const Key& root, const std::string& key, Access access, Key* out) {
    return crest::registry::OpenKey(root, key, access, out);
}

Status Create(const Key& root, const std::string& key, Key* out) {
    return crest::registry::CreateKey(root, key, Access::kAll, out, nullptr, "Vanta");
}

// Reads a value into a zero-filled block of the toolkit's size.
bool ReadBlock(const Key& root, const std::string& key, const std::string& name,
               std::vector<char>* block) {
    Key opened;
    if (!crest::registry::Ok(Open(root, key, Access::kRead, &opened))) return false;
    // The block starts as zeros and keeps its full size, so a short value is followed by zero
    // bytes and the typed readers need no length.
    block->assign(CRegisterEx::kBlockSize, '\0');
    std::uint32_t size = CRegisterEx::kBlockSize;
    return crest::registry::Ok(opened.QueryValue(name, nullptr, block->data(), &size));
}

// Adds a separator only where one is lacking: "A" and "A\" with "B" both give "A\B", and an empty
// key gives "B".
std::string JoinPath(const std::string& key, const std::string& name) {
    if (!key.empty() && key.back() != '\\') return key + "\\" + name;
    return key + name;
}

// Collects the names before the caller acts on them, so later deletions can't shift the indexes of
// this walk. An entry that can't be read is left out, and a failed query gives an empty list.
std::vector<std::string> Names(const Key& opened, bool subkeys) {
    crest::registry::KeyInfo info;
    std::vector<std::string> names;
    if (!crest::registry::Ok(opened.QueryInfo(&info))) return names;
    std::uint32_t count = subkeys ? info.subkeys : info.values;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        Status s = subkeys ? opened.EnumKey(i, &name) : opened.EnumValue(i, &name);
        if (crest::registry::Ok(s)) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

// With allocate set, *data receives a new block that the caller must release with std::free;
// otherwise *data must already point to at least kBlockSize bytes. With no place for the data it
// returns 0 without opening the key, and *size is 0.
std::int32_t CRegisterEx::GetRegValue(const RootKey& root, const std::string& key,
                                      const std::string& name, std::uint32_t* type,
                                      std::uint32_t* size, void** data, bool allocate) {
    if (size != nullptr) *size = 0;
    if (data == nullptr || (!allocate && *data == nullptr)) return 0;
    Key opened;
    Status status = Open(root, key, Access::kRead, &opened);
    if (!crest::registry::Ok(status)) return Code(status);
    void* block = allocate ? std::calloc(1, kBlockSize) : *data;
    if (block == nullptr) return 8;  // ERROR_NOT_ENOUGH_MEMORY
    ValueType value_type = ValueType::kNone;
    std::uint32_t length = kBlockSize;
    status = opened.QueryValue(name, &value_type, block, &length);
    // *data is not yet assigned here, so after a failure the caller has no new block to release.
    if (!crest::registry::Ok(status)) {
        if (allocate) std::free(block);
        return Code(status);
    }
    *data = block;
    if (type != nullptr) *type = static_cast<std::uint32_t>(value_type);
    if (size != nullptr) *size = length;
    return 0;
}

// Goes through CreateKey, unlike the readers, so a key that doesn't exist yet is made first. The
// size counts bytes, and the data is passed on without conversion.
std::int32_t CRegisterEx::SetRegValue(const RootKey& root, const std::string& key,
                                      const std::string& name, std::uint32_t type,
                                      std::uint32_t size, const void* data) {
    Key opened;
    Status status = Create(root, key, &opened);
    if (!crest::registry::Ok(status)) return Code(status);
    return Code(opened.SetValue(name, static_cast<ValueType>(type), data, size));
}

std::int32_t CRegisterEx::RegDeleteKeyValueW(const RootKey& root, const std::string& key,
                                             const std::string& name) {
    Key opened;
    Status status = Open(root, key, Access::kAll, &opened);
    if (!crest::registry::Ok(status)) return Code(status);
    return Code(opened.DeleteValue(name));
}

// Copies the values of source into destination, leaving source as it is and its subkeys out. Both
// keys must exist; if either can't be opened, nothing is copied and the result is still 0.
std::int32_t CRegisterEx::RegReplaceKeyValue(const RootKey& root, const std::string& source,
                                             const std::string& destination) {
    Key from;
    Key to;
    if (!crest::registry::Ok(Open(root, source, Access::kAll, &from)) ||
        !crest::registry::Ok(Open(root, destination, Access::kAll, &to)))
        return 0;
    for (std::uint32_t i = 0;; ++i) {
        std::string name;
        ValueType type = ValueType::kNone;
        std::string data;
        if (!crest::registry::Ok(from.EnumValue(i, &name, &type, &data))) break;
        if (data.size() > kBlockSize) continue;
        to.SetValue(name, type, data.data(), static_cast<std::uint32_t>(data.size()));
    }
    return 0;
}

bool CRegisterEx::RegReplaceDwordValue(const RootKey& root, const std::string& key,
                                       const std::string& name, std::uint32_t value) {
    std::uint32_t existing = 0;
    // Only an existing value is replaced: SetRegValue alone would create a missing one, so a
    // failed read returns before the write.
    if (!GetRegDwordValue(root, key, name, &existing)) return false;
    return SetRegValue(root, key, name, static_cast<std::uint32_t>(ValueType::kDword), 4, &value) !=
           0;
}

bool CRegisterEx::RegReplaceSzValue(const RootKey& root, const std::string& key,
                                    const std::string& name, std::string text) {
    std::string existing;
    if (!GetRegSzValue(root, key, name, &existing)) return false;
    std::string bytes = crest::text::Utf8ToUtf16Le(text);  // no terminating zero
    return SetRegValue(root, key, name, static_cast<std::uint32_t>(ValueType::kSz),
                       static_cast<std::uint32_t>(bytes.size()), bytes.data()) != 0;
}

// A semicolon follows each name, the last included: subkeys A and B give "A;B;".
// DeleteSubKeySubKeyItem needs that final one to find the last name.
std::string CRegisterEx::GetAllSubKey(const RootKey& root, const std::string& key) {
    Key opened;
    std::string out;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened))) return out;
    for (const auto& name : Names(opened, true)) out += name + ";";
    return out;
}

std::string CRegisterEx::GetAllItem(const RootKey& root, const std::string& key) {
    Key opened;
    std::string out;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened))) return out;
    for (const auto& name : Names(opened, false)) out += name + ";";
    return out;
}

std::int32_t CRegisterEx::RegDeleteAllKeyValue(const RootKey& root, const std::string& key) {
    Key opened;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened))) return 0;
    std::uint32_t index = 0;
    std::string name;
    // Deleting a value moves the next one down to the same index, so the index grows only past a
    // value that couldn't be deleted; this lets the loop end.
    while (crest::registry::Ok(opened.EnumValue(index, &name))) {
        if (!crest::registry::Ok(opened.DeleteValue(name))) ++index;
    }
    return 0;
}

void CRegisterEx::DeleteAllKey(const RootKey& root, const std::string& key) {
    Key opened;
    crest::registry::KeyInfo info;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened)) ||
        !crest::registry::Ok(opened.QueryInfo(&info)))
        return;
    // Takes index 0 each time because the remaining subkeys move down. The count taken beforehand
    // bounds the loop, so a subkey that can't be deleted isn't retried for ever.
    for (std::uint32_t i = 0; i < info.subkeys; ++i) {
        std::string name;
        if (!crest::registry::Ok(opened.EnumKey(0, &name))) break;
        crest::registry::DeleteTree(opened, name);
    }
}

void CRegisterEx::DeleteAllItems(const RootKey& root, const std::string& key) {
    Key opened;
    crest::registry::KeyInfo info;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened)) ||
        !crest::registry::Ok(opened.QueryInfo(&info)))
        return;
    if (info.values != 0) std::printf("\nNumber of values: %u\n", info.values);
    for (std::uint32_t i = 0; i < info.values; ++i) {
        std::string name;
        if (!crest::registry::Ok(opened.EnumValue(0, &name))) break;
        opened.DeleteValue(name);
    }
}

std::int32_t CRegisterEx::DeleteSubKey(const RootKey& root, const std::string& key,
                                       std::string subkey) {
    Key opened;
    Status status = Open(root, key, Access::kAll, &opened);
    if (!crest::registry::Ok(status)) return Code(status);
    return Code(crest::registry::DeleteTree(opened, subkey));
}

std::int32_t CRegisterEx::DeleteItem(const RootKey& root, const std::string& key,
                                     std::string name) {
    Key opened;
    Status status = Open(root, key, Access::kAll, &opened);
    if (!crest::registry::Ok(status)) return Code(status);
    return Code(opened.DeleteValue(name));
}

void CRegisterEx::DeleteSubKeyItem(const RootKey& root, const std::string& key, std::string name) {
    Key opened;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened))) return;
    for (const auto& sub : Names(opened, true)) DeleteItem(root, JoinPath(key, sub), name);
}

void CRegisterEx::DeleteSubKeySubKeyItem(const RootKey& root, const std::string& key,
                                         std::string inner, std::string name) {
    std::string list = GetAllSubKey(root, key);
    std::size_t start = 0;
    // For "A;B;" end is 1, then 3, which yields A and B; the search from 4 finds nothing and ends
    // the loop.
    for (std::size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1) {
        std::string path = JoinPath(key, list.substr(start, end - start)) + "\\" + inner;
        Key opened;
        if (crest::registry::Ok(Open(root, path, Access::kAll, &opened))) opened.DeleteValue(name);
    }
}

std::int32_t CRegisterEx::RegDeleteAllSubKey(const RootKey& root, const std::string& key) {
    Key opened;
    if (!crest::registry::Ok(Open(root, key, Access::kAll, &opened))) return 0;
    std::string name;
    // No count bounds this loop, so a failed deletion has to end it, or index 0 would return the
    // same name for ever.
    while (crest::registry::Ok(opened.EnumKey(0, &name))) {
        if (!crest::registry::Ok(crest::registry::DeleteTree(opened, name))) break;
    }
    return 0;
}

bool CRegisterEx::GetRegDwordValue(const RootKey& root, const std::string& key,
                                   const std::string& name, std::uint32_t* value) {
    std::vector<char> block;
    if (!ReadBlock(root, key, name, &block)) return false;
    // A value shorter than four bytes reads as if padded with zeros. After a failed read *value
    // keeps what the caller had.
    std::memcpy(value, block.data(), 4);
    return true;
}

bool CRegisterEx::GetRegSzValue(const RootKey& root, const std::string& key,
                                const std::string& name, std::string* text) {
    // Cleared first, so a failed read leaves an empty text; PollLoop counts on this and ignores
    // the result.
    text->clear();
    std::vector<char> block;
    if (!ReadBlock(root, key, name, &block)) return false;
    std::size_t units = 0;
    // Stops at the first zero unit or the end of the block, so a stored terminator is optional.
    // Bytes 41 00 42 00 00 00 give two units, four bytes, "AB".
    while (units * 2 + 1 < block.size() && (block[units * 2] != 0 || block[units * 2 + 1] != 0))
        ++units;
    *text = crest::text::Utf16LeToUtf8(std::string_view(block.data(), units * 2));
    return true;
}
