/*
 * Turns timer ticks into one of three steps: ignore, wait, or save once when uploads are idle.
 */
#include "deskpanel/materials/upload_waiting_logic.h"

namespace deskpanel {

UploadWaitingLogic::Step UploadWaitingLogic::OnTick(crest::win::TimerId id, bool uploadsIdle) {
    if (id != kUploadWaitTimer || saved_) return Step::kIgnore;
    if (!uploadsIdle) return Step::kWait;
    saved_ = true;
    return Step::kSave;
}

}  // namespace deskpanel
