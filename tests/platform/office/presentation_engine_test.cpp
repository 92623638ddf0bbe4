// The presentation engine on real decks: LibreOffice headless makes them
// (each slide its own colour) and converts them to PDF, Poppler draws the
// slides, and the show window's picture tells which slide is shown.

#include "platform/office/presentation_engine.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/office/deck_pdf.h"
#include "platform/office/office_run.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "test_decks.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;
using officetest::ShowsColour;

// The deck is made once for the whole suite, since making it takes a LibreOffice run. The cache
// folder and the options belong to each test, so no test finds a PDF that another one converted.
// Each slide has its own colour, which is how a picture is matched to a slide number.
class PresentationEngineTest : public harness::UiTest {
  protected:
    // Without LibreOffice this returns early and leaves the deck path empty; the skip itself
    // happens in SetUp. If making the deck fails, error_ keeps the reason for SetUp to report.
    static void SetUpTestSuite() {
        if (!PresentationEngine::Available()) return;
        dir_ = new harness::TempDir("engine");
        colours_ = officetest::SlideColours(3);
        deck_ = officetest::MakeDeck(dir_->path(), "三页", colours_, "pptx", &error_);
    }
    // When the suite setup returned early dir_ is still null, and deleting null does nothing.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        UiTest::SetUp();
        // The skip has to come before the check of deck_, or a machine without LibreOffice would
        // report a failure instead of a skipped test.
        if (!PresentationEngine::Available()) GTEST_SKIP() << "LibreOffice Impress is missing";
        ASSERT_FALSE(deck_.empty()) << error_;
        options_.pdf.cacheFolder = cache_.path();
    }
    // Runs the loop until the queued events have come.
    static void Settle() { harness::drive::ProcessEvents(); }

    static harness::TempDir* dir_;
    static std::vector<QColor> colours_;
    static std::string deck_;
    static std::string error_;
    harness::TempDir cache_{"slides"};
    EngineOptions options_;
};

harness::TempDir* PresentationEngineTest::dir_ = nullptr;
std::vector<QColor> PresentationEngineTest::colours_;
std::string PresentationEngineTest::deck_;
std::string PresentationEngineTest::error_;

TEST_F(PresentationEngineTest, AShowStepsThroughTheSlidesAndRaisesItsEventsInOrder) {
    PresentationEngine engine(options_);
    std::vector<std::string> events;
    engine.SetEvents({[&](const std::string& d) { events.push_back("open " + d); },
                      [&] { events.push_back("begin"); },
                      [&](int slide) { events.push_back("slide " + std::to_string(slide)); },
                      [&] { events.push_back("end"); }, [&] { events.push_back("close"); }});
    ASSERT_TRUE(engine.Open(deck_)) << engine.LastError();
    EXPECT_EQ(engine.SlideCount(), 3);
    EXPECT_TRUE(engine.Saved());
    // Slides count from 1, so 0 means that no show is running, even with a deck open.
    EXPECT_FALSE(engine.Next());  // no show yet
    EXPECT_EQ(engine.CurrentSlide(), 0);

    ASSERT_TRUE(engine.RunShow({0, {0, 0, 640, 360}, 1}));
    ASSERT_NE(engine.ShowWindow(), 0u);
    EXPECT_EQ(win::GetWindowInfo(engine.ShowWindow())->class_name, "screenClass");
    EXPECT_EQ(engine.CurrentSlide(), 1);
    EXPECT_TRUE(ShowsColour(engine.ShownPicture(), colours_[0]));

    EXPECT_TRUE(engine.Previous());  // stays on the first
    EXPECT_EQ(engine.CurrentSlide(), 1);
    EXPECT_TRUE(engine.Next());
    EXPECT_TRUE(ShowsColour(engine.ShownPicture(), colours_[1]));
    EXPECT_TRUE(engine.GoTo(3));
    EXPECT_TRUE(ShowsColour(engine.ShownPicture(), colours_[2]));
    // A jump past the end is refused and leaves the show where it is, and the list of events below
    // has no entry for it. Next on the last slide is different: it succeeds and ends the show.
    EXPECT_FALSE(engine.GoTo(4));
    EXPECT_EQ(engine.CurrentSlide(), 3);
    // The handle is kept from before the end, so that the window itself can be checked once the
    // show is over.
    const win::Hwnd show = engine.ShowWindow();
    EXPECT_TRUE(engine.Next());  // past the last slide: the show ends
    EXPECT_FALSE(engine.InShow());
    EXPECT_FALSE(win::IsWindow(show));
    engine.Close();
    EXPECT_FALSE(engine.IsOpen());
    Settle();
    // The second "slide 1" comes from Previous on the first slide, which raises the event again
    // although the slide stays the same. The list is compared only after the loop has run, because
    // the events arrive through it.
    EXPECT_EQ(events, (std::vector<std::string>{"open " + deck_, "begin", "slide 1", "slide 1",
                                                "slide 2", "slide 3", "end", "close"}));
}

TEST_F(PresentationEngineTest, TheShowWindowSitsInItsParentAndTakesKeys) {
    PresentationEngine engine(options_);
    ASSERT_TRUE(engine.Open(deck_));
    // A parent of the layer: a skinned window made for the test.
    class Parent : public ui::SkinnedWindow {
      public:
        std::string GetWindowClassName() const override { return "Parent"; }
        std::string GetSkinFile() override { return "show.xml"; }
        std::string GetSkinFolder() override {
            return ui::SkinResources::DefaultFolder() + "/office";
        }
        // Every name asked for gets a plain control, so the skin can be built without any special
        // controls.
        std::unique_ptr<ui::Control> CreateControl(const std::string&) override {
            return std::make_unique<ui::Control>();
        }
    };
    ui::Owned<Parent> parent;
    ASSERT_NE(parent.Create(0, "parent", {{0, 0, 880, 562}}), 0u);
    ASSERT_TRUE(engine.RunShow({parent.GetHWND(), {0, 48, 880, 514}, 2}));
    EXPECT_EQ(win::GetParent(engine.ShowWindow()), parent.GetHWND());
    EXPECT_EQ(win::GetWindowInfo(engine.ShowWindow())->rect, (win::Rect{0, 48, 880, 514}));
    EXPECT_EQ(engine.CurrentSlide(), 2);
    // The show window is looked up by its handle as a skinned window, because the simulated keys
    // and clicks need the object and not the handle.
    auto* show = ui::FromHandle<ui::SkinnedWindow>(engine.ShowWindow());
    ASSERT_NE(show, nullptr);
    // The show began on slide 2: the left arrow goes back to 1, and a click goes forward to 2
    // again.
    harness::drive::PressKey(*show, Qt::Key_Left);
    EXPECT_EQ(engine.CurrentSlide(), 1);
    harness::drive::ClickAt(*show, {100, 100});
    EXPECT_EQ(engine.CurrentSlide(), 2);
    harness::drive::PressKey(*show, Qt::Key_Escape);
    // The loop runs before the end is looked for, unlike after a Next past the last slide, where
    // the show is checked at once.
    Settle();
    EXPECT_FALSE(engine.InShow());

    // The parent's end takes the show with it.
    ASSERT_TRUE(engine.RunShow({parent.GetHWND(), {0, 48, 880, 514}, 1}));
    // No events are processed between this call and the checks, so the show must be gone by the
    // time Destroy returns.
    parent.Destroy();
    EXPECT_FALSE(engine.InShow());
    EXPECT_EQ(engine.ShowWindow(), 0u);
    EXPECT_FALSE(engine.Next());
}

TEST_F(PresentationEngineTest, DecksAreConvertedOnceUntilTheyChange) {
    DeckPdfOptions options;
    options.cacheFolder = cache_.path();
    const DeckPdf first = ConvertDeckToPdf(deck_, options);
    ASSERT_FALSE(first.pdf.empty()) << first.error;
    EXPECT_FALSE(first.cached);
    const DeckPdf again = ConvertDeckToPdf(deck_, options);
    EXPECT_TRUE(again.cached);
    EXPECT_EQ(again.pdf, first.pdf);

    // A copy elsewhere is another deck; a changed deck is converted anew.
    const std::string copy = cache_.File("copy.pptx");
    fs::copy_file(deck_, copy);
    const DeckPdf other = ConvertDeckToPdf(copy, options);
    EXPECT_FALSE(other.cached);
    // The copy has the same bytes but gets a PDF of its own, so the content alone does not
    // identify a deck in the cache.
    EXPECT_NE(other.pdf, first.pdf);
    // Only the file's time moves, by whole seconds; the bytes stay the same. That alone must count
    // as a change and cause a new conversion.
    fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(5));
    EXPECT_FALSE(ConvertDeckToPdf(copy, options).cached);

    // The folder keeps only the newest few.
    options.keep = 1;
    // The one PDF left must be the one just returned, even though deck_ was first converted before
    // the copy. The copied deck lies in the same folder, which is why only files ending in .pdf
    // are counted.
    const DeckPdf last = ConvertDeckToPdf(deck_, options);
    int pdfs = 0;
    for (const auto& entry : fs::directory_iterator(cache_.path()))
        pdfs += entry.path().extension() == ".pdf";
    EXPECT_EQ(pdfs, 1);
    EXPECT_TRUE(fs::exists(last.pdf));
}

TEST_F(PresentationEngineTest, ADamagedDeckFailsWithAReasonAndLeavesNoRunBehind) {
    const std::string damaged = cache_.File("坏.pptx");
    // The file opens with the signature of a ZIP entry but has no valid entry behind it, so its
    // first bytes alone would pass for a package.
    std::ofstream(damaged) << "PK\x03\x04 not a presentation";
    PresentationEngine engine(options_);
    EXPECT_FALSE(engine.Open(damaged));
    EXPECT_FALSE(engine.LastError().empty());
    EXPECT_FALSE(engine.IsOpen());
    // With no deck open a show is refused, whatever its settings.
    EXPECT_FALSE(engine.RunShow({}));
    EXPECT_FALSE(engine.Open(cache_.File("missing.pptx")));
    EXPECT_EQ(RunningConversions(), 0);
}

TEST_F(PresentationEngineTest, ADeckWhoseContainerIsCutShortOpensWithRepair) {
    std::ifstream in(deck_, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = cache_.File("断了的.pptx");
    // Its directory at the end is lost.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 200);
    PresentationEngine engine(options_);
    // The plain open must refuse the cut file, so that the success on the next line is due to the
    // repair.
    EXPECT_FALSE(engine.Open(cut));
    ASSERT_TRUE(engine.OpenAndRepair(cut)) << engine.LastError();
    EXPECT_EQ(engine.SlideCount(), 3);
    ASSERT_TRUE(engine.RunShow({0, {0, 0, 640, 360}, 1}));
    EXPECT_TRUE(ShowsColour(engine.ShownPicture(), colours_[0]));
    // Quit is called while the show is still running, so it has to end the show and close the deck
    // as well.
    EXPECT_TRUE(engine.Quit());
    EXPECT_FALSE(engine.IsOpen());
    EXPECT_EQ(RunningConversions(), 0);
}

// Open runs the event loop while it waits for the conversion, so a timer set beforehand fires
// inside the call. Each part uses this to step in halfway, and its captured variables are filled
// by the time Open returns.
TEST_F(PresentationEngineTest, QuitDuringTheConversionEndsItsRun) {
    // A deck the cache has not seen, so the open has to convert it.
    const std::string fresh = cache_.File("fresh.pptx");
    fs::copy_file(deck_, fresh);
    PresentationEngine engine(options_);
    bool sawRun = false;
    bool quit = false;
    bool ended = false;
    QTimer::singleShot(200, [&] {
        sawRun = RunningConversions() > 0;
        quit = engine.Quit();
        // Read inside the callback, right after Quit, so it shows that Quit itself waited and not
        // that the run ended later.
        ended = RunningConversions() == 0;
    });
    EXPECT_FALSE(engine.Open(fresh));
    EXPECT_TRUE(sawRun);
    // Quit returns once the run has ended, and says so.
    EXPECT_TRUE(quit);
    EXPECT_TRUE(ended);

    // Without the time to wait for it, Quit says the run is still ending.
    EngineOptions hasty = options_;
    hasty.quitWait = std::chrono::milliseconds(0);
    PresentationEngine hurried(hasty);
    // A new file time makes this a changed deck, so the cache cannot answer and a run is under way
    // when the timer fires.
    fs::last_write_time(fresh, fs::last_write_time(fresh) + std::chrono::seconds(2));
    std::string why;
    QTimer::singleShot(200, [&] {
        quit = hurried.Quit();
        // The reason is read at once, before the interrupted Open goes on and could replace it.
        why = hurried.LastError();
    });
    EXPECT_FALSE(hurried.Open(fresh));
    EXPECT_FALSE(quit);
    EXPECT_EQ(why, "演示文稿的转换仍未结束");
    // The run was only told to end, so the test waits for it here; otherwise it could still be
    // counted in the next part.
    EXPECT_TRUE(harness::WaitUntilUi([] { return RunningConversions() == 0; }));

    // The engine goes while its open waits: the open returns, touching nothing.
    auto doomed = std::make_unique<PresentationEngine>(options_);
    fs::last_write_time(fresh, fs::last_write_time(fresh) + std::chrono::seconds(5));
    QTimer::singleShot(200, [&] { doomed.reset(); });
    // The call goes through a plain pointer because the timer empties `doomed` while Open is still
    // on the stack. The pointer must not be used once Open has returned.
    PresentationEngine* raw = doomed.get();
    EXPECT_FALSE(raw->Open(fresh));
    // A null here proves that the engine was destroyed during the call. The run it had started
    // must come to an end too, which the next line waits for.
    EXPECT_EQ(doomed, nullptr);
    EXPECT_TRUE(harness::WaitUntilUi([] { return RunningConversions() == 0; }));
}

}  // namespace
}  // namespace crest::office
