#include "kitbag/tool_keys.h"

#include <Qt>

#include "platform/ui/skinned_window.h"

namespace kitbag {

bool HandleToolKey(crest::ui::SkinnedWindow& window, int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return true;
        case Qt::Key_Escape:
            window.Close(1);
            return true;
        default:
            return false;
    }
}

}  // namespace kitbag
