#pragma once
// Reading the suite's settings from an open key: a value that is missing, of
// another type or zero leaves the caller's default in place.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace crest::registry {

template <class T>
void ReadPositiveDword(const Key& key, std::string_view name, T* out) {
    std::uint32_t value = 0;
    if (Ok(key.GetDword(name, &value)) && value > 0) *out = static_cast<T>(value);
}

inline void ReadMilliseconds(const Key& key, std::string_view name,
                             std::chrono::milliseconds* out) {
    std::uint32_t value = 0;
    if (Ok(key.GetDword(name, &value)) && value > 0) *out = std::chrono::milliseconds(value);
}

// Leaves *out alone for a missing or empty text.
inline void ReadNonEmptyString(const Key& key, std::string_view name, std::string* out) {
    std::string text;
    if (Ok(key.GetString(name, &text)) && !text.empty()) *out = std::move(text);
}

}  // namespace crest::registry
