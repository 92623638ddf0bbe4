#pragma once
// Walking and changing the key tree inside one connection. The caller holds
// the store's mutex (and, for changes, a write transaction).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/registry/status.h"
#include "store_db.h"

namespace crest::registry::detail {

// Longest key name and value name, in UTF-16 units, as on Windows.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;

// The non-empty pieces between backslashes; kInvalidParameter for a piece
// longer than kMaxKeyNameLength.
Status SplitKeyPath(std::string_view path, std::vector<std::string_view>* pieces);

// kSuccess when the key still exists, kKeyDeleted when not.
Status CheckAlive(Store& store, std::int64_t id);

Status FindChild(Store& store, std::int64_t parent, std::string_view name, std::int64_t* id);
Status AddChild(Store& store, std::int64_t parent, std::string_view name,
                std::string_view key_class, std::int64_t* id);
// Follows `pieces` down from `start`; kFileNotFound when one is missing.
Status Resolve(Store& store, std::int64_t start, const std::vector<std::string_view>& pieces,
               std::int64_t* id);

// `top` first, then every key below it.
Status CollectTree(Store& store, std::int64_t top, std::vector<std::int64_t>* ids);
// Deletes the values of these keys and, unless keep_key, the keys themselves.
Status DeleteIds(Store& store, const std::vector<std::int64_t>& ids, bool keep_key);

}  // namespace crest::registry::detail
