#pragma once
// A window of the window layer, as the teacher program's screen-cast window
// is one: skinned, black, 640 x 400, recording every message 2075 it gets.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/skinned_window.h"

namespace crest::cast::testing {

inline constexpr int kHostWidth = 640;
inline constexpr int kHostHeight = 400;

class CastHostWindow : public crest::ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "ScreenCastWnd"; }
    std::string GetSkinFile() override { return "CastHostWnd.xml"; }
    std::string GetSkinFolder() override {
        const char* source = std::getenv("CRESTHALL_SOURCE_DIR");
        return std::string(source ? source : ".") + "/tests/screencast/host/skin";
    }
    win::Lresult HandleCustomMessage(win::Message& m, bool& handled) override {
        if (m.id != 2075) return SkinnedWindow::HandleCustomMessage(m, handled);
        const auto* text = m.Data<std::string>();
        texts.push_back(text ? *text : "<no text>");
        handled = true;
        return 0;
    }

    // The texts of the 2075 messages received, in order.
    std::vector<std::string> texts;
};

// Makes the one QApplication of the test program (on the platform that
// QT_QPA_PLATFORM names).
void EnsureApplication();

// Runs Qt events and window messages until `done` holds; false on time-out.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Runs them for `duration`.
void PumpFor(std::chrono::milliseconds duration);

}  // namespace crest::cast::testing
