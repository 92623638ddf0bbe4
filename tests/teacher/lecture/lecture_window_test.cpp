// The lecture screen's windows offscreen, opened as the console opens them,
// with the class module's stand-in library (which makes the pen layer
// "NormalPenWnd" and records its calls), the recording hub, reporter and
// content controller, and the suite's prompts answered by the test: the
// window and its four tool windows, the strips' controls, the booth's
// hand-off, the display change, the switcher with its rows, switch, delete
// and the press outside after touch input, the slide list, the Space key and
// the exit by the lower-left strip.
#include <gtest/gtest.h>

#include <QPainter>
#include <fstream>

#include "callprogram/program_bindings.h"
#include "comm/message_ids.h"
#include "common/dialogs/generic_prompt_wnd.h"
#include "console/stand_in_console.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lecture/class_wnd.h"
#include "lecture/lecture_factory.h"
#include "lecture/lower_strip_wnds.h"
#include "lecture/switch_res_wnd.h"
#include "lecture/tool_bar_wnds.h"
#include "lecture_testing.h"
#include "platform/ui/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "recorder/recorded.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;

// The stand-in console with the program's bindings over the class module's stand-in.
class WindowConsole : public StandInConsole {
  public:
    ProgramBindings program;
    ShellBindings& Bindings() override { return program; }
};

// Runs the whole lecture screen with its real windows and message loop. Each test passes its steps
// to RunLecture and then checks two records: log_ for the hub, reporter and screens, and the
// library's file for the class module.
class LectureWindowTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        g_nGroupTeach = 0;
        // The library appends its calls to this file and learns the path from the environment, so
        // the variable is set before the library is loaded. Each test has its own file, so no
        // calls are carried over.
        record_ = dir_.File("deskpanel.txt");
        ::setenv("CRESTHALL_DESKPANEL_RECORD", record_.c_str(), 1);
        // LECTURE_STANDINS has to be set by whoever runs the suite: it names the folder from which
        // the bindings load the library.
        g_strExeDir = std::string(std::getenv("LECTURE_STANDINS")) + "/";
        ASSERT_TRUE(console_.program.LoadDeskpanel());
        console_.Console().platform.m_folders.PC = dir_.path();
        console_.Console().login.m_strColourScheme = "4";
        console_.Console().login.m_strLayoutSide = "2";
        console_.Console().login.m_user.UserID = "t01";
        console_.Console().platform.m_ftpServer.Url = "ftp://10.0.0.5:21/Teacher/t01";
        // Starts from the services the program uses and replaces only the hub, reporter and
        // screens with recorders; the rest, prompts among them, stay real. The recorders live in
        // the fixture, so the tests can read and steer them.
        factory_ = std::make_shared<ClassLectureFactory>([this](ConsoleOwner& console) {
            LectureServices services = ProgramLectureServices(console);
            services.hub = rec_.hub;
            services.reporter = rec_.reporter;
            services.screens = rec_.screens;
            return services;
        });
    }
    void TearDown() override {
        // The library is released and the global folder emptied, so a later test in this process
        // does not load from here by accident.
        console_.program.FreeDeskpanel();
        g_strExeDir.clear();
        UiTest::TearDown();
    }

    void SetMaterials(std::vector<crest::FileItem> items) {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        console_.Classroom().m_vecMaterials = std::move(items);
    }
    int MaterialCount() {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return static_cast<int>(console_.Classroom().m_vecMaterials.size());
    }
    // The path is formed in the temporary PC folder, but no file is written: the recording screens
    // only note what they were asked to open.
    crest::FileItem Item(const std::string& name) { return {name, "0", name, dir_.File(name), ""}; }
    // The class module's calls: "ShowEBoardWnd(<mode>)", "UpLoadClassFile(<names>)", the
    // others by name.
    std::vector<std::string> DeskpanelCalls() {
        // Reads the file afresh each time, so the result covers all calls since SetUp, in order. A
        // record's first field is the function's name; for two functions one argument is added.
        // at() throws if a record is shorter than expected.
        std::vector<std::string> calls;
        for (const auto& record : crest::recorder::ReadRecorded(record_)) {
            if (record.at(0) == "ShowEBoardWnd")
                calls.push_back("ShowEBoardWnd(" + record.at(2) + ")");
            else if (record.at(0) == "UpLoadClassFile")
                calls.push_back("UpLoadClassFile(" + record.at(8) + ")");
            else
                calls.push_back(record.at(0));
        }
        return calls;
    }
    template <class W = CToolWnd>
    W* Tool(const std::string& title) {
        // Gives null both when no window has the title and when the window is of another class.
        // Many tests use the null to wait for a window to be gone.
        return dynamic_cast<W*>(ui::FromHandle<CToolWnd>(win::FindWindowByTitle(title)));
    }
    // Runs the lecture screen; `step` runs once it is shown, and ends it.
    void RunLecture(std::function<void(CClassWnd&)> step) {
        bool ran = false;
        // Registered before Run(), because Run() does not return until the lecture window closes.
        // The step is thus called from inside the window's own message loop.
        WhenShown<CClassWnd>("课堂讲解", [&](CClassWnd& w) {
            ran = true;
            // A failed ASSERT inside the step leaves only the step, so the window is still closed
            // below and Run() can return.
            step(w);
            // A step may have ended the lecture itself, so the window is closed only if it still
            // exists.
            if (win::IsWindow(w.GetHWND())) w.Close(0);
        });
        screen_ = factory_->CreateLectureScreen(console_);
        screen_->Run();
        // Guards against a test that passes because its step, with all its checks, never ran.
        EXPECT_TRUE(ran);
    }
    // Answers the next prompt with its confirm button.
    void ConfirmNextPrompt() {
        // Call this before the click that brings up the prompt: it only arranges for the answer,
        // which is given when the prompt appears.
        WhenShown<crest::dialogs::CGenericPromptWnd>(
            "GenericPromptWnd", [](crest::dialogs::CGenericPromptWnd& prompt) {
                EXPECT_TRUE(drive::Click(prompt, "comfirmBtn"));
            });
    }
    // The screen as a teacher sees it: the lecture window with the tool windows over it.
    QImage Screen(CClassWnd& w) {
        // The tool windows are separate windows and missing from the lecture window's own grab.
        // They are painted over it at their screen positions, which match the picture's because
        // the lecture window starts at 0,0. The switcher comes last so that it lies on top.
        QImage screen = drive::Grab(w);
        QPainter p(&screen);
        for (const char* title : {"ClassLogoWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd",
                                  "ClassRightMiddleWnd", "SwitchResWnd"}) {
            CToolWnd* tool = Tool(title);
            if (tool == nullptr || !tool->IsVisible()) continue;
            const win::Rect r = tool->GetRect();
            p.drawImage(QPoint(r.x, r.y), drive::Grab(*tool));
        }
        return screen;
    }
    void SavePicture(CClassWnd& w, const std::string& name) {
        const QImage picture = Screen(w);
        picture.save(QString::fromStdString(dir_.File(name)));
        // The copy in the temporary folder is always made; LECTURE_PNG_DIR asks for a second one
        // that outlasts the test.
        if (const char* keep = std::getenv("LECTURE_PNG_DIR"))
            picture.save(QString::fromStdString(std::string(keep) + "/" + name));
    }

    crest::harness::TempDir dir_{"lecture-window"};
    std::string record_;
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::RecordingServices rec_{log_};
    WindowConsole console_;
    std::shared_ptr<ClassLectureFactory> factory_;
    // Declared last, so it is destroyed first, before the factory, console and services it was
    // made from.
    std::unique_ptr<LectureScreen> screen_;
};

TEST_F(LectureWindowTest, TheLectureScreenAndItsToolWindows) {
    SetMaterials({Item("deck.pptx"), Item("photo.jpg")});
    RunLecture([&](CClassWnd& w) {
        EXPECT_EQ(w.GetRect(), (win::Rect{0, 0, 1920, 1080}));
        EXPECT_FALSE(w.IsTopmost());
        EXPECT_EQ(w.Find<ui::Control>("ClassLayout")->GetAttribute("bkcolor"), "#FF02746c");
        EXPECT_FALSE(w.Find<ui::Control>("EmptyTips")->IsVisible());

        // This window is made by the class module's library, so the board must have been shown
        // before the tool windows are created with it as their owner. An owned window stays above
        // its owner, which keeps the strips over the pen layer.
        const win::Hwnd pen_layer = win::FindWindowByTitle("NormalPenWnd");
        ASSERT_NE(pen_layer, 0u);
        // The rectangles hang on the screen's edges. The lower strips end at 1016 + 64 = 1080, the
        // right one 7 from the side (1519 + 394 = 1913), and the tool bar is centred in height at
        // (1080 - 498) / 2 = 291.
        const std::vector<std::pair<std::string, win::Rect>> tools = {
            {"ClassLogoWnd", {7, 6, 95, 54}},
            {"ClassLowerLeftWnd", {7, 1016, 148, 64}},
            {"ClassLowerRightWnd", {1519, 1016, 394, 64}},
            {"ClassRightMiddleWnd", {1830, 291, 80, 498}},
        };
        for (const auto& [title, rect] : tools) {
            CToolWnd* tool = Tool(title);
            ASSERT_NE(tool, nullptr) << title;
            EXPECT_EQ(tool->GetRect(), rect) << title;
            EXPECT_TRUE(tool->IsVisible() && tool->IsTopmost() && tool->IsToolWindow()) << title;
            EXPECT_EQ(tool->GetWindowClassName(), title);
            EXPECT_EQ(win::GetOwner(tool->GetHWND()), pen_layer) << title;
        }
        auto* strip = Tool("ClassLowerRightWnd");
        EXPECT_EQ(strip->Find<ui::Control>("HLayout")->GetFixedWidth(), 394);
        EXPECT_EQ(strip->Find<ui::Control>("ResNumBtn")->GetText(), "2");
        EXPECT_TRUE(strip->Find<ui::Control>("ResNumBtn")->IsVisible());
        // The strip's caption drags it except over its buttons; its corners are round.
        EXPECT_EQ(strip->GetRoundCorner(), QSize(10, 10));
        SavePicture(w, "lecture-screen.png");
    });
    // Checked after the run, so the list is complete. It ends without CloseEBoardWnd because the
    // window was closed directly and not through the strip's exit.
    EXPECT_EQ(DeskpanelCalls(), (std::vector<std::string>{"LogFilePath", "ShowEBoardWnd(Normal)",
                                                          "HideEPenWnd", "ShowEPenWnd"}));
    // The lesson's first material is opened without any click.
    EXPECT_TRUE(log_->Has("screen.OpenContentFile(deck.pptx, " + dir_.File("deck.pptx") + ")"));
}

TEST_F(LectureWindowTest, AnEmptyLessonShowsTheHintInTheMiddle) {
    RunLecture([&](CClassWnd& w) {
        ui::Control* tips = w.Find<ui::Control>("EmptyTips");
        EXPECT_TRUE(tips->IsVisible());
        // The hint is centred: (1920 - 353) / 2 = 783.5 is cut to 783, and (1080 - 152) / 2 = 464.
        EXPECT_EQ(tips->GetPos(), QRect(783, 464, 353, 152));
        // Without a presentation the strip is 164 wide instead of 394. Its right edge stays at
        // 1749 + 164 = 1913, so it shrinks from the left.
        EXPECT_EQ(Tool("ClassLowerRightWnd")->GetRect(), (win::Rect{1749, 1016, 164, 64}));
        EXPECT_FALSE(Tool("ClassLowerRightWnd")->Find<ui::Control>("ResNumBtn")->IsVisible());
        SavePicture(w, "lecture-screen-empty.png");
    });
    EXPECT_TRUE(log_->Has("hub.SwitchPremiumRecording(2)"));
}

TEST_F(LectureWindowTest, TheBoothHandsItsPicturesOverByMessage) {
    SetMaterials({Item("a.jpg")});
    RunLecture([&](CClassWnd&) {
        // The names must be in class.ini in the PC folder before the message is sent, since the
        // message itself carries none. The doubled and the trailing bar add no empty material: one
        // plus two makes three.
        std::ofstream(dir_.File("class.ini")) << "[ClassSet]\nImgs=展台_1.jpg||展台_2.jpg|\n";
        win::PostMessage(win::FindWindowByTitle("课堂讲解"), 3081);
        // A posted message is handled later by the loop, so the count is waited for.
        ASSERT_TRUE(WaitUntilUi([&] { return MaterialCount() == 3; }));
        EXPECT_EQ(Tool("ClassLowerRightWnd")->Find<ui::Control>("ResNumBtn")->GetText(), "3");
        // The first of the new pictures is opened at once, and both names go to the class module
        // in one call, joined by a single bar.
        EXPECT_TRUE(
            log_->Has("screen.OpenContentFile(展台_1.jpg, " + dir_.File("展台_1.jpg") + ")"));
    });
    EXPECT_EQ(DeskpanelCalls(),
              (std::vector<std::string>{"LogFilePath", "ShowEBoardWnd(Normal)", "HideEPenWnd",
                                        "ShowEPenWnd", "UpLoadClassFile(展台_1.jpg|展台_2.jpg)"}));
}

TEST_F(LectureWindowTest, ADisplayChangeMovesEveryStrip) {
    SetMaterials({Item("a.jpg")});
    RunLecture([&](CClassWnd& w) {
        win::SetScreenSize({1280, 720});
        // The result is kept and the screen size put back before anything is asserted. A failed
        // ASSERT would otherwise leave 1280 x 720 for the tests that follow.
        const bool moved = WaitUntilUi([&] {
            return Tool("ClassLowerLeftWnd")->GetRect() == win::Rect{7, 656, 148, 64};
        });
        win::SetScreenSize({1920, 1080});
        ASSERT_TRUE(moved);
        // No events are run after the size is put back, so the strips still stand where 1280 x 720
        // put them: the right one at 1280 - 7 - 164 = 1109, the tool bar at (720 - 498) / 2 = 111.
        EXPECT_EQ(Tool("ClassLogoWnd")->GetRect(), (win::Rect{7, 6, 95, 54}));
        EXPECT_EQ(Tool("ClassLowerRightWnd")->GetRect(), (win::Rect{1109, 656, 164, 64}));
        EXPECT_EQ(Tool("ClassRightMiddleWnd")->GetRect(), (win::Rect{1190, 111, 80, 498}));
        ASSERT_TRUE(WaitUntilUi([&] { return w.GetRect() == win::Rect{0, 0, 1920, 1080}; }));
    });
}

TEST_F(LectureWindowTest, TheSwitcherSwitchesDeletesAndClosesOnAPressOutside) {
    SetMaterials({Item("a.jpg"), Item("b.mp4"), Item("c.docx")});
    RunLecture([&](CClassWnd& w) {
        auto* strip = Tool<CClassLowerRightWnd>("ClassLowerRightWnd");
        ASSERT_TRUE(drive::Click(*strip, "ResNumBtn"));
        auto* switcher = Tool<CSwitchResWnd>("SwitchResWnd");
        ASSERT_NE(switcher, nullptr);
        // The switcher stands on the strip: 616 + 400 = 1016 is the strip's upper edge.
        EXPECT_EQ(switcher->GetRect(), (win::Rect{1499, 616, 340, 400}));
        EXPECT_TRUE(switcher->HasCapture());
        EXPECT_EQ(strip->Find<ui::Control>("SwitchResBtn")->GetAttribute("textcolor"), "#FFFFFFFF");
        EXPECT_EQ(switcher->Find<ui::Control>("ResName_2")->GetText(), "b.mp4");
        // Rows count from 1, and the name of the material now open has its own colour. That is
        // a.jpg, opened when the lecture began.
        EXPECT_EQ(switcher->Find<ui::Control>("ResName_1")->GetAttribute("textcolor"), "#FF009eef");
        EXPECT_EQ(switcher->Find<ui::Control>("SwitchResLayout")->GetAttribute("inset"), "5,9,5,9");
        SavePicture(w, "lecture-switcher.png");

        // A row's name switches to it.
        ASSERT_TRUE(drive::Click(*switcher, "ResName_2"));
        ASSERT_TRUE(WaitUntilUi([&] { return Tool("SwitchResWnd") == nullptr; }));
        EXPECT_TRUE(log_->Has("screen.OpenContentFile(b.mp4, " + dir_.File("b.mp4") + ")"));
        // The strip's button is itself again once the switcher is gone.
        ASSERT_TRUE(WaitUntilUi([&] {
            return strip->Find<ui::Control>("SwitchResBtn")->GetAttribute("textcolor") ==
                   "#FF454646";
        }));

        // A delete asks first.
        ASSERT_TRUE(drive::Click(*strip, "SwitchResBtn"));
        // The confirming answer is arranged first, because the click on the row's delete button is
        // what brings up the question.
        ConfirmNextPrompt();
        // The switcher is looked up again: the earlier pointer belonged to a window that has since
        // closed.
        ASSERT_TRUE(drive::Click(*Tool("SwitchResWnd"), "ResDelete_3"));
        ASSERT_TRUE(WaitUntilUi([&] { return MaterialCount() == 2; }));
        EXPECT_EQ(strip->Find<ui::Control>("ResNumBtn")->GetText(), "2");

        // A press outside after touch input sends the pointer to the bottom row.
        ASSERT_TRUE(drive::Click(*strip, "ResNumBtn"));
        ASSERT_NE(Tool("SwitchResWnd"), nullptr);
        // This marks the strip as used by touch, and that mark is what makes the next press
        // outside move the pointer.
        strip->InputTouch({ui::TouchEventInfo::kBegin, {{1, QPoint(40, 30)}}});
        drive::CursorMoves moves;
        // The point lies outside the switcher, yet the switcher receives the press because it
        // holds the capture. The pointer keeps its x of 900 and goes down to 1016, the strip's
        // upper edge; the touch mark is then cleared, so it works once.
        EXPECT_EQ(drive::ClickScreen(QPoint(900, 300)), Tool("SwitchResWnd"));
        ASSERT_TRUE(WaitUntilUi([&] { return Tool("SwitchResWnd") == nullptr; }));
        EXPECT_EQ(moves.Moves(), (std::vector<QPoint>{QPoint(900, 1016)}));
        EXPECT_FALSE(strip->Strip().Touched());
    });
}

TEST_F(LectureWindowTest, TheSlideListOpensOverThePageButton) {
    SetMaterials({Item("deck.pptx")});
    // Makes the recording screens report an open slide show. It is set before the lecture starts,
    // so the page controls are there from the beginning.
    rec_.screens->flags().presentation = true;
    RunLecture([&](CClassWnd&) {
        auto* strip = Tool("ClassLowerRightWnd");
        ASSERT_TRUE(drive::Click(*strip, "PageBtn"));
        const win::Hwnd list = win::FindWindowByTitle("PPTListWnd");
        ASSERT_NE(list, 0u);
        // Like the switcher, the list ends at the strip's upper edge, 863 + 153 = 1016.
        EXPECT_EQ(win::GetWindowInfo(list)->rect, (win::Rect{1722, 863, 148, 153}));
        EXPECT_TRUE(win::IsWindowVisible(list));
        EXPECT_EQ(strip->Find<ui::Control>("PageBtn")->GetAttribute("normalimage"),
                  kPageListCloseImage);
        // The same button closes the list again, and its image follows the list's state both ways.
        ASSERT_TRUE(drive::Click(*strip, "PageBtn"));
        ASSERT_TRUE(WaitUntilUi([&] { return win::FindWindowByTitle("PPTListWnd") == 0; }));
        EXPECT_EQ(strip->Find<ui::Control>("PageBtn")->GetAttribute("normalimage"),
                  kPageListOpenImage);
        ASSERT_TRUE(drive::Click(*strip, "LastBtn"));
        ASSERT_TRUE(drive::Click(*strip, "NextBtn"));
        EXPECT_TRUE(log_->Has("screen.PreviousSlide") && log_->Has("screen.NextSlide"));
    });
}

TEST_F(LectureWindowTest, SpaceNeverReachesAStripButton) {
    SetMaterials({Item("a.jpg")});
    RunLecture([&](CClassWnd&) {
        for (const char* title : {"ClassLowerLeftWnd", "ClassLowerRightWnd"}) {
            CToolWnd* strip = Tool(title);
            std::vector<win::MessageId> keys;
            // A filter added after the frame's sees what the frame let through.
            strip->AddMessageFilter([&keys](win::Message& m, win::Lresult&) {
                // Returning false lets the message continue, so the filter watches without
                // changing what the strip does.
                if (m.id == win::kWmKeyDown) keys.push_back(static_cast<win::MessageId>(m.wparam));
                return false;
            });
            drive::KeyDown(*strip, Qt::Key_Space);
            drive::KeyDown(*strip, Qt::Key_A);
            // 0x41 is the key code of A. It arrives and Space does not, which shows that the frame
            // holds back Space alone and has not stopped the keyboard altogether.
            EXPECT_EQ(keys, (std::vector<win::MessageId>{0x41})) << title;
        }
        // A Space that got through could press the focused button. The unchanged count and the
        // absence of the waiting notice show that no such press happened.
        EXPECT_EQ(MaterialCount(), 1);
        EXPECT_FALSE(log_->Has("waiting.Show(正在加载资料，请稍候...)"));
    });
}

TEST_F(LectureWindowTest, TheLowerLeftStripEndsTheLecture) {
    SetMaterials({Item("a.jpg")});
    bool ended = false;
    RunLecture([&](CClassWnd& w) {
        // Ending the lecture asks first, so the answer is arranged before the click.
        ConfirmNextPrompt();
        ASSERT_TRUE(drive::Click(*Tool("ClassLowerLeftWnd"), "MainWndBtn"));
        // Read inside the step, before RunLecture closes the window on its own account; afterwards
        // it could not be told who closed it.
        ended = !win::IsWindowVisible(w.GetHWND());
    });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(log_->Has("screen.CloseAll"));
    EXPECT_TRUE(log_->Has("reporter.RecordResourceEvent(1, , , 1 materials)"));
    // The board is closed last, after the contents, and the loop below checks that no strip is
    // left behind without its lecture window.
    EXPECT_EQ(DeskpanelCalls().back(), "CloseEBoardWnd");
    for (const char* title : {"ClassLogoWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd",
                              "ClassRightMiddleWnd", "课堂讲解"})
        EXPECT_EQ(win::FindWindowByTitle(title), 0u) << title;
}

TEST_F(LectureWindowTest, AnUnreadQuestionBlinksTheMoreButtonUntilTheListIsOpened) {
    RunLecture([&](CClassWnd& w) {
        auto* bar = dynamic_cast<CClassRightMiddleWnd*>(Tool("ClassRightMiddleWnd"));
        ASSERT_NE(bar, nullptr);
        {
            // Two questions of which one was seen leave one unread. The braces release the mutex
            // before the message is sent, as its handling has to look at the same list.
            std::lock_guard lock(console_.Classroom().question_mutex);
            console_.Classroom().m_vecStudentQuestions.resize(2);
            console_.Classroom().m_nQuestionsSeen = 1;
        }
        // SendMessage returns only when the bar has handled the message, so the badge can be
        // checked on the next line.
        win::SendMessage(bar->GetHWND(), crest::comm::WM_TOOLBAR_REFRESH_MSG, 0, 0);
        EXPECT_TRUE(bar->Find<ui::Control>("MoreMessageLab")->IsVisible());
        // The blink's frames over its 50-tick cycle, the pop-up closed.
        const std::string plain = MoreButtonImages(0, false).normal;
        // The table follows one cycle: frame 0 at tick 1, frame 2 at tick 2, frame 1 from 3 to 15,
        // then frame 0 for the rest.
        const struct {
            int tick;
            int frame;
        } frames[] = {{1, 0}, {2, 2}, {3, 1}, {15, 1}, {16, 0}, {17, 0}, {18, 0}, {50, 0}};
        for (const auto& f : frames) {
            // Sends timer messages until the counter stands at the wanted tick, instead of waiting
            // for real time. Both sides are taken modulo 50, so tick 50 is matched by a remainder
            // of 0.
            while (bar->Logic().BlinkTicks() % 50 != f.tick % 50)
                win::SendMessage(bar->GetHWND(), win::kWmTimer, 1, 0);
            EXPECT_EQ(bar->Find<ui::Control>("MoreBtn")->GetAttribute("normalimage"),
                      MoreButtonImages(f.frame, false).normal)
                << f.tick;
        }
        // The pop-up opens left of the bar (side "2") with its badge.
        ASSERT_TRUE(drive::Click(*bar, "MoreBtn"));
        auto* popup = dynamic_cast<CToolWnd*>(Tool("ClassMoreFuncWnd"));
        ASSERT_NE(popup, nullptr);
        // The pop-up is 350 wide and starts 360 left of the bar, which leaves a gap of 10. Its top
        // is 100 below the bar's.
        EXPECT_EQ(popup->GetRect(), (win::Rect{1830 - 360, 291 + 100, 350, 350}));
        EXPECT_TRUE(popup->Find<ui::Control>("QuestionNumLab")->IsVisible());
        EXPECT_TRUE(popup->HasCapture());
        ASSERT_TRUE(drive::Click(*popup, "StuQuestionBtn"));
        EXPECT_TRUE(WaitUntilUi([&] { return Tool("ClassMoreFuncWnd") == nullptr; }));
        {
            std::lock_guard lock(console_.Classroom().question_mutex);
            // Opening the question list counts all its entries as seen. That ends the unread
            // state, so the badge and the blinking stop.
            EXPECT_EQ(console_.Classroom().m_nQuestionsSeen, 2);
        }
        EXPECT_TRUE(WaitUntilUi([&] {
            return !bar->Find<ui::Control>("MoreMessageLab")->IsVisible() &&
                   bar->Find<ui::Control>("MoreBtn")->GetAttribute("normalimage") == plain;
        }));
        SavePicture(w, "lecture-tool-bar.png");
    });
    EXPECT_EQ(DeskpanelCalls().back(), "StudentQuestion");
}

TEST_F(LectureWindowTest, APressOutsideThePopUpAfterTouchMovesThePointerToTheEdge) {
    RunLecture([&](CClassWnd&) {
        auto* bar = dynamic_cast<CClassRightMiddleWnd*>(Tool("ClassRightMiddleWnd"));
        ASSERT_NE(bar, nullptr);
        // As with the switcher, the press outside moves the pointer only after touch input, so the
        // bar is touched first.
        drive::Touch(*bar, ui::TouchEventInfo::kBegin, {{1, {40, 300}, ui::TouchPoint::kPressed}});
        ASSERT_TRUE(drive::Click(*bar, "MoreBtn"));
        auto* popup = Tool("ClassMoreFuncWnd");
        ASSERT_NE(popup, nullptr);
        drive::CursorMoves moves;
        // The point is relative to the pop-up, so -200 lies to the left of it. The press closes
        // the pop-up and sends the pointer to x = 1912, 8 from the right edge.
        drive::ClickAt(*popup, QPoint(-200, 40));
        ASSERT_EQ(moves.Moves().size(), 1u);
        EXPECT_EQ(moves.Moves()[0].x(), 1920 - 8);
        EXPECT_TRUE(WaitUntilUi([&] { return Tool("ClassMoreFuncWnd") == nullptr; }));
    });
}

TEST_F(LectureWindowTest, CollapsingHidesTheStripsAndExpandingShowsThemAgain) {
    RunLecture([&](CClassWnd&) {
        auto* bar = dynamic_cast<CClassRightMiddleWnd*>(Tool("ClassRightMiddleWnd"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(drive::Click(*bar, "PickUpBtn"));
        // Collapsed, the bar is 62 x 56 and sits against the right edge at x = 1858. Its y is 434
        // below the full bar's top: 434 + 291 = 725.
        EXPECT_EQ(bar->GetRect(), (win::Rect{1920 - 62, 434 + (1080 - 498) / 2, 62, 56}));
        EXPECT_TRUE(g_bToolBarCollapsed);
        for (const char* title : {"ClassLogoWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd"})
            EXPECT_FALSE(Tool(title)->IsVisible()) << title;
        ASSERT_TRUE(drive::Click(*bar, "ExpandBtn"));
        // Expanding restores the exact rectangle from before, and the other strips return with it.
        EXPECT_EQ(bar->GetRect(), (win::Rect{1830, 291, 80, 498}));
        EXPECT_FALSE(g_bToolBarCollapsed);
        for (const char* title : {"ClassLogoWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd"})
            EXPECT_TRUE(Tool(title)->IsVisible()) << title;
    });
    const auto calls = DeskpanelCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "HideEPenWnd"), calls.end());
}

TEST_F(LectureWindowTest, RecordingInATimetabledLessonShowsOnlyTheTimetablePrompt) {
    // This is what blocks the recording. The user is logged in, so a missing login cannot be the
    // reason for the prompt.
    console_.Console().course.m_bScheduledLesson = true;
    console_.Console().login.m_user.UserName = "王老师";
    console_.logged_in = true;
    RunLecture([&](CClassWnd&) {
        auto* bar = dynamic_cast<CClassRightMiddleWnd*>(Tool("ClassRightMiddleWnd"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(drive::Click(*bar, "MoreBtn"));
        auto* popup = Tool("ClassMoreFuncWnd");
        ASSERT_NE(popup, nullptr);
        bool prompted = false;
        WhenShown<crest::dialogs::CGenericPromptWnd>(
            "GenericPromptWnd", [&](crest::dialogs::CGenericPromptWnd& prompt) {
                prompted = true;
                prompt.Close(1);
            });
        ASSERT_TRUE(drive::Click(*popup, "RecordBtn"));
        // The click returns after the prompt has been shown and closed, so the flag can be read at
        // once. The checks below make sure that no recording window was opened behind it.
        EXPECT_TRUE(prompted);
        EXPECT_EQ(win::FindProcessWindowByTitle("RecordWnd"), 0u);
        EXPECT_EQ(win::FindProcessWindowByTitle("RecordShadowWnd"), 0u);
    });
}

// The booth button reaches the booth start: without the booth installed, the
// tip over the bar, and the strips stay up.
TEST_F(LectureWindowTest, TheBoothButtonWithoutTheBoothOnlyPromptsOverTheBar) {
    RunLecture([&](CClassWnd&) {
        auto* bar = dynamic_cast<CClassRightMiddleWnd*>(Tool("ClassRightMiddleWnd"));
        ASSERT_NE(bar, nullptr);
        win::Hwnd owner = 0;
        WhenShown<crest::dialogs::CGenericPromptWnd>(
            "GenericPromptWnd", [&](crest::dialogs::CGenericPromptWnd& prompt) {
                // The owner is read while the prompt exists; after the click has returned there is
                // no window left to ask.
                owner = win::GetOwner(prompt.GetHWND());
                prompt.Close(1);
            });
        ASSERT_TRUE(drive::Click(*bar, "BoothBtn"));
        // Owned by the bar, the prompt appears above it even though the bar is topmost. The bar
        // stays topmost, as no booth has taken over the screen.
        EXPECT_EQ(owner, bar->GetHWND());
        EXPECT_TRUE(bar->IsTopmost());
    });
}

TEST_F(LectureWindowTest, TheRemoteBlackboardOpensTheBoardAndLowersTheStrips) {
    RunLecture([&](CClassWnd& w) {
        // Called directly, as no button is involved when the board is opened remotely.
        w.OpenBlackboard();
        // The bar gives up being topmost so that it does not lie over the board.
        EXPECT_FALSE(Tool("ClassRightMiddleWnd")->IsTopmost());
        EXPECT_TRUE(log_->Has("hub.SwitchPremiumRecording(1)"));
    });
    const auto calls = DeskpanelCalls();
    // Searched for anywhere in the list, since the lecture's start has already recorded
    // ShowEBoardWnd in its Normal mode and other calls may follow.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowEBoardWnd(eBoard)"), calls.end());
}

}  // namespace
}  // namespace lectern
