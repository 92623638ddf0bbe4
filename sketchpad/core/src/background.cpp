/*
 * Puts the picture from the program folder behind a canvas's drawing, and logs a failed load.
 */
#include "quillpad/background.h"

#include <glog/logging.h>

#include <atomic>

#include "quillpad/touch_feedback.h"

namespace quillpad {

std::string BackgroundPath() { return GetModuleDir() + "Develop/Deskpanel.png"; }

void PrepareBackground(SketchCanvas& canvas) {
    static std::atomic<bool> told{false};
    const std::string path = BackgroundPath();
    std::string why;
    if (canvas.LoadBackground(path, &why)) return;
    // exchange answers the old value, so the first failure in the process logs and later ones stay
    // quiet.
    if (!told.exchange(true))
        LOG(WARNING) << "sketchpad background " << path << " not read (" << why
                     << "): drawing on a transparent surface";
}

}  // namespace quillpad
