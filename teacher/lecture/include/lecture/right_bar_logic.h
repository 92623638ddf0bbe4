#pragma once
// The right tool bar's logic (CClassRightMiddleWnd apart from its window)
// and its more-functions pop-up's (CClassMoreFuncWnd): the side's images,
// the refresh (2068) with the "more" button's blink while students'
// questions are unread, the blackboard, the pop-up opened beside the bar,
// collapsing to a tab and expanding again, and the pop-up's badge, its
// press outside and its entries; the tablet QR code, the class question
// and the video booth.
//
// W and H are the program's screen size. UI thread only.

#include <optional>
#include <string>

#include "lecture/lecture_geometry.h"

namespace lectern {

class LectureContext;

// "true" while the right tool bar is collapsed to its tab (the video bar
// reads it).
extern bool g_bToolBarCollapsed;

// The "more" button's pictures: frame 0 plain, 1 "+15", 2 "-15"; `open` the
// pop-up is open.
struct MoreImages {
    std::string normal;
    std::string hot;
};
MoreImages MoreButtonImages(int frame, bool open);
// The blink's frame at tick k (1 .. 50): for k below 17, k mod 3 = 0 is
// "+15", 2 "-15", 1 plain; from 17 on plain.
int BlinkFrame(int k);
// Where the pop-up opens beside the bar (side "1": right of it, else left).
Rect MoreFunctionsRect(const std::string& side, const Rect& bar);
// The collapsed tab's place.
Rect CollapsedBarRect(const std::string& side, int W, int H);
// Where the tablet's QR pop-up opens beside the bar (side "1": right of it,
// else left).
Rect TabletQRCodeRect(const std::string& side, const Rect& bar);

inline constexpr const char* kTabletButtonOpenImage =
    "file='Class/Right2/平板教学-经过.png' source='0,0,48,48' dest='4,0,52,48' ";
inline constexpr const char* kQuestionButtonOpenImage =
    "file='Class/Right2/随堂提问-经过.png' source='0,0,48,48' dest='4,0,52,48' ";

// The controls of the right tool bar's skin that its logic changes.
enum class RightBarControl {
    PickUpBtn,
    ExpandBtn,
    MoreBtn,
    MoreMessageLab,  // the badge of unread messages
    TabletBtn,
    QuestionBtn,
};

class RightBarView {
  public:
    virtual ~RightBarView() = default;
    virtual crest::win::Hwnd Window() const = 0;
    virtual Rect WindowRect() const = 0;
    virtual void SelectPage(int page) = 0;
    virtual void SetImages(RightBarControl control, const std::string& normal,
                           const std::string& hot) = 0;
    virtual void SetNormalImage(RightBarControl control, const std::string& normal) = 0;
    virtual void EnableControl(RightBarControl control, bool enable) = 0;
    virtual void ShowControl(RightBarControl control, bool show) = 0;
    virtual void Place(const Rect& rect) = 0;
    virtual void StartBlinkTimer() = 0;
    virtual void StopBlinkTimer() = 0;
    // Opens the pop-up at `rect` with the mouse capture; false when it
    // could not be made.
    virtual bool OpenMoreFunctions(const Rect& rect) = 0;
    // Opens the tablet's QR pop-up at `rect`, topmost, with the mouse
    // capture; false when it could not be made.
    virtual bool OpenTabletQRCode(const Rect& rect) = 0;
};

class RightBarLogic {
  public:
    RightBarLogic(LectureContext& lecture, RightBarView& view);

    void Start();
    void OnRefresh();
    void OnBlinkTimer();
    // After every click notification.
    void AfterClick() { click_touched_ = false; }
    void OnTouch() { popup_touched_ = click_touched_ = true; }
    void OpenBlackboard();
    // Opens the QR pop-up, or closes it when it is open.
    void OpenTabletQRCode();
    // The subject tools' class question, its parent the video control bar
    // while a video is shown, else the bar.
    void OpenQuestionWnd();
    // The video booth program for the lecture window (right_bar_booth.cpp).
    void OpenBooth();
    void ToggleMoreFunctions();
    void CollapseToolBar();
    void ExpandToolBar();

    bool IsMoreOpen() const { return more_open_; }
    void SetMoreOpen(bool open) { more_open_ = open; }
    // Read and cleared by the pop-ups' press outside.
    bool TakePopupTouched();
    bool PopupTouched() const { return popup_touched_; }
    int BlinkTicks() const { return blink_ticks_; }

  private:
    std::string Side() const;

    LectureContext& lecture_;
    RightBarView& view_;
    bool more_open_ = false;
    bool popup_touched_ = false;
    bool click_touched_ = false;
    int blink_ticks_ = 0;
};

// The pop-up's entries and its press outside.
class MoreFuncLogic {
  public:
    MoreFuncLogic(LectureContext& lecture, RightBarLogic* bar) : lecture_(lecture), bar_(bar) {}

    // The badge is shown exactly while a question is unread.
    bool BadgeShown() const;
    // A press outside the pop-up (which then closes) with the pointer at
    // `cursor`: after touch the pointer is to go to the screen's edge, so
    // that no hover stays; where, or nothing.
    std::optional<Point> OnPressOutside(Point cursor);
    // The class module's question list over `dimmer`, all questions seen.
    void OpenStudentQuestions(crest::win::Hwnd dimmer);
    // The class module's material sharing over the bar.
    void OpenDataShare();
    // The device-management program: true when it opened (the console's
    // device-control timer runs and the lecture goes to the desktop).
    bool OpenRoomControl();
    // The class module's roll call over the pen layer, a playing video paused first.
    void OpenRollCall();
    // False when the panel is refused (not logged in, timetabled lesson).
    bool OpenRecordPanel();
    LectureContext& Lecture() { return lecture_; }

  private:
    LectureContext& lecture_;
    RightBarLogic* bar_;
};

}  // namespace lectern
