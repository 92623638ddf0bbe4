#pragma once
// The size of an X window as the X server knows it. Kept apart from the
// tests so that X11's macros meet neither Qt's nor GoogleTest's headers.

#include <cstdint>
#include <string>

namespace crest::ui::test {

// False when `display` cannot be opened or `id` is no window there.
bool XWindowSize(const std::string& display, std::uint64_t id, int& width, int& height);

}  // namespace crest::ui::test
