/*
 * Turns a plain window into a list of the messages it received. The window's handler copies each
 * message's id, parameters and any known payload into a Recorded entry, and ids and Count work
 * from that list. Creation and destruction are answered but not kept.
 */
#include "booth_window_recorder.h"

#include <algorithm>

#include "dorided/booth_messages.h"

namespace crest::booth::testing {

BoothWindowRecorder::BoothWindowRecorder(const std::string& title)
    : window_(win::WindowSpec::Of(title, title), [this](win::Message& m) -> win::Lresult {
          if (m.id == win::kWmCreate || m.id == win::kWmDestroy) return 0;
          Recorded r;
          r.id = m.id;
          r.wparam = m.wparam;
          r.lparam = m.lparam;
          // Copied while the message is being handled, so the entry does not depend on the
          // sender's data afterwards.
          if (const ChosenEntry* entry = m.Data<ChosenEntry>()) {
              r.text = entry->text;
              r.position = entry->position;
          }
          if (const ScreenPoint* at = m.Data<ScreenPoint>()) {
              r.hasPoint = true;
              r.x = at->x;
              r.y = at->y;
          }
          // messages_ is declared before window_, so it exists before this handler can run and
          // outlives the window.
          messages_.push_back(std::move(r));
          return 0;
      }) {}

std::vector<win::MessageId> BoothWindowRecorder::ids() const {
    std::vector<win::MessageId> out;
    for (const Recorded& r : messages_) out.push_back(r.id);
    return out;
}

int BoothWindowRecorder::Count(win::MessageId id) const {
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [id](const Recorded& r) { return r.id == id; }));
}

}  // namespace crest::booth::testing
