#include "kitbag/library_state.h"

namespace kitbag {

namespace {
bool reopen_guard = false;
bool timer_font_found = false;
}  // namespace

bool ReopenGuard() { return reopen_guard; }
void SetReopenGuard(bool set) { reopen_guard = set; }
bool TimerFontFound() { return timer_font_found; }
void SetTimerFontFound(bool found) { timer_font_found = found; }

}  // namespace kitbag
