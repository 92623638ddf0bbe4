#pragma once
// Text layout flags of DrawText, with the numbers callers know them by.

#include <cstdint>

namespace crest::gfx {

enum TextFlag : std::uint32_t {
    kDtLeft = 0x0,
    kDtTop = 0x0,
    kDtCenter = 0x1,
    kDtRight = 0x2,
    kDtVCenter = 0x4,
    kDtBottom = 0x8,
    kDtWordBreak = 0x10,
    kDtSingleLine = 0x20,
    kDtNoClip = 0x100,
    kDtCalcRect = 0x400,
    kDtNoPrefix = 0x800,
    kDtEndEllipsis = 0x8000,
};

}  // namespace crest::gfx
