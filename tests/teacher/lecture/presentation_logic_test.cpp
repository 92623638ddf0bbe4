// The presentation viewer's logic against a fake engine: the page label's
// three patterns, the slide list's size, opening (the second attempt, no
// engine), embedding at the first slide event, stepping, coming back to the
// slide a deck was left at, decks of one name in two folders, and closing.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/presentation_logic.h"
#include "lecture_testing.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

using testing::CallsStartingWith;
using testing::FakeClassWndView;

TEST(PageLabel, ThreePatternsByTheNumbersSize) {
    // Only the first number after each f tag changes between the patterns, the colours stay. For 7
    // of 20 the tags are 2, 1, 1, for 7 of 120 they are 1, 1, 1, and for 120 of 120 they are 3, 1,
    // 3.
    EXPECT_EQ(PageLabelText(7, 20),
              "<f 2><c #0074be>7</c></f><f 1><c #454646>/</c></f><f 1><c #454646>20</c></f>");
    EXPECT_EQ(PageLabelText(7, 120),
              "<f 1><c #0074be>7</c></f><f 1><c #454646>/</c></f><f 1><c #454646>120</c></f>");
    EXPECT_EQ(PageLabelText(120, 120),
              "<f 3><c #0074be>120</c></f><f 1><c #454646>/</c></f><f 3><c #454646>120</c></f>");
}

TEST(SlideList, HeightAndTheCurrentSlidesButton) {
    EXPECT_EQ(SlideListHeight(3), 153);
    // The height does not grow in proportion: ten times the slides would give 1530, but the list
    // takes 648.
    EXPECT_EQ(SlideListHeight(30), 648);
    // The arguments are the slide count and the current slide. The vector counts from 0 and the
    // names from 1, so slide 2 is b[1].
    const std::vector<SlideListButton> b = SlideListButtons(3, 2);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].name, "PageBtn_2");
    EXPECT_EQ(b[1].text, "幻灯片2");
    EXPECT_TRUE(b[1].current);
    EXPECT_FALSE(b[0].current || b[2].current);
}

TEST(PresentationEvents, TheTwentyNames) {
    EXPECT_STREQ(CPPTEventsHandler::EventName(2001), "WindowSelectionChange");
    EXPECT_STREQ(CPPTEventsHandler::EventName(2013), "SlideShowNextSlide");
    EXPECT_STREQ(CPPTEventsHandler::EventName(2020), "AfterPresentationOpen");
    // The ids run from 2001 to 2020. The numbers just outside must give an empty string and not a
    // null pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(CPPTEventsHandler::EventName(2000), "");
    EXPECT_STREQ(CPPTEventsHandler::EventName(2021), "");
}

// An engine that records its calls and, as the real one, raises its slide
// event after the member that caused it returned: Flush delivers them.
class FakeSlideShow : public SlideShow {
  public:
    explicit FakeSlideShow(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    bool available = true;
    int fail_opens = 0;  // opens that fail before one succeeds
    int slides = 20;
    // Zero means that no show is running. Run sets 1, Exit and Quit set 0, and ShowWindow,
    // CurrentSlide and Activate all answer from this one number.
    int current = 0;
    crest::win::Hwnd show_window = 0x5157;

    bool Available() override { return available; }
    void EndStrayConversions() override { log_->Add("show.EndStrayConversions"); }
    void SetEventSink(std::function<void(int)> sink) override { sink_ = std::move(sink); }
    // Both ways of opening draw on the same fail_opens count: with 1 only the plain open fails and
    // the repair succeeds, with 2 both fail.
    bool Open(const std::string& path) override { return Opening("Open", path); }
    bool OpenAndRepair(const std::string& path) override { return Opening("OpenAndRepair", path); }
    int SlideCount() const override { return slides; }
    // The event is only queued here, so the logic learns of the first slide at the next Flush and
    // not inside its own call to Run.
    bool Run(crest::win::Hwnd, const crest::win::Rect&) override {
        log_->Add("show.Run");
        current = 1;
        Raise(kSlideShowNextSlide);
        return true;
    }
    crest::win::Hwnd ShowWindow() const override { return current > 0 ? show_window : 0; }
    std::optional<int> CurrentSlide() const override {
        if (current <= 0) return std::nullopt;
        return current;
    }
    // At slide 20 of 20 this asks for 21, which Move refuses without an event, so the show stays
    // on its last slide.
    bool Next() override { return Move(current + 1, "Next"); }
    // At slide 1 this moves to 1 again, which succeeds and raises an event. With no show running
    // Move refuses it, although the target is 1.
    bool Previous() override { return Move(std::max(1, current - 1), "Previous"); }
    bool GoTo(int slide) override { return Move(slide, "GoTo(" + std::to_string(slide) + ")"); }
    bool Exit() override {
        log_->Add("show.Exit");
        current = 0;
        return true;
    }
    bool Activate() override { return current > 0; }
    bool Quit() override {
        log_->Add("show.Quit");
        current = 0;
        return true;
    }
    std::string LastError() const override { return "fake"; }

  private:
    // The call is logged before its result is decided, so failed attempts appear in the log too
    // and tests can check their order.
    bool Opening(const char* how, const std::string& path) {
        log_->Add(std::string("show.") + how + "(" + path + ")");
        if (fail_opens > 0) {
            --fail_opens;
            return false;
        }
        return true;
    }
    bool Move(int to, const std::string& what) {
        log_->Add("show." + what);
        // A refused move has already been logged but changes nothing and raises no event. There is
        // no lower bound on the target; Previous applies its own.
        if (current <= 0 || to > slides) return false;
        current = to;
        Raise(kSlideShowNextSlide);
        return true;
    }
    void Raise(int event) { pending_.push_back(event); }
    std::shared_ptr<CallLog> log_;
    std::function<void(int)> sink_;
    std::vector<int> pending_;

  public:
    // Delivers the queued events in order. The logic may call the fake again from the sink and
    // queue more; the loop looks at the queue afresh each time, so those go out in the same Flush.
    void Flush() {
        while (!pending_.empty()) {
            const int event = pending_.front();
            // The event leaves the queue before the sink runs, so a nested Flush cannot deliver it
            // twice.
            pending_.erase(pending_.begin());
            if (sink_) sink_(event);
        }
    }
};

class RecordingPresentationView : public PresentationView {
  public:
    explicit RecordingPresentationView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Stands in for a real timer: the flag only says that a tick is due, and the test calls
    // OnTimer itself. That lets a test stop between the embedding and the tick.
    bool timer = false;
    crest::win::Hwnd Window() const override { return 0x77; }
    void ShowFullScreen() override { log_->Add("ppt.ShowFullScreen"); }
    void HideWindow() override { log_->Add("ppt.HideWindow"); }
    void PlaceShowWindow(crest::win::Hwnd) override { log_->Add("ppt.PlaceShowWindow"); }
    void StartTimer() override { timer = true; }
    void StopTimer() override { timer = false; }

  private:
    std::shared_ptr<CallLog> log_;
};

class PresentationLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console_.Console().platform.m_folders.PC = dir_.path();
        Start();
    }
    // Builds a fresh lecture and presentation logic. The old presentation logic is dropped first
    // because it was built on the lecture that is replaced next. Clearing the log last hides the
    // calls of the set-up from the tests.
    void Start() {
        logic_.reset();
        lecture_ = std::make_unique<ClassWndLogic>(console_, rec_.services, lecture_view_);
        lecture_->InitWindow();
        logic_ = std::make_unique<PresentationLogic>(*lecture_, show_, view_);
        log_->Clear();
    }
    // Opens the deck, delivers the engine's events and lets the embedding
    // timer run.
    bool OpenDeck(const std::string& path) {
        // The first Flush delivers the event raised by Run, which embeds the show and starts the
        // timer. The tick then makes the jump back, if one is due, and the second Flush delivers
        // that jump's event. The result is that of the open alone.
        const bool ok = logic_->OpenPresentation(path);
        show_.Flush();
        if (view_.timer) logic_->OnTimer();
        show_.Flush();
        return ok;
    }
    // Gives the latest label call as logged, or an empty string if there was none. The queue is
    // flushed first because the label follows the slide events.
    std::string Label() {
        show_.Flush();
        const auto calls = CallsStartingWith(*log_, {"strip.SetPageLabel"});
        return calls.empty() ? "" : calls.back();
    }
    void SetLesson(std::vector<crest::FileItem> items) {
        // The materials are guarded by this mutex, which stays locked until the new list is in
        // place.
        std::lock_guard lock(console_.Classroom().materials_mutex);
        console_.Classroom().m_vecMaterials = std::move(items);
    }

    crest::harness::TempDir dir_{"ppt-logic"};
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    FakeClassWndView lecture_view_{log_};
    std::unique_ptr<ClassWndLogic> lecture_;
    // The fake engine and the view come before logic_, so they are destroyed after the logic that
    // was given references to them.
    FakeSlideShow show_{log_};
    RecordingPresentationView view_{log_};
    std::unique_ptr<PresentationLogic> logic_;
};

TEST_F(PresentationLogicTest, TheFirstSlideEventEmbedsTheShowAndClosesTheWaitingBox) {
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    EXPECT_TRUE(logic_->IsEmbedded());
    // The comparison is exact and in order: stray conversions end before the deck opens, a
    // successful open brings no repair, and the full screen call comes both before and after the
    // show window is placed.
    EXPECT_EQ(
        CallsStartingWith(*log_, {"show.", "ppt.", "waiting."}),
        (std::vector<std::string>{"show.EndStrayConversions", "show.Open(/m/deck.pptx)", "show.Run",
                                  "waiting.Close", "ppt.ShowFullScreen", "ppt.PlaceShowWindow",
                                  "ppt.ShowFullScreen", "waiting.Close"}));
    EXPECT_TRUE(log_->Has("bindings.CallClearScreen"));
    // A deck first shown starts on its first slide without a jump.
    EXPECT_EQ(CallsStartingWith(*log_, {"show.GoTo"}).size(), 0u);
    EXPECT_EQ(Label(), "strip.SetPageLabel(" + PageLabelText(1, 20) + ")");
}

TEST_F(PresentationLogicTest, SteppingFollowsTheLabelAndADeckLeftComesBackToItsSlide) {
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    // Four steps from slide 1 lead to slide 5. Each is flushed, so the logic sees every slide
    // event before the next step.
    for (int i = 0; i < 4; ++i) {
        logic_->NextSlide();
        show_.Flush();
    }
    EXPECT_EQ(Label(), "strip.SetPageLabel(" + PageLabelText(5, 20) + ")");
    // Goes back to 4 and on to 5 with no Flush in between, so these two events are still queued
    // when the deck is left. The saved slide must be 5 without them.
    logic_->PreviousSlide();
    logic_->NextSlide();
    logic_->ExitShow();  // another material takes the screen
    EXPECT_EQ(logic_->GetPPTIndexInfo("/m/deck.pptx"), 5);
    // The fake's Run starts at slide 1 each time, so after this only a jump during the new open
    // can bring the label back to 5.
    log_->Clear();
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    EXPECT_TRUE(log_->Has("show.GoTo(5)"));
    EXPECT_EQ(Label(), "strip.SetPageLabel(" + PageLabelText(5, 20) + ")");
    // Left at the first slide, it starts there without a jump.
    logic_->GotoSlide(1);
    logic_->ExitShow();
    // A GoTo(1) logged by the GotoSlide above would otherwise fail the check below, which is about
    // the new open only.
    log_->Clear();
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    EXPECT_FALSE(log_->Has("show.GoTo(1)"));
}

TEST_F(PresentationLogicTest, ADeckLeftBeforeItsJumpBackDoesNotJumpLater) {
    // Opens without OpenDeck, which would run the tick at once. Here the show must be left while
    // the tick is still pending, and leaving has to stop the timer.
    ASSERT_TRUE(logic_->OpenPresentation("/m/deck.pptx"));
    show_.Flush();
    ASSERT_TRUE(view_.timer);  // embedded; the jump back to the saved slide is due
    logic_->ExitShow();
    EXPECT_FALSE(view_.timer);
}

TEST_F(PresentationLogicTest, ADamagedDeckGetsTheSecondAttemptThenThePrompt) {
    // One failure is used up by Open and the other by OpenAndRepair, so no attempt is left and the
    // prompt follows. The waiting box must close before it.
    show_.fail_opens = 2;
    EXPECT_FALSE(logic_->OpenPresentation("/m/bad.pptx"));
    EXPECT_EQ(CallsStartingWith(*log_, {"show.Open", "prompt", "waiting."}),
              (std::vector<std::string>{"show.Open(/m/bad.pptx)", "show.OpenAndRepair(/m/bad.pptx)",
                                        "waiting.Close", "prompt(1, PPT文件打开失败！)"}));
    // The count is back at 0 after the two failures. With 1, Open fails and the repair succeeds,
    // so the open as a whole returns true and must not prompt.
    show_.fail_opens = 1;
    log_->Clear();
    EXPECT_TRUE(logic_->OpenPresentation("/m/bad.pptx"));
    EXPECT_FALSE(log_->Has("prompt(1, PPT文件打开失败！)"));
}

TEST_F(PresentationLogicTest, WithoutTheEngineTheOpenFailsWithoutAPrompt) {
    show_.available = false;
    EXPECT_FALSE(logic_->OpenPresentation("/m/deck.pptx"));
    // The prefix covers OpenAndRepair as well, so neither attempt may reach the engine.
    EXPECT_TRUE(CallsStartingWith(*log_, {"prompt", "show.Open"}).empty());
}

TEST_F(PresentationLogicTest, WithoutTheLowerRightStripTheLabelReadsOneOfOne) {
    FakeClassWndView view(log_);
    // The failure is set before InitWindow runs. The test needs its own lecture because the
    // fixture's was initialised in SetUp with a view that had no such failure.
    view.fail_tool_window = static_cast<int>(ToolWindow::kLowerRight);
    ClassWndLogic lecture(console_, rec_.services, view);
    lecture.InitWindow();
    PresentationLogic logic(lecture, show_, view_);
    ASSERT_TRUE(logic.OpenPresentation("/m/deck.pptx"));
    show_.Flush();
    // The fake stands at slide 1 of 20, so 1 of 1 can only come from the missing strip and not
    // from the deck.
    EXPECT_EQ(logic.UpdatePageLabel(), PageLabelText(1, 1));
}

TEST_F(PresentationLogicTest, DecksOfOneNameInTwoFoldersEachOpenTheirOwn) {
    // Both materials are called a.pptx and differ only in their two paths. The first path is what
    // the lookup is asked for, the second is what it must return.
    SetLesson({{"1", "0", "a.pptx", "/pc/1/a.pptx", "/usb/x/a.pptx"},
               {"2", "0", "a.pptx", "/pc/2/a.pptx", "/usb/y/a.pptx"}});
    EXPECT_EQ(logic_->ResolvePresentationPath("/pc/1/a.pptx"), "/usb/x/a.pptx");
    // This is the case that matters: a lookup by name alone would stop at the first material and
    // return /usb/x/a.pptx.
    EXPECT_EQ(logic_->ResolvePresentationPath("/pc/2/a.pptx"), "/usb/y/a.pptx");
    // A path of no material still takes the first original of that name.
    EXPECT_EQ(logic_->ResolvePresentationPath("/elsewhere/a.pptx"), "/usb/x/a.pptx");
    // With neither a matching path nor a matching name, the path comes back unchanged.
    EXPECT_EQ(logic_->ResolvePresentationPath("/elsewhere/b.pptx"), "/elsewhere/b.pptx");
}

TEST_F(PresentationLogicTest, CloseEndsTheShowAndQuits) {
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    log_->Clear();
    EXPECT_TRUE(logic_->ClosePresentation());
    // The window is hidden before the show ends, and the show ends before the engine quits.
    EXPECT_EQ(CallsStartingWith(*log_, {"show.", "ppt."}),
              (std::vector<std::string>{"ppt.HideWindow", "show.Exit", "show.Quit"}));
    EXPECT_FALSE(logic_->IsRunning());
    EXPECT_FALSE(logic_->IsEmbedded());
    // The next open detects the engine again.
    log_->Clear();
    ASSERT_TRUE(OpenDeck("/m/deck.pptx"));
    EXPECT_TRUE(log_->Has("show.EndStrayConversions"));
}

}  // namespace
}  // namespace lectern
