#include "shell/startup_placement.h"

namespace lectern {

crest::win::Rect MainWindowRect(bool group_teach, int screen_width, int screen_height) {
    crest::win::Rect rect;
    rect.width = group_teach ? 1440 : 1024;
    rect.height = group_teach ? 900 : 720;
    rect.x = (screen_width - rect.width) / 2;
    rect.y = (screen_height - (group_teach ? 900 : 760)) / 2;
    return rect;
}

crest::win::Rect ServerSetRect(int screen_width, int screen_height) {
    return {(screen_width - 452) / 2, (screen_height - 286) / 2, 452, 286};
}

}  // namespace lectern
