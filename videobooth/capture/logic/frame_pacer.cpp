#include "dorided/frame_pacer.h"

namespace crest::booth {

// A picture is due when it comes no more than half an interval before its
// average turn; the next turn is then one interval after this one (or after
// now, when the camera fell behind).
bool FramePacer::Due(Clock::time_point now) {
    if (interval_.count() <= 0) return true;
    if (started_ && now < next_ - interval_ / 2) return false;
    next_ = (started_ && next_ > now ? next_ : now) + interval_;
    started_ = true;
    return true;
}

}  // namespace crest::booth
