// Values of an open key: query, set, delete, enumerate, and the typed helpers.

#include <cstring>

#include "key_paths.h"
#include "platform/registry/store.h"
#include "platform/text/codepage.h"
#include "store_db.h"

namespace crest::registry {

using detail::Statement;

namespace {

// Counts UTF-16 units, not UTF-8 bytes. An empty name passes and is stored like any other, with an
// empty fold.
Status CheckValueName(std::string_view name) {
    return text::Utf16Length(name) > detail::kMaxValueNameLength ? Status::kInvalidParameter
                                                                 : Status::kSuccess;
}

}  // namespace

// With null data this only reports type and size, so a caller can ask first and then pass a large
// enough buffer. If the value has grown in between, the second call gives kMoreData and the new
// size.
Status Key::QueryValue(std::string_view name, ValueType* type, void* data,
                       std::uint32_t* size) const {
    if (data != nullptr && size == nullptr) return Status::kInvalidParameter;
    Value value;
    Status status = GetValue(name, &value);
    if (!Ok(status)) return status;
    if (type != nullptr) *type = value.type;
    auto needed = static_cast<std::uint32_t>(value.data.size());
    // For an 8-byte value and *size 4, *size becomes 8 and the buffer is left untouched. The type
    // has been written by then.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return Status::kMoreData;
    }
    if (data != nullptr && needed > 0) std::memcpy(data, value.data.data(), needed);
    if (size != nullptr) *size = needed;
    return Status::kSuccess;
}

// The checks that need no database come first, and Check precedes any use of store_. *out is
// written only once a row has been found.
Status Key::GetValue(std::string_view name, Value* out) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    if (out == nullptr) return Status::kInvalidParameter;
    if (!Allows(access_, Access::kRead)) return Status::kAccessDenied;
    if (Status valid = CheckValueName(name); !Ok(valid)) return valid;
    // One connection serves the whole process, and its cached statements are shared too, so the
    // lock must last until the row's columns have been copied out.
    std::lock_guard lock(store_->mutex());
    if (Status alive = detail::CheckAlive(*store_, id_); !Ok(alive)) return alive;
    Statement find = store_->Prepare("SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    int rc = find.Bind(1, id_).Bind(2, detail::FoldName(name)).Step();
    if (rc == SQLITE_DONE) return Status::kFileNotFound;
    if (rc != SQLITE_ROW) return Status::kIoFailed;
    out->type = static_cast<ValueType>(find.Int(0));
    out->data = find.Blob(1);
    return Status::kSuccess;
}

// Runs in a write transaction of its own, which every path after BeginWrite must end with Rollback
// or Commit; otherwise the connection would keep the write lock.
Status Key::SetValue(std::string_view name, ValueType type, const void* data,
                     std::uint32_t size) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    // Null data with size 0 is allowed and stores a zero-length value.
    if (data == nullptr && size != 0) return Status::kInvalidParameter;
    // The root's switch is looked up on each call, so it also stops handles that were opened for
    // writing earlier.
    if (!Allows(access_, Access::kWrite) || IsReadOnly(root_)) return Status::kAccessDenied;
    if (Status valid = CheckValueName(name); !Ok(valid)) return valid;
    std::lock_guard lock(store_->mutex());
    if (!store_->BeginWrite()) return Status::kIoFailed;
    // Asked after BeginWrite has taken the write lock, so no other process can delete the key
    // between this check and the insert.
    Status status = detail::CheckAlive(*store_, id_);
    if (Ok(status)) {
        // The upsert keeps the name's first spelling and the value's place in
        // the enumeration order.
        Statement upsert = store_->Prepare(
            "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
            " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        upsert.Bind(1, id_).Bind(2, name).Bind(3, detail::FoldName(name));
        upsert.Bind(4, static_cast<std::int64_t>(type)).BindBlob(5, data, size);
        if (upsert.Step() != SQLITE_DONE) status = Status::kIoFailed;
    }
    if (!Ok(status)) {
        store_->Rollback();
        return status;
    }
    return store_->Commit() ? Status::kSuccess : Status::kIoFailed;
}

// Follows SetValue's pattern: permission, write lock, check that the key is alive, change, then
// one way out for failure and one for success.
Status Key::DeleteValue(std::string_view name) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    if (!Allows(access_, Access::kWrite) || IsReadOnly(root_)) return Status::kAccessDenied;
    std::lock_guard lock(store_->mutex());
    if (!store_->BeginWrite()) return Status::kIoFailed;
    Status status = detail::CheckAlive(*store_, id_);
    if (Ok(status)) {
        Statement remove = store_->Prepare("DELETE FROM vals WHERE key = ? AND fold = ?");
        if (remove.Bind(1, id_).Bind(2, detail::FoldName(name)).Step() != SQLITE_DONE) {
            status = Status::kIoFailed;
        } else {
            // A DELETE that matches nothing still ends in SQLITE_DONE, so the row count decides
            // whether the value existed. changes() belongs to the connection, and the mutex keeps
            // another thread's statement from coming in between.
            Statement changes = store_->Prepare("SELECT changes()");
            if (changes.Step() != SQLITE_ROW)
                status = Status::kIoFailed;
            else if (changes.Int(0) == 0)
                status = Status::kFileNotFound;
        }
    }
    // kFileNotFound goes this way too: nothing was changed, but the transaction must still be
    // closed.
    if (!Ok(status)) {
        store_->Rollback();
        return status;
    }
    return store_->Commit() ? Status::kSuccess : Status::kIoFailed;
}

// Each call is a fresh query, so the index is a position in the present list, not a cursor. With
// subkeys A, B and C, deleting A after reading index 0 makes index 1 give C and skips B; delete
// from the highest index down, or keep asking for index 0.
Status Key::EnumKey(std::uint32_t index, std::string* name) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    if (name == nullptr) return Status::kInvalidParameter;
    if (!Allows(access_, Access::kRead)) return Status::kAccessDenied;
    std::lock_guard lock(store_->mutex());
    if (Status alive = detail::CheckAlive(*store_, id_); !Ok(alive)) return alive;
    Statement find =
        store_->Prepare("SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    int rc = find.Bind(1, id_).Bind(2, static_cast<std::int64_t>(index)).Step();
    if (rc == SQLITE_DONE) return Status::kNoMoreItems;
    if (rc != SQLITE_ROW) return Status::kIoFailed;
    *name = find.Text(0);
    return Status::kSuccess;
}

// Ordered by seq, the order of first insertion: overwriting a value keeps its place, while
// deleting it and setting it again moves it to the end. `type` and `data` may be null, `name` may
// not.
Status Key::EnumValue(std::uint32_t index, std::string* name, ValueType* type,
                      std::string* data) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    if (name == nullptr) return Status::kInvalidParameter;
    if (!Allows(access_, Access::kRead)) return Status::kAccessDenied;
    std::lock_guard lock(store_->mutex());
    if (Status alive = detail::CheckAlive(*store_, id_); !Ok(alive)) return alive;
    Statement find = store_->Prepare(
        "SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq LIMIT 1 OFFSET ?");
    int rc = find.Bind(1, id_).Bind(2, static_cast<std::int64_t>(index)).Step();
    if (rc == SQLITE_DONE) return Status::kNoMoreItems;
    if (rc != SQLITE_ROW) return Status::kIoFailed;
    *name = find.Text(0);
    if (type != nullptr) *type = static_cast<ValueType>(find.Int(1));
    if (data != nullptr) *data = find.Blob(2);
    return Status::kSuccess;
}

// Gathers everything in a local result, so a failure on the way leaves *info as it was. Name
// lengths are in UTF-16 units without a terminator, data sizes in bytes: a subkey "Größe" counts
// as 5, though it takes 7 bytes in UTF-8.
Status Key::QueryInfo(KeyInfo* info) const {
    if (Status usable = Check(); !Ok(usable)) return usable;
    if (info == nullptr) return Status::kInvalidParameter;
    if (!Allows(access_, Access::kRead)) return Status::kAccessDenied;
    std::lock_guard lock(store_->mutex());
    if (Status alive = detail::CheckAlive(*store_, id_); !Ok(alive)) return alive;
    KeyInfo result;
    Statement keys = store_->Prepare("SELECT name FROM keys WHERE parent = ?");
    keys.Bind(1, id_);
    int rc;
    while ((rc = keys.Step()) == SQLITE_ROW) {
        ++result.subkeys;
        auto length = static_cast<std::uint32_t>(text::Utf16Length(keys.Text(0)));
        result.max_subkey_length = std::max(result.max_subkey_length, length);
    }
    // The loop ends on anything but a row; only SQLITE_DONE means that all of them were counted.
    // `rc` is then used again for the values.
    if (rc != SQLITE_DONE) return Status::kIoFailed;
    // length() of a blob is its size in bytes, so the data itself need not be copied out.
    Statement values = store_->Prepare("SELECT name, length(data) FROM vals WHERE key = ?");
    values.Bind(1, id_);
    while ((rc = values.Step()) == SQLITE_ROW) {
        ++result.values;
        auto length = static_cast<std::uint32_t>(text::Utf16Length(values.Text(0)));
        result.max_value_name_length = std::max(result.max_value_name_length, length);
        result.max_value_data =
            std::max(result.max_value_data, static_cast<std::uint32_t>(values.Int(1)));
    }
    if (rc != SQLITE_DONE) return Status::kIoFailed;
    Statement key_class = store_->Prepare("SELECT class FROM keys WHERE id = ?");
    if (key_class.Bind(1, id_).Step() == SQLITE_ROW) result.key_class = key_class.Text(0);
    *info = std::move(result);
    return Status::kSuccess;
}

// Reads what SetString writes, but also copes with data stored through SetValue, which may lack a
// terminator or have an odd size.
Status Key::GetString(std::string_view name, std::string* utf8) const {
    if (utf8 == nullptr) return Status::kInvalidParameter;
    Value value;
    Status status = GetValue(name, &value);
    if (!Ok(status)) return status;
    if (value.type != ValueType::kSz && value.type != ValueType::kExpandSz)
        return Status::kUnsupportedType;
    // Whole units only, so an odd last byte is ignored. The text ends at the first zero unit, or
    // at the end of the data if there is none: 41 00 42 00 00 00 has 3 units, stops at end = 2 and
    // gives "AB". Both bytes must be zero, since U+0100 is stored as 00 01.
    std::size_t units = value.data.size() / 2;
    std::size_t end = 0;
    while (end < units && (value.data[2 * end] != 0 || value.data[2 * end + 1] != 0)) ++end;
    *utf8 = text::Utf16LeToUtf8(std::string_view(value.data).substr(0, 2 * end));
    return Status::kSuccess;
}

Status Key::SetString(std::string_view name, std::string_view utf8, ValueType type) const {
    std::string bytes = text::Utf8ToUtf16Le(utf8);
    // One zero unit ends the text and is counted in the size: "Hi" is stored as the 6 bytes 48 00
    // 69 00 00 00, and an empty text as 2 bytes.
    bytes.append(2, '\0');
    return SetValue(name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

Status Key::GetDword(std::string_view name, std::uint32_t* value) const {
    if (value == nullptr) return Status::kInvalidParameter;
    Value stored;
    Status status = GetValue(name, &stored);
    if (!Ok(status)) return status;
    if (stored.type != ValueType::kDword || stored.data.size() != 4)
        return Status::kUnsupportedType;
    // Read as unsigned char, because a signed char of 0x80 or more would spread its sign over the
    // higher bytes. The lowest byte comes first: 78 56 34 12 gives 0x12345678.
    const auto* b = reinterpret_cast<const unsigned char*>(stored.data.data());
    *value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
             static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return Status::kSuccess;
}

Status Key::SetDword(std::string_view name, std::uint32_t value) const {
    // Split by shifts, so the stored order does not depend on the machine's: 1 becomes 01 00 00
    // 00, which GetDword puts together again.
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 24)};
    return SetValue(name, ValueType::kDword, b, 4);
}

}  // namespace crest::registry
