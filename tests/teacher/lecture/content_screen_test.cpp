// The content controller against recording viewers: which viewer a
// material gets, the cache's rules (five players, one presentation and one
// image viewer moved along, a document viewer each, no viewer for other
// files), what every switch tells the rest of the screen, and the failures.
#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/content_screen.h"
#include "lecture_testing.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

using testing::CallsStartingWith;
using testing::FakeClassWndView;

// These names become the start of every viewer tag and of the "make" entries, so the expected
// strings in the tests depend on their exact spelling.
const char* KindName(ViewerKind kind) {
    switch (kind) {
        case ViewerKind::kDocument:
            return "document";
        case ViewerKind::kPresentation:
            return "presentation";
        case ViewerKind::kImage:
            return "image";
        case ViewerKind::kVideo:
            return "video";
    }
    // Reached only by a value outside the four enumerators, since each case above returns.
    return "?";
}

// Records "<kind>#<n>.<Call>(<path>)"; the kind-specific members do the
// least their callers need.
template <class Base>
class RecordingViewer : public Base {
  public:
    // Kind() is called through this-> because Base is a template parameter. During construction
    // the call cannot reach an override in a class derived from this one, so the kind has to come
    // from Base. The number makes the tag unique, as in "video#2".
    RecordingViewer(std::shared_ptr<CallLog> log, int number)
        : log_(std::move(log)),
          tag_(std::string(KindName(this->Kind())) + "#" + std::to_string(number)) {}
    crest::win::Hwnd Window() const override { return 0; }
    void Show(const std::string& path) override { log_->Add(tag_ + ".Show(" + path + ")"); }
    void Hide() override { log_->Add(tag_ + ".Hide"); }
    void Close() override { log_->Add(tag_ + ".Close"); }

  protected:
    std::shared_ptr<CallLog> log_;
    std::string tag_;
};

class FakeDocument : public RecordingViewer<DocumentViewer> {
  public:
    using RecordingViewer::RecordingViewer;
    void Reload() override { log_->Add(tag_ + ".Reload"); }
};

class FakePresentation : public RecordingViewer<PresentationViewer> {
  public:
    using RecordingViewer::RecordingViewer;
    bool IsEmbedded() const override { return true; }
    void PreviousSlide() override { log_->Add(tag_ + ".PreviousSlide"); }
    void NextSlide() override { log_->Add(tag_ + ".NextSlide"); }
    void Activate() override {}
    SlideListWindow MakeSlideList(crest::win::Hwnd) override { return {}; }
};

class FakeImage : public RecordingViewer<ImageViewer> {
  public:
    using RecordingViewer::RecordingViewer;
    void ShowViewer() override { log_->Add(tag_ + ".ShowViewer"); }
};

class FakeVideo : public RecordingViewer<VideoViewer> {
  public:
    using RecordingViewer::RecordingViewer;
    // A new player counts as playing, so the first PauseVideo on it has something to pause.
    // PlayOrPause flips this flag, and both queries below read it.
    bool playing = true;
    bool IsPlaying() const override { return playing; }
    bool PlayingFlag() const override { return playing; }
    void PlayOrPause() override {
        playing = !playing;
        log_->Add(tag_ + ".PlayOrPause");
    }
};

// Makes recording viewers, numbered in the order they were made, and
// records "make <kind>(<path>)"; paths in `failing` get none.
class FakeViewerFactory : public ViewerFactory {
  public:
    explicit FakeViewerFactory(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    std::vector<std::string> failing;

    std::unique_ptr<ContentViewer> MakeViewer(LectureContext&, ViewerKind kind,
                                              const std::string& path) override {
        // Logged before the failure check, so an attempt that yields no viewer still leaves a
        // "make" entry that the retry test can count.
        log_->Add(std::string("make ") + KindName(kind) + "(" + path + ")");
        // A failing path returns before the counter moves, so it uses up no number.
        if (std::find(failing.begin(), failing.end(), path) != failing.end()) return nullptr;
        // One counter serves all kinds: a clip opened after a text file is "video#2", not
        // "video#1".
        const int n = ++made_;
        switch (kind) {
            case ViewerKind::kDocument:
                return std::make_unique<FakeDocument>(log_, n);
            case ViewerKind::kPresentation:
                return std::make_unique<FakePresentation>(log_, n);
            case ViewerKind::kImage:
                return std::make_unique<FakeImage>(log_, n);
            case ViewerKind::kVideo:
                return std::make_unique<FakeVideo>(log_, n);
        }
        return nullptr;
    }

  private:
    std::shared_ptr<CallLog> log_;
    int made_ = 0;
};

class ContentScreenTest : public ::testing::Test {
  protected:
    // The order matters: the screen size, folder, colour scheme and viewer factory are set before
    // the logic is built from them, and the screen is fetched only after InitWindow. Clearing the
    // log last lets a test compare the whole log with just its own calls.
    void SetUp() override {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console_.Console().platform.m_folders.PC = pc_.path();
        // With this scheme a picture is expected to give the layout colour "#FFeffff7", which the
        // test of decks and pictures checks.
        console_.Console().login.m_strColourScheme = "3";
        rec_.services.screens = std::make_shared<ScreenControllerFactory>(viewers_);
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        screen_ = dynamic_cast<CScreen*>(logic_->Screen());
        // A fatal failure here keeps the test body from running, so no test uses a null screen_.
        ASSERT_NE(screen_, nullptr);
        log_->Clear();
    }

    // A file of that name in the lesson folder; its path.
    std::string File(const std::string& name) {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is handed out. The screen refuses paths that do not exist, so tests
        // need real files.
        std::ofstream(pc_.File(name)) << name;
        return pc_.File(name);
    }
    // Opens a new file of that name.
    std::string Open(const std::string& name) {
        const std::string path = File(name);
        screen_->OpenContentFile(name, path);
        return path;
    }
    // Paths in the order of the cache, where the front is the entry that a sixth player pushes
    // out.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const CScreen::CacheEntry& e : screen_->Cache()) paths.push_back(e.path);
        return paths;
    }
    std::vector<std::string> Calls(const std::vector<std::string>& prefixes) const {
        return CallsStartingWith(*log_, prefixes);
    }

    // Members are destroyed in reverse order, so logic_ goes before the view, services and console
    // it was built with, and the folder goes last. log_ has to stay ahead of the members
    // initialised from it.
    crest::harness::TempDir pc_{"content-screen"};
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    FakeClassWndView view_{log_};
    // Shared with the screen factory, so a test can change `failing` while the screen is already
    // using this object.
    std::shared_ptr<FakeViewerFactory> viewers_ = std::make_shared<FakeViewerFactory>(log_);
    std::unique_ptr<ClassWndLogic> logic_;
    // Not owned: it points at the screen obtained from logic_ and must not be used after logic_ is
    // gone.
    CScreen* screen_ = nullptr;
};

// The cases show that letter case is ignored, that sound files count as video, and that
// "x.docx.html" is a document. An unknown extension, or none at all, gives no kind.
TEST(ViewerKindForPath, FollowsTheFourFilters) {
    const struct {
        const char* path;
        std::optional<ViewerKind> kind;
    } cases[] = {
        {"/a/clip.MP4", ViewerKind::kVideo},        {"/a/song.flac", ViewerKind::kVideo},
        {"/a/deck.ppt", ViewerKind::kPresentation}, {"/a/deck.PPTX", ViewerKind::kPresentation},
        {"/a/photo.jpg", ViewerKind::kImage},       {"/a/anim.gif", ViewerKind::kImage},
        {"/a/x.docx.html", ViewerKind::kDocument},  {"/a/notes.txt", ViewerKind::kDocument},
        {"/a/paper.pdf", ViewerKind::kDocument},    {"/a/archive.zip", std::nullopt},
        {"/a/noextension", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewerKindForPath(c.path), c.kind) << c.path;
}

// Compares the complete log, so both the order and the absence of other calls count. The material
// is reported before its viewer is made, and the hub hears of it only after the strip is updated.
// There is no "document#1.Show": a newly made viewer gets its path through the factory.
TEST_F(ContentScreenTest, ANewMaterialIsReportedShownAndAnnounced) {
    const std::string path = Open("notes.txt");
    EXPECT_EQ(log_->Calls(),
              (std::vector<std::string>{
                  "reporter.RecordResourceEvent(0, notes.txt, " + path + ", 0 materials)",
                  "view.SetClassLayoutColour(#FFffffff)",
                  "make document(" + path + ")",
                  "bindings.CallClearScreen",
                  "strip.UpdateLayout(" + path + ", 1)",
                  "hub.BroadcastDataShow(notes.txt, " + path + ")",
                  "hub.SendGeneralFileList",
                  "hub.SwitchPremiumRecording(1)",
                  "hub.StartMaterialUpload",
              }));
    EXPECT_EQ(screen_->CurrentPath(), path);
    EXPECT_TRUE(screen_->HasDocument());
}

TEST_F(ContentScreenTest, TheMaterialShownNowOpenedAgainDoesNothing) {
    const std::string path = Open("photo.png");
    log_->Clear();
    screen_->OpenContentFile("photo.png", path);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log_->Calls().empty()) << log_->Calls().front();
}

// The text file took number 1 and the clip number 2. Going back must hide the clip before showing
// the text, with no "make" and no new report, because the entry is still cached. The announcement
// to the hub is repeated all the same.
TEST_F(ContentScreenTest, SwitchingBackHidesTheCurrentAndShowsTheCachedViewer) {
    const std::string doc = Open("a.txt");
    Open("clip.mp4");
    log_->Clear();
    screen_->OpenContentFile("a.txt", doc);
    EXPECT_EQ(Calls({"video", "document", "make", "reporter"}),
              (std::vector<std::string>{"video#2.Hide", "document#1.Show(" + doc + ")"}));
    EXPECT_TRUE(log_->Has("hub.BroadcastDataShow(a.txt, " + doc + ")"));
    EXPECT_EQ(Paths().size(), 2u);
}

// Clips 1 to 5 fill the limit with nothing closed. The mp3 is also a player, so it pushes out clip
// 1 and leaves clips 2 to 5 and the song. Opening clip 1 again hides the song (#6), closes clip 2
// (#2) and makes a new viewer, so the count stays at five.
TEST_F(ContentScreenTest, TheSixthPlayerClosesTheFirstAndReopeningItMakesANewOne) {
    std::vector<std::string> clips;
    for (int i = 1; i <= 5; ++i) clips.push_back(Open("clip" + std::to_string(i) + ".mp4"));
    EXPECT_FALSE(log_->Has("video#1.Close"));
    Open("song6.mp3");
    EXPECT_TRUE(log_->Has("video#1.Close"));
    EXPECT_EQ(Paths().front(), clips[1]);
    log_->Clear();
    screen_->OpenContentFile("clip1.mp4", clips[0]);
    EXPECT_EQ(Calls({"video", "make"}), (std::vector<std::string>{"video#6.Hide", "video#2.Close",
                                                                  "make video(" + clips[0] + ")"}));
    EXPECT_EQ(Paths().size(), 5u);
}

// The first deck gets presentation#1 and the first picture image#2. The second deck and picture
// make nothing: the same viewers receive Show with the new path, and the entries of the earlier
// files are gone from the cache.
TEST_F(ContentScreenTest, DecksAndPicturesShareOneViewerThatMovesToTheNewest) {
    const std::string deck1 = Open("one.pptx");
    const std::string pic1 = Open("a.png");
    const std::string deck2 = Open("two.ppt");
    const std::string pic2 = Open("b.jpg");
    EXPECT_EQ(log_->Count("make presentation(" + deck1 + ")"), 1);
    EXPECT_FALSE(log_->Has("make presentation(" + deck2 + ")"));
    EXPECT_TRUE(log_->Has("presentation#1.Show(" + deck2 + ")"));
    EXPECT_TRUE(log_->Has("image#2.Show(" + pic2 + ")"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{deck2, pic2}));
    // The deck's theme is its own; the picture takes the teacher's.
    EXPECT_EQ(view_.class_layout_colour, "#FFeffff7");
}

// The previous viewer is hidden although nothing replaces it. The archive becomes the current path
// with a null viewer, so code that reads the cache or CurrentViewer() must allow for null.
TEST_F(ContentScreenTest, AFileOfNoFilterIsCachedWithoutAViewerAndStillAnnounced) {
    Open("a.txt");
    log_->Clear();
    const std::string zip = Open("pack.zip");
    EXPECT_TRUE(log_->Has("document#1.Hide"));
    EXPECT_TRUE(Calls({"make"}).empty());
    EXPECT_TRUE(log_->Has("strip.UpdateLayout(" + zip + ", 1)"));
    EXPECT_TRUE(log_->Has("hub.BroadcastDataShow(pack.zip, " + zip + ")"));
    EXPECT_TRUE(log_->Has("hub.SendGeneralFileList"));
    ASSERT_EQ(Paths().back(), zip);
    EXPECT_EQ(screen_->Cache().back().viewer, nullptr);
    EXPECT_EQ(screen_->CurrentViewer(), nullptr);
    EXPECT_EQ(screen_->CurrentPath(), zip);
}

// Closing the current deck only hides its viewer, but it empties the current path. That is why
// opening the deck again is not taken for the material already shown: it reaches the cached entry
// and gets Show without a new "make".
TEST_F(ContentScreenTest, DeletingTheCurrentDeckKeepsItsEntryAndItsViewer) {
    const std::string deck = Open("deck.pptx");
    log_->Clear();
    screen_->CloseContent("deck.pptx", deck);
    EXPECT_EQ(Calls({"presentation"}), (std::vector<std::string>{"presentation#1.Hide"}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{deck}));
    EXPECT_EQ(screen_->CurrentPath(), "");
    screen_->OpenContentFile("deck.pptx", deck);
    EXPECT_TRUE(log_->Has("presentation#1.Show(" + deck + ")"));
    EXPECT_TRUE(Calls({"make"}).empty());
}

// Unlike the current deck above, a material in the background loses both its viewer and its entry,
// while the picture on show receives no call at all.
TEST_F(ContentScreenTest, DeletingAnotherMaterialClosesItsViewerOnly) {
    const std::string doc = Open("a.txt");
    const std::string pic = Open("b.png");
    log_->Clear();
    screen_->CloseContent("a.txt", doc);
    EXPECT_EQ(Calls({"document", "image"}), (std::vector<std::string>{"document#1.Close"}));
    EXPECT_EQ(screen_->CurrentPath(), pic);
    EXPECT_EQ(Paths(), (std::vector<std::string>{pic}));
}

// Only the path is built here; no file is written. The full log holds just two calls, so the check
// comes before any report, hiding or viewer creation.
TEST_F(ContentScreenTest, AMissingFilePromptsAndKeepsTheCurrentMaterial) {
    const std::string doc = Open("a.txt");
    log_->Clear();
    screen_->OpenContentFile("gone.txt", pc_.File("gone.txt"));
    EXPECT_EQ(log_->Calls(),
              (std::vector<std::string>{"waiting.Close", "prompt(1, 当前文件不存在！)"}));
    EXPECT_EQ(screen_->CurrentPath(), doc);
}

// The failed attempt must leave neither a current path nor a cache entry, or the second opening
// would be taken for a material already open. The count is 2 because the failed attempt is logged
// as well.
TEST_F(ContentScreenTest, AViewerThatCouldNotBeMadeCanBeOpenedAgain) {
    const std::string pdf = File("paper.pdf");
    viewers_->failing = {pdf};
    screen_->OpenContentFile("paper.pdf", pdf);
    EXPECT_EQ(screen_->CurrentPath(), "");
    EXPECT_TRUE(Paths().empty());
    EXPECT_FALSE(log_->Has("hub.BroadcastDataShow(paper.pdf, " + pdf + ")"));
    viewers_->failing.clear();
    screen_->OpenContentFile("paper.pdf", pdf);
    EXPECT_EQ(log_->Count("make document(" + pdf + ")"), 2);
    EXPECT_EQ(screen_->CurrentPath(), pdf);
}

// The first call turns `playing` off, and the second finds it off and does nothing. A pause that
// toggled each time would log two calls and start the clip again.
TEST_F(ContentScreenTest, PauseVideoPausesOnlyAPlayingPlayer) {
    Open("clip.mp4");
    screen_->PauseVideo();
    screen_->PauseVideo();
    EXPECT_EQ(log_->Count("video#1.PlayOrPause"), 1);
}

// Three entries give only two closes, in cache order, because the archive has no viewer. The
// broadcast with empty name and path comes after the closes, and no viewer is hidden first.
TEST_F(ContentScreenTest, CloseAllClosesEveryViewerAndClearsTheStudentsView) {
    Open("a.txt");
    Open("clip.mp4");
    Open("pack.zip");
    log_->Clear();
    screen_->CloseAll();
    EXPECT_EQ(log_->Calls(), (std::vector<std::string>{"document#1.Close", "video#2.Close",
                                                       "hub.BroadcastDataShow(, )"}));
    EXPECT_TRUE(screen_->Cache().empty());
    EXPECT_EQ(screen_->CurrentPath(), "");
}

}  // namespace
}  // namespace lectern
