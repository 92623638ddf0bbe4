#pragma once
// The client window offscreen on a 1920 x 1080 screen, its cameras fake
// (lavfi sources) and their pictures going to a recording sink; its files
// (param.ini, the photo folder, devices.txt) in a folder of the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dorided/client_wnd.h"
#include "fake_camera_env.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/win/clock.h"
#include "recording_sink.h"

namespace crest::booth::testing {

class ClientTest : public harness::UiTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the client window over the screen; its first layout opens a
    // camera (answer a failure prompt with ExpectPrompt first).
    ClientWnd& Open(BoothCommandLine command_line = {});
    // Answers the next prompt with its button and keeps its message.
    void ExpectPrompt();
    // Posts to the client window and runs what follows from it, a switch
    // included.
    void Post(win::MessageId id, win::Lparam lparam = 0,
              std::unique_ptr<win::Payload> payload = nullptr);
    // Takes a photo through the tool bar's message; false when none came.
    bool TakePhoto();
    // The files in the photo folder.
    std::vector<std::string> PhotoFiles() const;
    static win::Rect RectOf(win::Hwnd hwnd);
    static std::string ReadFile(const std::string& path);
    void WriteParams(const std::string& device, const std::string& ratio);

    harness::TempDir tmp_;
    ClientSettings settings_;
    RecordingSinks sinks_;  // before the windows, whose pipelines hold its sinks
    std::unique_ptr<ui::Owned<ClientWnd>> client_;
    std::vector<std::string> prompts_;
};

}  // namespace crest::booth::testing
