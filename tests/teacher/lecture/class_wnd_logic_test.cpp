// The lecture screen's logic against plain windows and recorders: the start
// in its order, the colour themes, where the tool windows go (and go again
// when the screen changes), the booth's pictures, the exit with its
// refusals, the desktop and the way back, and the page keys.
#include <gtest/gtest.h>

#include <fstream>

#include "console/lecture_screen_standin.h"
#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/lecture_geometry.h"
#include "lecture_testing.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using testing::CallsStartingWith;
using testing::FakeClassWndView;
using testing::RectText;

// Runs the logic against fakes that all write to one log. Because the log is shared, a test can
// check the order of steps across the bindings, the view, the content screen and the hub, and not
// just within one of them.
class ClassWndLogicTest : public ::testing::Test {
  protected:
    // Some tests call this again in the middle of a loop to get a fresh logic. It resets the
    // globals and the settings, but leaves the log, the fake view and the materials as they are.
    void SetUp() override {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        g_nGroupTeach = 0;
        g_bLectureHidden = false;
        console_.Console().platform.m_folders.PC = pc_.path();
        console_.Console().login.m_strColourScheme = "4";
        console_.Console().login.m_strLayoutSide = "2";
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
    }
    void TearDown() override {
        // The logic refers to the console, the services and the view, so it is released while they
        // are still alive.
        logic_.reset();
        g_nGroupTeach = 0;
        g_bLectureHidden = false;
    }

    void SetMaterials(std::vector<crest::FileItem> items) {
        // The list is guarded by its mutex, so the tests take the lock as well.
        std::lock_guard lock(console_.Classroom().materials_mutex);
        console_.Classroom().m_vecMaterials = std::move(items);
    }
    // Returns a copy made under the lock, which the caller can look through after the lock is
    // released.
    std::vector<crest::FileItem> Materials() {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return console_.Classroom().m_vecMaterials;
    }
    // An ordinary material has the type "0". Booth pictures get "4" and a picture brought back
    // from the desktop gets "5", so the tests can tell where an entry came from.
    crest::FileItem Item(const std::string& name) { return {name, "0", name, pc_.File(name), ""}; }
    void WriteClassIni(const std::string& imgs) {
        // Binary mode keeps the written line ends as they are on any platform. The stream is a
        // temporary, so the file is closed and complete at the end of the statement.
        std::ofstream(pc_.File("class.ini"), std::ios::binary)
            << "[ClassSet]\r\nImgs=" << imgs << "\r\n";
    }
    // A plain window of that title, as another program's window would be.
    std::unique_ptr<win::MessageWindow> Window(const std::string& title) {
        auto w = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of(title, title),
            [](win::Message& m) { return win::DefWindowProc(m); });
        // Shown at once, because some tests later check that the logic has hidden it.
        win::ShowWindow(w->hwnd(), true);
        return w;
    }
    // For tests that are about what comes after the start. It does not pump messages, so anything
    // the start has posted is still waiting.
    void Start() {
        logic_->InitWindow();
        log_->Clear();
    }
    Rect ToolRect(ToolWindow which) { return view_.tool(which).rect; }

    crest::harness::TempDir pc_{"lecture-pc"};
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    FakeClassWndView view_{log_};
    std::unique_ptr<ClassWndLogic> logic_;
};

TEST_F(ClassWndLogicTest, InitWindowRunsItsStepsInOrder) {
    // Has to exist before InitWindow, which makes it the owner of the tool windows; that is
    // checked further down.
    auto pen_layer = Window("NormalPenWnd");
    // The first material decides the layout. It is a picture, so the lower right strip stays
    // narrow (164 wide) although a presentation follows in the list.
    SetMaterials({Item("a.jpg"), Item("b.pptx")});
    console_.Console().login.m_strColourScheme = "2";
    rec_.hub->unread_questions = true;

    logic_->InitWindow();
    // The notice of unread questions is posted to the right bar, so it arrives with this call and
    // is the last entry in the list.
    win::ProcessPendingMessages();

    const std::string a = pc_.File("a.jpg");
    // The list is the contract of the start: the tool windows are made before the content screen,
    // the material is opened under the waiting box, and the tools are placed after that. Calls to
    // the strip and the hub are filtered out here.
    EXPECT_EQ(CallsStartingWith(*log_, {"bindings.", "view.Create", "view.Set", "screen.",
                                        "waiting.", "view.Place", "ClassRightMiddleWnd got"}),
              (std::vector<std::string>{
                  "bindings.CallShowEBoardWnd(Normal)",
                  "bindings.CallHideEPenWnd",
                  "view.CreateToolWindow(ClassLogoWnd)",
                  "view.CreateToolWindow(ClassLowerLeftWnd)",
                  "view.CreateToolWindow(ClassLowerRightWnd)",
                  "view.CreateToolWindow(ClassRightMiddleWnd)",
                  "view.SetClassLayoutColour(#FFfff6ef)",
                  "view.SetEmptyTipsPos(783,464)",
                  "screen.Create",
                  "waiting.Show(正在打开资料，请稍候...)",
                  "screen.OpenContentFile(a.jpg, " + a + ")",
                  "waiting.Close",
                  "view.Place(ClassLogoWnd, 7,6 95x54, topmost)",
                  "view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)",
                  "view.Place(ClassLowerRightWnd, 1749,1016 164x64, topmost)",
                  "view.Place(ClassRightMiddleWnd, 1830,291 80x498, topmost)",
                  "bindings.CallShowEPenWnd",
                  "waiting.Close",
                  "ClassRightMiddleWnd got 2068",
              }));
    // The tool windows float over the pen layer; the strip is laid out for the first material.
    for (const auto& tool : view_.tools) EXPECT_EQ(tool.owner, pen_layer->hwnd());
    EXPECT_EQ(log_->Count("strip.UpdateLayout(" + a + ", 1)"), 2);
    EXPECT_FALSE(logic_->IsMinimised());
}

// The opposite case to the test above: without materials there is nothing to wait for or open, and
// without unread questions the right bar gets no message.
TEST_F(ClassWndLogicTest, InitWindowWithNothingToOpenOrReport) {
    logic_->InitWindow();
    win::ProcessPendingMessages();
    EXPECT_FALSE(log_->Has("waiting.Show(正在打开资料，请稍候...)"));
    EXPECT_EQ(log_->Count("screen.OpenContentFile"), 0);
    EXPECT_FALSE(log_->Has("ClassRightMiddleWnd got 2068"));
    // With no first material the strip is still laid out, with an empty path.
    EXPECT_TRUE(log_->Has("strip.UpdateLayout(, 1)"));
    // The tool windows were made hidden and then shown at their places.
    for (const auto& tool : view_.tools) EXPECT_TRUE(tool.shown && tool.topmost);
}

// The start stops at the tool window that fails: the right bar is not tried, and neither the
// content screen nor the pen follows.
TEST_F(ClassWndLogicTest, AToolWindowThatCannotBeMadeEndsTheStart) {
    view_.fail_tool_window = 2;
    logic_->InitWindow();
    EXPECT_FALSE(log_->Has("view.CreateToolWindow(ClassRightMiddleWnd)"));
    EXPECT_FALSE(log_->Has("screen.Create"));
    EXPECT_FALSE(log_->Has("bindings.CallShowEPenWnd"));
    EXPECT_EQ(logic_->Screen(), nullptr);
    // What runs later copes with the missing parts.
    logic_->RaiseToolStrips();
    // There is no content screen and not all strips exist, so these calls must check for what is
    // missing before they use it.
    logic_->OnPageDown();
    logic_->ExitClass(false);
    // Even a lecture that only half started must be closable, or the user could not leave it.
    EXPECT_TRUE(view_.lecture_closed);
}

TEST_F(ClassWndLogicTest, ThemesColourTheContentArea) {
    Start();
    // Codes 1 to 3 have colours of their own. Code 4 shares its colour with 5 and with an empty
    // code, so that colour is also the fallback.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "#FFffffff"}, {"2", "#FFfff6ef"}, {"3", "#FFeffff7"},
        {"4", "#FF02746c"}, {"5", "#FF02746c"}, {"", "#FF02746c"},
    };
    for (const auto& [code, colour] : cases) {
        logic_->ApplyTheme(code);
        EXPECT_EQ(view_.class_layout_colour, colour) << "theme " << code;
    }
}

TEST_F(ClassWndLogicTest, AMissingContentAreaIsLookedUpAgainAndNotColoured) {
    view_.has_class_layout = false;
    view_.has_empty_tips = false;
    logic_->InitWindow();
    // "skin" is what the fake view holds as long as no colour has been set.
    EXPECT_EQ(view_.class_layout_colour, "skin");
    EXPECT_FALSE(log_->Has("view.SetEmptyTipsPos(783,464)"));
    view_.has_class_layout = true;
    logic_->ApplyTheme("1");  // found now, but this call only looks it up
    EXPECT_EQ(view_.class_layout_colour, "skin");
    logic_->ApplyTheme("1");
    EXPECT_EQ(view_.class_layout_colour, "#FFffffff");
}

// Checks the placing against the three things that change it: the side chosen for the bar, the
// edition, and the type of the first material.
TEST_F(ClassWndLogicTest, ToolWindowsGoToTheirPlaces) {
    struct Case {
        std::string side;
        int group;
        std::string first;
        std::string logo, lower_right, right_bar;
    };
    // On side "1" the bar sits 10 pixels from the left; otherwise it sits 10 from the right, 1920
    // - 80 - 10 = 1830. A presentation widens the lower right strip from 164 to 394, so it begins
    // at 1920 - 394 - 7 = 1519. The third row shows that the extension's case does not matter,
    // that an empty side means the right, and that group teaching gives a logo of 96x53.
    const std::vector<Case> cases = {
        {"1", 0, "a.jpg", "7,6 95x54", "1749,1016 164x64", "10,291 80x498"},
        {"2", 0, "a.ppt", "7,6 95x54", "1519,1016 394x64", "1830,291 80x498"},
        {"", 1, "a.PPTX", "7,6 96x53", "1519,1016 394x64", "1830,291 80x498"},
    };
    for (const Case& c : cases) {
        // Must come before the case's values are set, since SetUp puts the edition and the side
        // back to their defaults.
        SetUp();
        g_nGroupTeach = static_cast<std::uint8_t>(c.group);
        console_.Console().login.m_strLayoutSide = c.side;
        SetMaterials({Item(c.first)});
        logic_->InitWindow();
        EXPECT_EQ(RectText(ToolRect(ToolWindow::kLogo)), c.logo) << c.side;
        EXPECT_EQ(RectText(ToolRect(ToolWindow::kLowerLeft)), "7,1016 148x64");
        EXPECT_EQ(RectText(ToolRect(ToolWindow::kLowerRight)), c.lower_right) << c.first;
        EXPECT_EQ(RectText(ToolRect(ToolWindow::kRightBar)), c.right_bar) << c.side;
        logic_.reset();
    }
}

// The places are worked out again from the new size: the lower strips go to y = 720 - 64 = 656,
// the lower right one to x = 1280 - 394 - 7 = 879, and the bar to x = 1280 - 80 - 10 = 1190 and y
// = (720 - 498) / 2 = 111. The logo is tied to the top left corner and stays.
TEST_F(ClassWndLogicTest, ADisplayChangeMovesEveryWindowToTheNewSize) {
    SetMaterials({Item("a.pptx")});
    Start();
    win::SetScreenSize({1280, 720});
    logic_->OnDoridedChange();
    // Ends the pretended size right after the call. The globals keep the new size, so the checks
    // below can still read it.
    win::SetScreenSize({0, 0});
    EXPECT_EQ(g_nScreenWidth, 1280);
    EXPECT_EQ(g_nScreenHeight, 720);
    EXPECT_EQ(RectText(view_.lecture_rect), "0,0 1280x720");
    EXPECT_EQ(RectText(ToolRect(ToolWindow::kLogo)), "7,6 95x54");
    EXPECT_EQ(RectText(ToolRect(ToolWindow::kLowerLeft)), "7,656 148x64");
    EXPECT_EQ(RectText(ToolRect(ToolWindow::kLowerRight)), "879,656 394x64");
    EXPECT_EQ(RectText(ToolRect(ToolWindow::kRightBar)), "1190,111 80x498");
    EXPECT_TRUE(log_->Has("strip.UpdateLayout(" + pc_.File("a.pptx") + ", 1)"));
    for (const auto& tool : view_.tools) EXPECT_TRUE(tool.shown && tool.topmost);
}

TEST_F(ClassWndLogicTest, BoothPicturesBecomeMaterials) {
    // A list of 120 names. Each takes 30 bytes in UTF-8 and a separator, so the value is 120 * 31
    // = 3720 bytes long. A reader with a shorter buffer would lose the last names.
    std::string long_list;
    std::vector<std::string> many;
    for (int i = 0; i < 120; ++i) {
        many.push_back("展台照片_20240901_" + std::to_string(1000 + i) + ".jpg");
        long_list += many.back() + "|";
    }
    struct Case {
        std::string imgs;
        std::vector<std::string> added;
    };
    // Empty pieces between separators are skipped. In the last row just ok.jpg is taken: names
    // with a folder part or ".." would lead out of the PC folder.
    const std::vector<Case> cases = {
        {"a.jpg||b.jpg|", {"a.jpg", "b.jpg"}},
        {"", {}},
        {long_list, many},
        {"../x.jpg|..|sub\\y.jpg|/etc/z.jpg|ok.jpg", {"ok.jpg"}},
    };
    for (const Case& c : cases) {
        // A material that is there beforehand shows that the pictures are added behind it and do
        // not replace it.
        SetMaterials({Item("first.docx")});
        Start();
        WriteClassIni(c.imgs);
        logic_->ShowBoothImages();

        const std::vector<crest::FileItem> materials = Materials();
        // An assertion and not an expectation, because the loop below reads the entries by index.
        ASSERT_EQ(materials.size(), 1 + c.added.size()) << c.imgs.substr(0, 40);
        std::string names;
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            const crest::FileItem& item = materials[1 + i];
            EXPECT_EQ(item,
                      (crest::FileItem{c.added[i], "4", c.added[i], pc_.File(c.added[i]), ""}));
            // Joined without a separator at the end, as in "a.jpg|b.jpg", although the list in the
            // file may end with one.
            names += (names.empty() ? "" : "|") + c.added[i];
        }
        std::vector<std::string> expected;
        // The first of the new pictures is opened and the others are just added. With no pictures,
        // nothing is opened.
        if (!c.added.empty())
            expected.push_back("screen.OpenContentFile(" + c.added[0] + ", " +
                               pc_.File(c.added[0]) + ")");
        // The upload and the file list are called for even when no picture came; the upload then
        // gets an empty text.
        expected.push_back("bindings.CallUpLoadClassFile(" + names + ")");
        expected.push_back("hub.SendGeneralFileList");
        expected.push_back("strip.SetResourceCount(" + std::to_string(materials.size()) + ")");
        // The logo's placing stands for all the strips, which come back to the top when the booth
        // hands over its pictures.
        expected.push_back("view.Place(ClassLogoWnd, 7,6 95x54, topmost)");
        EXPECT_EQ(CallsStartingWith(*log_, {"screen.Open", "bindings.", "hub.", "strip.SetResource",
                                            "view.Place(ClassLogo"}),
                  expected)
            << c.imgs.substr(0, 40);
        // Gives up this round's logic before SetUp makes the next one. The log needs no clearing
        // here, since Start does that at the beginning of the round.
        logic_.reset();
        SetUp();
    }
}

TEST_F(ClassWndLogicTest,
       TheBoothClosingRaisesTheStripsAndStopsThePremiumRecordingOfAnEmptyLesson) {
    Start();
    logic_->OnBoothClosed();
    EXPECT_TRUE(log_->Has("view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)"));
    // The argument 2 stops the premium recording, which opening the booth starts with 1.
    EXPECT_TRUE(log_->Has("hub.SwitchPremiumRecording(2)"));
    // With one material the lesson is no longer empty, so the recording has to go on after the
    // booth closes.
    SetMaterials({Item("a.jpg")});
    log_->Clear();
    logic_->OnBoothClosed();
    EXPECT_FALSE(log_->Has("hub.SwitchPremiumRecording(2)"));
}

TEST_F(ClassWndLogicTest, ExitRefusesWhileAQuestionOrARecordingRuns) {
    Start();
    // The panel gets a log of its own, which keeps its calls out of the lists compared below.
    auto recording = std::make_unique<StandInRecordPanel>(std::make_shared<CallLog>());
    recording->StartRecording();
    console_.SetRecordWnd(std::move(recording));
    {
        // The question's window exists just within this block. While it is open both reasons to
        // refuse hold, and the prompt names the question alone; after the block the recording is
        // the reason left.
        auto answer = Window("AnswerWnd");
        // Both ways out are tried: with false the exit asks nothing, yet it is still refused and
        // still gives the prompt.
        for (bool confirm : {true, false}) {
            logic_->ExitClass(confirm);
            EXPECT_EQ(CallsStartingWith(*log_, {"prompt", "view.", "screen.", "hub."}),
                      (std::vector<std::string>{"prompt(1, 请先结束随堂提问！)"}));
            log_->Clear();
        }
    }
    for (bool confirm : {true, false}) {
        logic_->ExitClass(confirm);
        EXPECT_EQ(CallsStartingWith(*log_, {"prompt", "view.", "screen.", "hub."}),
                  (std::vector<std::string>{"prompt(1, 请先结束课堂录制！)"}));
        log_->Clear();
    }
    EXPECT_FALSE(view_.lecture_closed);
}

TEST_F(ClassWndLogicTest, ADeclinedExitChangesNothing) {
    SetMaterials({Item("a.jpg")});
    Start();
    // Queues the user's "no" for the next question.
    rec_.answers->push_back(false);
    logic_->ExitClass(true);
    // The question is the one entry, so nothing may be hidden, closed or reported before the
    // answer is known.
    EXPECT_EQ(CallsStartingWith(*log_, {"prompt", "view.", "screen.", "hub.", "bindings."}),
              (std::vector<std::string>{"prompt(2, 您确定要退出课堂讲解吗？)"}));
    EXPECT_NE(logic_->Screen(), nullptr);
    EXPECT_FALSE(view_.lecture_closed);
}

// The lecture is hidden first and closed last. In between go the tool windows, the board, the
// opened contents and the recording, so the user does not watch the parts disappear one by one.
TEST_F(ClassWndLogicTest, ExitClosesInOrder) {
    SetMaterials({Item("a.jpg"), Item("b.jpg")});
    Start();
    auto pen_bar = Window("NormalEpenWnd");
    auto shadow = Window("RecordShadowWnd");
    // This panel is not recording, so it does not hold up the exit; it is expected to be gone
    // afterwards.
    console_.SetRecordWnd(std::make_unique<StandInRecordPanel>(std::make_shared<CallLog>()));
    for (bool confirm : {true, false}) {
        if (!confirm) {  // the remote close asks nothing
            // A logic that has ended ignores further exits, so the second round needs a new one.
            // The materials stay from the first round, which is why the report says 2 materials
            // both times.
            SetUp();
            Start();
        }
        rec_.answers->push_back(true);
        logic_->ExitClass(confirm);
        std::vector<std::string> expected;
        if (confirm) expected.push_back("prompt(2, 您确定要退出课堂讲解吗？)");
        for (const char* call :
             {"view.ShowLecture(0)", "view.Close(ClassLogoWnd)", "view.Close(ClassLowerLeftWnd)",
              "view.Close(ClassLowerRightWnd)", "view.Close(ClassRightMiddleWnd)",
              "bindings.CallCloseEBoardWnd", "screen.CloseAll", "hub.SwitchPremiumRecording(2)",
              "reporter.RecordResourceEvent(1, , , 2 materials)", "view.CloseLecture"})
            expected.push_back(call);
        EXPECT_EQ(CallsStartingWith(
                      *log_, {"prompt", "view.", "screen.", "hub.", "bindings.", "reporter."}),
                  expected);
        EXPECT_EQ(logic_->Screen(), nullptr);
        EXPECT_FALSE(win::IsWindowVisible(pen_bar->hwnd()));
        log_->Clear();
        // An exit can be asked for twice, for example by the user and by the remote close. The
        // second must not close or report anything again.
        logic_->ExitClass(false);  // once ended, a second exit does nothing
        EXPECT_TRUE(log_->Calls().empty());
    }
    EXPECT_EQ(console_.RecordWnd(), nullptr);
    EXPECT_FALSE(win::IsWindowVisible(shadow->hwnd()));
}

TEST_F(ClassWndLogicTest, MinimiseAndReturn) {
    SetMaterials({Item("clip.mp4")});
    Start();
    // Tells the fake screen that a video is shown and playing, which is the condition for pausing
    // it below.
    rec_.screens->flags().video = true;
    rec_.screens->flags().video_playing = true;

    logic_->MinimiseToDesktop(1);
    EXPECT_TRUE(logic_->IsMinimised());
    EXPECT_TRUE(g_bLectureHidden);
    EXPECT_EQ(console_.Calls(), (std::vector<std::string>{"ShowConsole(0)"}));
    // The video is paused before the lecture is hidden, so it does not go on playing unseen. Then
    // the pen is put away and the board is opened for the desktop.
    EXPECT_EQ(CallsStartingWith(*log_, {"screen.", "view.", "bindings."}),
              (std::vector<std::string>{"screen.PlayOrPause", "view.ShowLecture(0)",
                                        "bindings.CallHideEPenWnd",
                                        "bindings.CallShowEBoardWnd(Desktop)"}));
    // The tools are hidden and not closed, because the return shows the same windows again.
    for (const auto& tool : view_.tools) EXPECT_FALSE(tool.shown);

    log_->Clear();
    const std::string desk = pc_.File("desk_1.png");
    logic_->ReturnToClass(desk);
    EXPECT_FALSE(logic_->IsMinimised());
    EXPECT_FALSE(g_bLectureHidden);
    // The picture taken on the desktop is appended to the materials, under the last part of its
    // path as its name.
    EXPECT_EQ(Materials().back(), (crest::FileItem{"desk_1.png", "5", "desk_1.png", desk, ""}));
    // The picture is opened, counted and passed on while the lecture is still hidden, so the
    // screen comes back with its new content. The count of 2 is the clip and this picture.
    EXPECT_EQ(CallsStartingWith(*log_, {"screen.", "strip.SetResource", "bindings.", "hub.",
                                        "view.ShowLecture", "view.PlaceLecture"}),
              (std::vector<std::string>{
                  "screen.OpenContentFile(desk_1.png, " + desk + ")", "strip.SetResourceCount(2)",
                  "bindings.CallUpLoadClassFile(desk_1.png)", "hub.SendGeneralFileList",
                  "bindings.CallShowEPenWnd", "screen.ShowVideoAgain", "view.ShowLecture(1)",
                  "view.PlaceLecture(0,0 1920x1080)"}));
    for (const auto& tool : view_.tools) EXPECT_TRUE(tool.shown);

    // The blackboard's minimise (mode 2) keeps the pen layer as it is; a
    // paused video stays paused.
    log_->Clear();
    logic_->MinimiseToDesktop(2);
    EXPECT_TRUE(logic_->IsMinimised());
    // PlayOrPause is one call for both directions, so making it for a video that stands still
    // would start it.
    EXPECT_TRUE(CallsStartingWith(*log_, {"bindings.", "screen.PlayOrPause"}).empty());
}

TEST_F(ClassWndLogicTest, ReturningRefreshesAShownPdf) {
    // The extension is in capitals on purpose: the PDF must be recognised whatever its case.
    SetMaterials({Item("notes.PDF")});
    Start();
    rec_.screens->flags().document = true;
    // Both flags are set to show which one wins: the document is reloaded and the video is left
    // alone.
    rec_.screens->flags().video = true;
    // An empty path means that no picture was brought back, so the materials stay as they are and
    // no file list is sent.
    logic_->ReturnToClass("");
    EXPECT_TRUE(log_->Has("screen.ReloadDocument"));
    EXPECT_FALSE(log_->Has("screen.ShowVideoAgain"));
    EXPECT_EQ(Materials().size(), 1u);
    EXPECT_FALSE(log_->Has("hub.SendGeneralFileList"));
}

TEST_F(ClassWndLogicTest, PageKeysStepOnlyAPresentation) {
    Start();
    // Without a presentation the keys must not reach the content screen at all.
    logic_->OnPageUp();
    logic_->OnPageDown();
    EXPECT_TRUE(CallsStartingWith(*log_, {"screen."}).empty());
    rec_.screens->flags().presentation = true;
    logic_->OnPageUp();
    logic_->OnPageDown();
    // Raising the strips also activates the presentation, as the last call in the list shows.
    logic_->RaiseToolStrips();
    EXPECT_EQ(CallsStartingWith(*log_, {"screen."}),
              (std::vector<std::string>{"screen.PreviousSlide", "screen.NextSlide",
                                        "screen.ActivatePresentation"}));
}

TEST_F(ClassWndLogicTest, LoweringPausesAPlayingVideoAndDropsTheStripsFromTheTop) {
    Start();
    rec_.screens->flags().video = true;
    rec_.screens->flags().video_playing = true;
    logic_->LowerToolStrips();
    EXPECT_TRUE(log_->Has("screen.PlayOrPause"));
    // Lowered strips stay visible and just lose their topmost place, unlike minimising, which
    // hides them. Another window, such as the booth, can then lie above them.
    for (const auto& tool : view_.tools) EXPECT_TRUE(tool.shown && !tool.topmost);
    logic_->RaiseToolStrips();
    for (const auto& tool : view_.tools) EXPECT_TRUE(tool.shown && tool.topmost);
}

}  // namespace
}  // namespace lectern
