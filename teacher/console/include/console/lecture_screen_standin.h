#pragma once
// The lecture screen until its own library is in, and the double for tests:
// an empty modal window titled "课堂讲解" that records every call the console
// makes on it (and on its parts) in a log that outlives it. The lecture ends
// when ExitClass is called or the window is closed (a WM_CLOSE to it, also
// from another thread).

#include <memory>
#include <string>

#include "console/call_log.h"
#include "console/lecture_screen.h"
#include "platform/win/message_window.h"

namespace lectern {

// The calls of every stand-in lecture screen and recording panel that a
// factory made go to one CallLog that outlives them: "Run",
// "ReturnToClass(path)", "ExitClass(1)", the messages the window got as
// "message 2035", and so on.
using LectureCallLog = CallLog;

// What the stand-in viewers answer.
struct StandInViewers {
    bool presentation = false;
    bool video = false;
    bool video_playing = false;
    bool video_flag = false;
    bool minimised = false;  // IsMinimised: the lecture is minimised to the desktop
};

class StandInLectureScreen : public LectureScreen {
  public:
    StandInLectureScreen(std::shared_ptr<LectureCallLog> log, StandInViewers viewers);
    ~StandInLectureScreen() override;

    void Run() override;
    crest::win::Hwnd Window() const override { return window_; }
    bool IsMinimised() const override { return viewers_.minimised; }
    void ReturnToClass(const std::string& path) override;
    void RaiseToolStrips() override;
    void LowerToolStrips() override;
    void ExitClass(bool confirm) override;
    void ActivatePresentation() override;
    void UpdateResourceCount() override;
    void OpenBlackboard() override;
    void OpenBooth() override;
    void OpenTabletQRCode() override;
    void ResetTabletButton() override;
    void ResetQuestionButton() override;
    void OpenContentFile(const std::string& path, const std::string& name) override;
    void PauseVideo() override;
    bool HasPresentation() const override { return viewers_.presentation; }
    void PreviousSlide() override;
    void NextSlide() override;
    bool HasVideo() const override { return viewers_.video; }
    bool IsVideoPlaying() const override { return viewers_.video_playing; }
    bool VideoPlayingFlag() const override { return viewers_.video_flag; }
    void PlayOrPause() override;
    crest::win::Hwnd ContentViewerWindow() const override { return 0; }

  protected:
    // Makes the window Run shows modally: by default a plain window whose
    // private messages are recorded as "message <number>". 0 on failure.
    virtual crest::win::Hwnd MakeWindow();
    // Lets the window go once the lecture has ended.
    virtual void EndWindow();
    const std::shared_ptr<LectureCallLog>& log() const { return log_; }

  private:
    std::shared_ptr<LectureCallLog> log_;
    StandInViewers viewers_;
    std::unique_ptr<crest::win::MessageWindow> plain_;
    crest::win::Hwnd window_ = 0;
};

class StandInRecordPanel : public RecordPanel {
  public:
    explicit StandInRecordPanel(std::shared_ptr<LectureCallLog> log) : log_(std::move(log)) {}
    crest::win::Hwnd Window() const override { return 0; }
    bool IsRecording() const override { return recording_; }
    bool IsCompact() const override { return compact_; }
    void SetCompact(bool compact) override;
    void StartRecording() override;
    void StopRecording(int reason) override;

  private:
    std::shared_ptr<LectureCallLog> log_;
    bool recording_ = false;
    bool compact_ = false;
};

class StandInLectureFactory : public LectureScreenFactory {
  public:
    explicit StandInLectureFactory(StandInViewers viewers = {})
        : log_(std::make_shared<LectureCallLog>()), viewers_(viewers) {}

    std::unique_ptr<LectureScreen> CreateLectureScreen(ConsoleOwner& console) override;
    std::unique_ptr<RecordPanel> CreateRecordPanel(ConsoleOwner& console, LectureScreen& lecture,
                                                   crest::win::Hwnd parent,
                                                   const crest::win::Rect& rect) override;

    const std::shared_ptr<LectureCallLog>& log() const { return log_; }
    StandInViewers& viewers() { return viewers_; }

  private:
    std::shared_ptr<LectureCallLog> log_;
    StandInViewers viewers_;
};

}  // namespace lectern
