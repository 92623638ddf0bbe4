#pragma once
// The logic of the two strips at the bottom corners of the lecture screen.
// The lower-left strip leaves the lecture or goes to the desktop. The
// lower-right strip shows the material count, opens the resource switcher,
// adds materials through the class module's picker and, for a
// presentation, carries the page label, the slide list and the slide
// buttons. The strips' windows (CClassLowerLeftWnd, CClassLowerRightWnd)
// forward their clicks, timers and touch input here.
//
// UI thread only.

#include <string>
#include <vector>

#include "comm/file_item.h"
#include "lecture/class_wnd_view.h"
#include "lecture/lecture_context.h"
#include "platform/win/types.h"

namespace lectern {

// Texts of the lower-right strip's controls.
inline constexpr const char* kPageLabelPattern =
    "<f 2><c #0074be>%d</c></f><f 1><c #454646>/</c></f><f 1><c #454646>%d</c></f>";
inline constexpr const char* kPageListOpenImage =
    "file='Class/Right/页码展开.png' source='0,0,8,6' dest='57,15,65,21' ";
inline constexpr const char* kPageListCloseImage =
    "file='Class/Right/页码收起.png' source='0,0,8,6' dest='57,15,65,21' ";

// Timers of the lower-right strip: the switcher and the slide list went.
inline constexpr crest::win::TimerId kSwitcherWatchTimer = 2;
inline constexpr crest::win::TimerId kSlideListWatchTimer = 3;

// The page label of slide `current` of `total` in the short pattern.
std::string PageLabel(int current, int total);

class LowerLeftLogic {
  public:
    explicit LowerLeftLogic(LectureContext& lecture) : lecture_(lecture) {}
    // "MainWndBtn": leave the lecture (asking), unless a prompt stands.
    void OnMainWnd();
    // "DesktopBtn": to the desktop with the desktop pen.
    void OnDesktop();

  private:
    LectureContext& lecture_;
};

// The controls of the lower-right strip's skin that its logic changes.
enum class LowerRightControl {
    HLayout,  // the strip
    AddResBtn,
    ResNumBtn,  // the material count
    PageBtn,
    SwitchResBtn,
};

// What the lower-right strip's logic asks of its window.
class LowerRightView {
  public:
    virtual ~LowerRightView() = default;
    virtual crest::win::Hwnd Window() const = 0;
    virtual Rect WindowRect() const = 0;
    virtual void Place(const Rect& rect, bool topmost, bool show) = 0;
    virtual void SetControlText(LowerRightControl control, const std::string& text) = 0;
    virtual void SetControlVisible(LowerRightControl control, bool visible) = 0;
    virtual void SetControlAttribute(LowerRightControl control, const std::string& name,
                                     const std::string& value) = 0;
    // Makes the resource switcher owned by the strip, topmost at `rect`,
    // shows it and gives it the mouse capture; false when it could not be made.
    virtual bool OpenSwitcher(const Rect& rect) = 0;
    // Places the slide list `list` (made hidden by the content controller)
    // topmost at `rect`, shows it and gives it the mouse capture.
    virtual void ShowSlideList(crest::win::Hwnd list, const Rect& rect) = 0;
};

class LowerRightLogic : public LowerRightStrip {
  public:
    LowerRightLogic(LectureContext& lecture, LowerRightView& view);

    // After the skin is loaded: the page label 0/0, the material count, no touch.
    void Start();

    // LowerRightStrip
    void UpdateLayout(const std::string& path, bool show) override;
    void SetResourceCount(int count) override;
    void SetPageLabel(const std::string& text) override;

    // "SwitchResBtn" and "ResNumBtn".
    void ToggleResourceSwitcher();
    // "AddResBtn".
    void AddResources();
    // "PageBtn".
    void ToggleSlideList();
    // "LastBtn", "NextBtn".
    void OnPreviousSlide();
    void OnNextSlide();
    void OnTimer(crest::win::TimerId id);
    // Touch input reached the strip; the switcher reads and clears the flag.
    void OnTouch() { touched_ = true; }
    bool Touched() const { return touched_; }
    void ClearTouched() { touched_ = false; }

  private:
    void SetButtonImages(LowerRightControl control, const std::string& image);

    LectureContext& lecture_;
    LowerRightView& view_;
    bool touched_ = false;
    // The materials the picker hands back; a member, as the picker may
    // append after the call that opened it.
    std::vector<crest::FileItem> picked_;
};

}  // namespace lectern
