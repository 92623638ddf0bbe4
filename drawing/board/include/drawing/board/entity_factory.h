#pragma once
// The ten archived entity classes by name.

#include <memory>
#include <string_view>

namespace crest::ink {

class CEntity;

// True for exactly (case-sensitive) one of the ten class names.
bool IsEntityClassName(std::string_view name);
// A default-constructed entity of that class; null for another name.
std::unique_ptr<CEntity> CreateEntity(std::string_view name);

}  // namespace crest::ink
