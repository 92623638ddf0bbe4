/*
 * Hosts a slide show in a full screen child window and offers a popup list of its slides.
 * EngineSlideShow fits the office presentation engine to the SlideShow interface and turns the
 * engine's callbacks into event codes for a single sink. CPPTWnd owns that show and a logic object
 * which steers it, and supplies the logic with a timer and with window placement. Hide ends the
 * show on screen, while Close also closes the presentation and destroys the window.
 */
#include "lecture/ppt_wnd.h"

#include <glog/logging.h>

#include "platform/office/office_run.h"
#include "platform/office/presentation_engine.h"
#include "platform/ui/window_owner.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace office = crest::office;

namespace {

constexpr win::TimerId kEmbedTimer = 1;

class EngineSlideShow : public SlideShow {
  public:
    bool Available() override { return office::PresentationEngine::Available(); }
    void EndStrayConversions() override { office::EndRunningConversions(); }
    // Joins five engine callbacks into one sink that receives a code. The slide number and the
    // path are dropped on the way, so a receiver that needs the slide has to ask CurrentSlide.
    // Each lambda holds its own copy of the sink.
    void SetEventSink(std::function<void(int)> sink) override {
        // An empty sink means no more events. Wrapped in the lambdas below it would throw
        // std::bad_function_call at the first event, so the engine's callbacks are cleared
        // instead.
        if (!sink) {
            engine_.SetEvents({});
            return;
        }
        office::PresentationEvents events;
        events.onOpen = [sink](const std::string&) { sink(kPresentationOpen); };
        events.onShowBegin = [sink] { sink(kSlideShowBegin); };
        events.onNextSlide = [sink](int) { sink(kSlideShowNextSlide); };
        events.onShowEnd = [sink] { sink(kSlideShowEnd); };
        events.onClose = [sink] { sink(kPresentationClose); };
        engine_.SetEvents(std::move(events));
    }
    bool Open(const std::string& path) override { return engine_.Open(path); }
    // A damaged package is converted from its repaired copy.
    bool OpenAndRepair(const std::string& path) override { return engine_.OpenAndRepair(path); }
    int SlideCount() const override { return engine_.SlideCount(); }
    bool Run(win::Hwnd parent, const win::Rect& rect) override {
        return engine_.RunShow({.parent = parent, .rect = rect});
    }
    win::Hwnd ShowWindow() const override { return engine_.ShowWindow(); }
    std::optional<int> CurrentSlide() const override {
        const int slide = engine_.CurrentSlide();
        // Slides count from 1, so 0 or a negative number from the engine becomes an empty result
        // and 1 is passed on as it is.
        if (slide <= 0) return std::nullopt;
        return slide;
    }
    bool Next() override { return engine_.Next(); }
    bool Previous() override { return engine_.Previous(); }
    bool GoTo(int slide) override { return engine_.GoTo(slide); }
    bool Exit() override { return engine_.ExitShow(); }
    bool Activate() override { return engine_.Activate(); }
    bool Quit() override { return engine_.Quit(); }
    std::string LastError() const override { return engine_.LastError(); }
    QImage ShownPicture() const override { return engine_.ShownPicture(); }

  private:
    office::PresentationEngine engine_;
};

}  // namespace

std::unique_ptr<SlideShow> MakeEngineSlideShow() { return std::make_unique<EngineSlideShow>(); }

const ui::BindingTable& CPPTWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CPPTWnd>("PPTWnd", {"PPTWnd.xml"}).Folder("lectern");
    return table;
}
CREST_UI_REGISTER_WINDOW(CPPTWnd);

// logic_ refers to the object show_ holds, so show must not be null and show_ has to be declared
// before logic_. Members are built in that order and destroyed in reverse, which keeps the show
// alive as long as the logic.
CPPTWnd::CPPTWnd(LectureContext& lecture, std::unique_ptr<SlideShow> show)
    : show_(std::move(show)), logic_(lecture, *show_, *this) {}

CPPTWnd::~CPPTWnd() = default;

bool CPPTWnd::CreateIn(win::Hwnd parent) {
    ui::WindowOptions options;
    options.child = true;
    options.rect = {0, 0, g_nScreenWidth, g_nScreenHeight};
    return Create(parent, "PPTWnd", options) != 0;
}

void CPPTWnd::Hide() {
    // The window goes out of sight first, so the teacher does not watch the show being taken down.
    ShowWindow(false);
    logic_.ExitShow();
}

void CPPTWnd::Close() {
    // The presentation is closed while the window still exists, as the logic may call back for
    // things that need its handle, such as StopTimer.
    logic_.ClosePresentation();
    Destroy();
}

void CPPTWnd::OnDestroy() {
    win::KillTimer(GetHWND(), kEmbedTimer);
    // The list reaches its viewer through viewer_, so it must not outlive this window.
    if (const win::Hwnd list = win::FindProcessWindowByTitle("PPTListWnd"))
        if (win::GetOwner(list) != 0) win::DestroyWindow(list);
}

void CPPTWnd::OnTimer(win::TimerId id) {
    if (id == kEmbedTimer) logic_.OnTimer();
}

void CPPTWnd::ShowFullScreen() {
    win::MoveWindow(GetHWND(), {0, 0, g_nScreenWidth, g_nScreenHeight});
    ShowWindow(true);
}

void CPPTWnd::PlaceShowWindow(win::Hwnd show) {
    win::MoveWindow(show, {0, 0, g_nScreenWidth, g_nScreenHeight});
    win::ShowWindow(show, true);
}

void CPPTWnd::StartTimer() {
    win::SetTimer(GetHWND(), kEmbedTimer, std::chrono::milliseconds(100));
}

void CPPTWnd::StopTimer() { win::KillTimer(GetHWND(), kEmbedTimer); }

// Creates and fills the slide list and returns its handle with the height it needs; placing and
// showing it is left to the caller. If the window cannot be created, the result is empty and the
// unique_ptr deletes the object. Otherwise Adopt takes over the ownership, and the plain pointer
// is used for filling.
SlideListWindow CPPTWnd::MakeSlideList(win::Hwnd parent) {
    auto window = std::make_unique<ui::Owned<CPPTListWnd>>(*this);
    CPPTListWnd* list = window.get();
    ui::WindowOptions options;
    options.tool = true;
    const win::Hwnd hwnd = list->Create(parent, "PPTListWnd", options);
    if (hwnd == 0) return {};
    ui::detail::Adopt(std::move(window));
    return {hwnd, list->FillSlideList()};
}

const ui::BindingTable& CPPTListWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CPPTListWnd>("PPTListWnd", {"PPTListWnd.xml"})
            .Folder("lectern")
            .Bind(&CPPTListWnd::lay_, "PPTLay")
            .OnClick("", &CPPTListWnd::OnClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CPPTListWnd);

// Rebuilds one row per slide and marks the current one by text colour and background. The window
// has to exist already, since lay_ is bound to a control of its skin. Returns the height for the
// window, worked out apart from the height of the layout.
int CPPTListWnd::FillSlideList() {
    const int count = viewer_.Logic().SlideCount();
    lay_->RemoveAll();
    for (const SlideListButton& b : SlideListButtons(count, viewer_.Logic().CurrentSlide())) {
        auto cell = std::make_unique<ui::VerticalLayout>();
        cell->SetFixedWidth(130);
        cell->SetFixedHeight(45);
        auto button = std::make_unique<ui::Button>();
        button->SetName(b.name);
        button->SetText(b.text);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"float", "true"},
                 {"pos", "0,0,0,0"},
                 {"width", "130"},
                 {"height", "45"},
                 {"font", "0"},
                 {"align", "center"},
                 {"hotimage", "Class/Switch/资料-经过.png"},
                 {"pushedimage", "Class/Switch/资料-经过.png"}})
            button->SetAttribute(name, value);
        button->SetAttribute("textcolor", b.current ? "#FF009eef" : "#FF454646");
        button->SetAttribute(
            "normalimage", b.current ? "Class/Switch/资料-选中.png" : "Class/Switch/资料-初始.png");
        cell->Add(std::move(button));
        lay_->Add(std::move(cell));
    }
    // The layout takes the full height of its rows, 45 pixels each: 12 slides need 540.
    lay_->SetFixedHeight(count * 45);
    return SlideListHeight(count);
}

// Goes to the slide whose number follows the single underscore in the button's name. With a name
// of the form x_12, cut is 1 and atoi reads 12 from index 2; text that is not a number gives 0,
// which is passed on as well. The part before the underscore is not looked at. Names with no
// underscore or more than one are ignored, and the list stays open.
void CPPTListWnd::OnClick(ui::NotifyMsg& msg) {
    const auto cut = msg.senderName.find('_');
    if (cut == std::string::npos || msg.senderName.find('_', cut + 1) != std::string::npos) return;
    const int slide = std::atoi(msg.senderName.c_str() + cut + 1);
    // Hidden before the jump, so the list does not cover the show while GotoSlide runs.
    ShowWindow(false);
    viewer_.Logic().GotoSlide(slide);
    Close();
}

// A press inside returns false and so goes on to the slide buttons. One outside, seen here through
// the mouse capture, has the logic activate its window and then closes the list.
bool CPPTListWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    if (QRect(0, 0, r.width, r.height).contains(pt)) return false;
    viewer_.Logic().ActivateWindow();
    Close();
    return true;
}

}  // namespace lectern
