#pragma once
// The console's screen-cast, tablet and premium-recording area.
//
// Screen cast: WM_SCREEN_CAST_MSG code 1 makes the full-screen cast window
// and its close button (hidden) and starts the receiver on the cast window;
// code 2 shows both over everything (the lecture screen comes back under
// them, or its tool strips go down); code 3 hides them. The receiver accepts
// the current tablet only: started before any tablet is paired it accepts no
// sender, and a code 1 after a pairing starts it again, on the same windows,
// for the new tablet.
//
// Tablets: the area gives the hub its tablet handlers, with what they need of
// the console; the pairing steps that touch windows reach the console's
// thread through a message window of the area's own. "TabletPCBtn" runs the
// tablet window modally.
//
// Premium recording: the hub's recorder, with the classroom record's list
// and the console's timers.
//
// Everything runs on the UI thread.

#include <chrono>
#include <memory>
#include <string>

#include "comm/screen_cast_binding.h"
#include "console/console_areas.h"
#include "platform/win/message_window.h"

namespace lectern {

class ConsoleOwner;
class MainWndLogic;

struct CastOptions {
    crest::comm::ScreenCastSettings receiver = crest::comm::StoredScreenCastSettings();
    // How long the console waits for the cast window to appear after making it.
    std::chrono::milliseconds window_wait_step{5};
    int window_wait_steps = 100;
};

class ConsoleCast final : public CastArea {
  public:
    explicit ConsoleCast(MainWndLogic& console, CastOptions options = {});
    ~ConsoleCast() override;

    void OnScreenCastCommand(int code) override;
    void SwitchPremiumRecording(int type) override;
    void OpenTabletWnd() override;
    std::unique_ptr<crest::comm::TabletHandlers> MakeTabletHandlers(
        crest::comm::CCommunicate& hub) override;
    void CloseScreenCast() override;

    // The receiver binding (m_hMirrorcast, m_pMirrorcast).
    crest::comm::ScreenCastBinding& Receiver() { return *receiver_; }

    // Messages of the area's own window: the tablet handlers' pairing steps.
    static constexpr crest::win::MessageId kClosePairingWindowsMsg = crest::win::kWmUser + 1;
    static constexpr crest::win::MessageId kResetTabletButtonMsg = crest::win::kWmUser + 2;
    static constexpr crest::win::MessageId kRenewPairingKeyStep = crest::win::kWmUser + 3;

  private:
    void PrepareScreenCast();
    void ShowScreenCast(crest::win::Hwnd cast, crest::win::Hwnd ctrl);
    void HideScreenCast(crest::win::Hwnd cast, crest::win::Hwnd ctrl);
    // Starts the receiver on `cast` for the current tablet.
    void StartReceiver(crest::win::Hwnd cast);
    std::string ReceiverFilter() const;
    crest::win::Lresult OnStep(crest::win::Message& m);
    // A new pairing key, shown by the open pairing window.
    void RenewPairingKey();
    void SetScreenCastShown(bool shown);

    MainWndLogic& console_;
    CastOptions options_;
    std::shared_ptr<crest::comm::ScreenCastBinding> receiver_;
    std::unique_ptr<crest::win::MessageWindow> steps_;
    // The cast windows this area made (0: none).
    crest::win::Hwnd cast_ = 0;
    crest::win::Hwnd ctrl_ = 0;
};

// Type 1 starts (or repeats the start of) the premium recording of the
// classroom record's recorder, type 2 stops it (through the console's hub and
// its timers); m_nPremiumState follows. For the console and the lecture screen.
void SwitchConsolePremiumRecording(ConsoleOwner& console, int type);

}  // namespace lectern
