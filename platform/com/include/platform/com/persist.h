#pragma once
// Persistence of a control's properties through a property bag, as a
// container saves and loads them by name.

#include <map>
#include <string>

#include "platform/com/variant.h"

namespace crest::com {

using PropertyBag = std::map<std::string, Variant>;

// Implemented by controls whose properties a container keeps. A container
// finds it with dynamic_cast on the object it created.
class PersistPropertyBag {
  public:
    virtual ~PersistPropertyBag();
    // The property-set version the control writes.
    virtual std::uint32_t PropertyVersion() const = 0;
    // Properties to their defaults (a new control, or a reset).
    virtual void InitNew() = 0;
    // Missing entries take their defaults.
    virtual void Load(const PropertyBag& bag) = 0;
    virtual void Save(PropertyBag* bag) const = 0;
    // True once a property was changed since the last Load/Save.
    virtual bool IsDirty() const = 0;
};

}  // namespace crest::com
