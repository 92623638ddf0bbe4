/*
 * Sorts an H.264 frame into key, config or delta by the types of the NAL units that follow its 00
 * 00 01 start codes.
 */
#include "screencast/nal_scan.h"

#include <cstddef>

namespace crest::cast {

FrameKind ClassifyFrame(std::span<const std::uint8_t> annexb) {
    bool idr = false;
    bool slice = false;
    bool config = false;
    const std::size_t n = annexb.size();
    for (std::size_t i = 0; i + 3 < n; ++i) {
        if (annexb[i] != 0 || annexb[i + 1] != 0 || annexb[i + 2] != 1) continue;
        // The low five bits are the unit type: 0x65 gives 5, an IDR slice, and 0x67 gives 7, a
        // sequence parameter set.
        const int type = annexb[i + 3] & 0x1f;
        if (type == 5) idr = true;
        if (type >= 1 && type <= 5) slice = true;
        if (type == 7 || type == 8) config = true;
        i += 3;
    }
    if (idr) return FrameKind::kKey;
    if (config && !slice) return FrameKind::kConfig;
    return FrameKind::kDelta;
}

}  // namespace crest::cast
