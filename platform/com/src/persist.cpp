#include "platform/com/persist.h"

namespace crest::com {

// Out of line so the interface's type information lives in this library and
// a container's dynamic_cast finds it across libraries.
PersistPropertyBag::~PersistPropertyBag() = default;

}  // namespace crest::com
