/*
 * Chooses the double-click code by whether the mask's right edge meets the screen's.
 */
#include "deskpanel/board/mask_logic.h"

namespace deskpanel {

int MaskDoubleClickCode(const crest::win::Rect& mask, int screenWidth) {
    return mask.x + mask.width == screenWidth ? kMaskFullDoubleClickCode : kMaskDoubleClickCode;
}

}  // namespace deskpanel
