#pragma once

#include <string>
#include <vector>

namespace crest::peer {

// The teacher program percent-decodes every answer of the platform, so "%"
// and "+" in an answer's text are written as their escapes.
std::string PercentSafe(const std::string& text);

// The pieces of `text` between the separators, empty ones included ("a||b"
// gives three); one piece for a text without a separator.
std::vector<std::string> SplitText(const std::string& text, char separator);

}  // namespace crest::peer
