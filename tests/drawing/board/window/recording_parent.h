#pragma once
// The board's parent in the window tests: a plain window of platform/win
// that records every message it gets, the text of each UM_INPUT_DONE,
// every text payload and every answer's record.

#include <string>
#include <vector>

#include "drawing/board/board_payloads.h"
#include "platform/win/message_window.h"

namespace crest::ink::testing {

class RecordingParent {
  public:
    struct Got {
        win::MessageId id;
        win::Wparam wparam;
        win::Lparam lparam;
    };

    RecordingParent()
        : window_(win::WindowSpec::Of("BoardParent", "BoardParent"), [this](win::Message& m) {
              received.push_back({m.id, m.wparam, m.lparam});
              if (const auto* done = m.Data<InputDone>()) inputs.push_back(*done);
              if (const auto* text = m.Data<std::string>()) texts.push_back(*text);
              if (const auto* answer = m.Data<AnswerReport>())
                  if (answer->record != nullptr) answers.push_back(*answer->record);
              return win::DefWindowProc(m);
          }) {
        received.clear();
    }
    win::Hwnd hwnd() const { return window_.hwnd(); }
    std::vector<win::MessageId> Ids() const {
        std::vector<win::MessageId> ids;
        for (const Got& g : received) ids.push_back(g.id);
        return ids;
    }

    std::vector<Got> received;
    std::vector<InputDone> inputs;
    // The text payloads (UM_IMAGE_PASTED's path).
    std::vector<std::string> texts;
    // The records of UM_LOAD_COMPELETE as they came.
    std::vector<TIMU> answers;

  private:
    win::MessageWindow window_;
};

}  // namespace crest::ink::testing
