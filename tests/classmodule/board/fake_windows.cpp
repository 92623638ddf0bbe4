/*
 * Records each UM_WND_COMMAND that reaches the fake canvas as text, so tests can compare what was
 * sent.
 */
#include "fake_windows.h"

#include "deskpanel/board/messages.h"

namespace deskpanel::testing {

crest::win::Lresult FakeCanvas::HandleCustomMessage(crest::win::Message& m, bool& handled) {
    if (m.id == UM_WND_COMMAND)
        Record("Command " + std::to_string(m.wparam) + "," + std::to_string(m.lparam));
    // Left unhandled even when recorded, so the message goes on as usual.
    handled = false;
    return 0;
}

}  // namespace deskpanel::testing
