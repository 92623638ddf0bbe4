#pragma once
// Pixels of this colour in the tool bar, the expand window and the photo list are
// see-through and let clicks pass.

#include <QColor>

namespace crest::booth {

inline const QColor kBoothColourKey(255, 255, 254);

}  // namespace crest::booth
