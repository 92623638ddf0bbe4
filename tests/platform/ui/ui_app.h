#pragma once
// One QApplication for the test program, and the sample window.

#include <cstdlib>
#include <string>
#include "harness/ui_test.h"

#include "platform/ui/skinned_window.h"

namespace crest::ui::test {

inline void EnsureApp() { crest::harness::UiApplication(); }

// The program folder's skin folder, where the build copies skin/.
inline std::string SkinFolder() {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    return std::string(dir ? dir : ".") + "/skin";
}

// A skinned window of any skin file that records its notifications.
class RecordingWindow : public SkinnedWindow {
  public:
    explicit RecordingWindow(std::string skin = "sample/sample.xml", std::string cls = "SampleWnd")
        : skin_(std::move(skin)), class_(std::move(cls)) {}
    std::string GetWindowClassName() const override { return class_; }
    std::string GetSkinFile() override { return skin_; }
    void Notify(NotifyMsg& msg) override {
        if (!recordFocus && (msg.type == "setfocus" || msg.type == "killfocus")) return;
        log.push_back(msg.type + ":" + msg.senderName + ":" + msg.senderType);
        last = msg;
        if (onNotify) onNotify(msg);
    }
    std::vector<std::string> log;
    NotifyMsg last;
    std::function<void(NotifyMsg&)> onNotify;
    bool recordFocus = false;

  private:
    std::string skin_, class_;
};

// An empty see-through canvas over the screen (the pen canvas), or a window
// of another skin, that counts the presses it gets.
class Canvas : public RecordingWindow {
  public:
    explicit Canvas(std::string skin = "deskpanel/pen.xml", std::string cls = "PenWnd")
        : RecordingWindow(std::move(skin), std::move(cls)) {}
    bool OnLButtonDown(QPoint) override {
        ++presses;
        return false;
    }
    int presses = 0;
};

}  // namespace crest::ui::test
