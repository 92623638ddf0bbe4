#pragma once
// The host style sheet an embedded page of the lecture screen gets for the
// colour theme: the page background in the theme's colour.

#include <string>

namespace lectern {

// The style sheet for theme "1" to "4"; "" (the page keeps its own
// background) for any other code.
std::string HostStyleSheet(const std::string& theme);

}  // namespace lectern
