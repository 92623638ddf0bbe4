/*
 * Drives a client window against fake cameras and recording sinks, with its files kept in a
 * temporary folder. SetUp fills settings_ and Open hands them to the window, so a test that
 * changes settings_, param.ini or devices.txt does so before Open. Post carries a message through
 * to the end of a switch, and TakePhoto builds on it. TearDown closes the window before it
 * withdraws what the window runs on.
 */
#include "client_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/dialogs/generic_prompt_wnd.h"
#include "dorided/booth_messages.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::booth::testing {

void ClientTest::SetUp() {
    UiTest::SetUp();
    VideoWnd::SetFrameSinkFactory(sinks_.Factory());
    settings_.paramFile = tmp_.path() + "/param.ini";
    settings_.photoFolder = tmp_.path() + "/Temp";
    settings_.devicesFile = tmp_.path() + "/devices.txt";
    settings_.sketchpadFile = tmp_.path() + "/Develop/libquillpad.so";  // none
}

void ClientTest::TearDown() {
    client_.reset();
    harness::drive::ProcessEvents();
    win::SetClock(nullptr);
    VideoWnd::SetFrameSinkFactory({});
    media::RemoveFakeCameras();
    UiTest::TearDown();
}

ClientWnd& ClientTest::Open(BoothCommandLine command_line) {
    client_ = std::make_unique<ui::Owned<ClientWnd>>(std::move(command_line), settings_);
    EXPECT_NE(client_->Create(0, kClientTitle), 0u);
    win::MoveWindow(client_->GetHWND(), {0, 0, 1920, 1080});
    client_->ShowWindow(true);
    harness::drive::ProcessEvents();
    return *client_;
}

void ClientTest::ExpectPrompt() {
    // Set ahead of the step that raises the prompt; the handler presses the button itself, so that
    // step can end.
    harness::WhenShown<dialogs::CGenericPromptWnd>("GenericPromptWnd", [this](auto& w) {
        prompts_.push_back(w.FindControl("MessageText")->GetText());
        EXPECT_TRUE(harness::drive::Click(w, "comfirmBtn"));
    });
}

void ClientTest::Post(win::MessageId id, win::Lparam lparam,
                      std::unique_ptr<win::Payload> payload) {
    ASSERT_TRUE(win::PostMessage(client_->GetHWND(), id, 0, lparam, std::move(payload)));
    harness::drive::ProcessEvents();
    // The first round of events lets the message start a switch; the second delivers what was
    // queued while the switch was awaited.
    client_->WaitForSwitch();
    harness::drive::ProcessEvents();
}

bool ClientTest::TakePhoto() {
    const std::size_t before = client_->photos().size();
    Post(WM_BOOTH_TAKE_PHOTO);
    return client_->photos().size() == before + 1;
}

std::vector<std::string> ClientTest::PhotoFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    // With ec a missing folder yields an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(settings_.photoFolder, ec))
        files.push_back(entry.path().filename().string());
    return files;
}

win::Rect ClientTest::RectOf(win::Hwnd hwnd) {
    const auto info = win::GetWindowInfo(hwnd);
    return info ? info->rect : win::Rect{};
}

std::string ClientTest::ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ClientTest::WriteParams(const std::string& device, const std::string& ratio) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step.
    std::ofstream(settings_.paramFile)
        << "[ParamSet]\nCurrentDev=" << device << "\nCurrentRatio=" << ratio << "\n";
}

}  // namespace crest::booth::testing
