/*
 * Matches interface ids against those a component lists, ignoring case.
 */
#include "platform/com/control.h"

#include <strings.h>

namespace crest::com {

Interfaces::~Interfaces() = default;
ObjectSafety::~ObjectSafety() = default;
ControlSite::~ControlSite() = default;
SitedControl::~SitedControl() = default;

// IUnknown is answered even when AnsweredInterfaces does not list it.
bool Interfaces::Answers(const std::string& iid) const {
    if (strcasecmp(iid.c_str(), kIidIUnknown) == 0) return true;
    for (const InterfaceName& i : AnsweredInterfaces())
        if (strcasecmp(i.iid.c_str(), iid.c_str()) == 0) return true;
    return false;
}

}  // namespace crest::com
