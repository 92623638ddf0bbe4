#pragma once

#include <string>

namespace crest::peer {

// The teacher program percent-decodes every answer of the platform, so "%"
// and "+" in an answer's text are written as their escapes.
std::string PercentSafe(const std::string& text);

}  // namespace crest::peer
