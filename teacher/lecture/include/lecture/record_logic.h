#pragma once
// The class recording panel's logic (CRecordWnd apart from its window): it
// connects to the classroom's recording server, sends the start and stop
// texts (the bytes of shell/recording_flag.h), runs the clock, waits for the
// server's one reply after the stop (taking 15 s of silence as saved), keeps
// the registry's "Recording" flag, and animates the panel between its full
// form (570 x 245, centred) and its badge (72 x 60 beside the pen tool bar).
// The reply comes to the window titled "RecordWnd" as message 2067 (see
// shell/my_socket.h), which hands it to OnRecordReply.
//
// W and H are the program's screen size. UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "lecture/lecture_geometry.h"
#include "shell/my_socket.h"
#include "shell/shell_settings.h"

namespace lectern {

class LectureContext;

// The texts the server gets.
std::string RecordStartText(const std::string& mac, const std::vector<std::string>& fields);
// "HH:MM:SS" of a number of seconds.
std::string RecordClockText(int seconds);

// One step of the form animation: the background's picture, the size and
// the place. `to_full` from the badge to the box; step i of 1 to 10; P the
// pen tool bar's rectangle, S the start point (box to badge) or the target
// point (badge to box).
struct RecordAnimationStep {
    std::string bkimage;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};
RecordAnimationStep RecordAnimateStep(bool to_full, int i, const Rect& pen_bar, Point start);

// The controls of the panel's skin that the logic changes.
enum class RecordControl {
    RecordVLayout,  // the background
    ImageLab,
    ImageLab2,
    TitleLab,
    MinBtn,
    CloseBtn,
    TimeLab,  // the box's clock
    StartBtn,
    StopBtn,
    TimeBtn,  // the badge's clock
    MaxBtn,
};

// What the logic asks of its window.
class RecordView {
  public:
    virtual ~RecordView() = default;
    virtual crest::win::Hwnd Window() const = 0;
    virtual void SelectPage(int page) = 0;
    virtual void ShowControl(RecordControl control, bool show) = 0;
    virtual void EnableControl(RecordControl control, bool enable) = 0;
    virtual void SetControlText(RecordControl control, const std::string& text) = 0;
    virtual void SetControlAttribute(RecordControl control, const std::string& attribute,
                                     const std::string& value) = 0;
    virtual void Place(const Rect& rect) = 0;
    virtual Rect WindowRect() const = 0;
    virtual void Hide() = 0;
    // The caption: the top 50 pixels of the box, none for the badge.
    virtual void SetCaption(bool draggable) = 0;
    virtual void StartTimer(crest::win::TimerId id, int ms) = 0;
    virtual void StopTimer(crest::win::TimerId id) = 0;
    // Closes the panel (its window goes).
    virtual void ClosePanel() = 0;
};

class RecordLogic {
  public:
    static constexpr crest::win::TimerId kClockTimer = 1;
    static constexpr crest::win::TimerId kSaveTimer = 2;
    static constexpr crest::win::TimerId kFormTimer = 3;
    static constexpr int kSaveTicks = 15;

    RecordLogic(LectureContext& lecture, RecordView& view, ShellSettings settings);
    ~RecordLogic();

    // After the skin is built.
    void Start();
    void StartRecording();
    // 1 the stop button, 2 the remote command (no result prompts).
    void StopRecording(int mode);
    void OnRecordReply(const std::string& text);
    void OnTimer(crest::win::TimerId id);
    void ToggleForm();
    // The close button.
    void OnClose();

    bool IsRecording() const { return recording_; }
    bool IsSmallForm() const { return small_; }
    int Seconds() const { return seconds_; }
    // The connection to the server is open (and the server has not ended it).
    bool IsConnected() const { return socket_ && socket_->connected(); }

  private:
    bool ConnectRecordServer();
    bool SendCommand(const std::string& text, const char* what);
    void CloseSocket();
    // The panel, its dimmer and the console's pointer to it go.
    void ClosePanel();
    void Prompt(crest::win::Hwnd over, const std::string& text, int icon);
    void FinishToggle();
    Rect PenBar() const;
    std::vector<std::string> ServerAddresses() const;
    void ReportVideoEvent(int phase);

    LectureContext& lecture_;
    RecordView& view_;
    ShellSettings settings_;
    std::unique_ptr<MySocket> socket_;
    int seconds_ = 0;
    int save_ticks_ = 0;
    int anim_step_ = 0;
    bool recording_ = false;
    bool saved_ = false;
    int stop_mode_ = 0;
    bool small_ = false;
    bool to_full_ = false;
    Rect pen_bar_;
    Point anim_start_;
};

}  // namespace lectern
