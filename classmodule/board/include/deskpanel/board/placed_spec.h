#pragma once
// The create spec of a window made at its opener's request place: owner and
// rectangle from the place, the title given; callers set any further options.

#include <string>
#include <utility>

#include "deskpanel/board/window_openers.h"
#include "platform/ui/window_owner.h"

namespace deskpanel {

inline crest::ui::CreateSpec PlacedSpec(const WindowPlace& place, std::string title) {
    crest::ui::CreateSpec spec;
    spec.owner = place.owner;
    spec.title = std::move(title);
    spec.options.rect = place.rect;
    return spec;
}

}  // namespace deskpanel
