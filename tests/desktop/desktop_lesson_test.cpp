// The lesson's main steps on a real X screen, in the set-up that
// $CRESTHALL_DESKTOP_SETUP names (bare, openbox, openbox-picom): the teacher program
// runs as its own process against the lesson's peers on loopback (the
// platform peer with a class, the FTP server, the lesson as a live course
// with its chat on prosody and its notices on mosquitto, the students at
// their desks), driven only by the real pointer and keys, and every check
// is on a grab of the root window (or on the file the program saved).
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/lectern_app.h"
#include "desktop_driver.h"
#include "desktop_steps.h"
#include "harness/desktop_session.h"
#include "harness/harness.h"
#include "lectern_process.h"
#include "lesson_live_course.h"
#include "lesson_services.h"
#include "platform/com/runtime.h"
#include "platform/net/adapters.h"
#include "probe_client.h"
#include "screen_pictures.h"
#include "shell/registry_config.h"
#include "student_class.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

constexpr int kClassSize = 6;
// One step's wait on a loaded machine: each ends as soon as what it waits for holds.
constexpr auto kStepDeadline = 90s;
// The platform peer's demo teacher and class.
constexpr const char* kTeacherAccount = "teacher01";
constexpr const char* kTeacherPassword = "123456";
constexpr const char* kClassName = "七年级1班语文";
// The lesson's material on the desktop: a document and a picture of one colour.
constexpr const char* kDocument = "第一课讲义.txt";
constexpr const char* kPicture = "课文插图.png";
constexpr QRgb kPictureColour = 0xff1e7a3c;
// The head of the attendance sheet and of the add-material dialog.
constexpr QRgb kPopupHead = 0xff2d8cf0;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

QRect RectOf(const ScreenRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// The mean brightness (0..255) of `image` outside `hole`.
double BrightnessAround(const QImage& image, const QRect& hole) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (hole.contains(x, y)) continue;
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

std::string Percent(double share) { return std::to_string(static_cast<int>(share * 100)) + "%"; }

// What is wrong with a pop-up at `popup` on `grab` over the screen that
// `under` showed before it: its head (the top `head_height` rows) shows in
// the head colour, and the screen around it is dimmed, not hidden: it keeps
// at least `kept` of its brightness (a black mask keeps none). "" when
// nothing is.
std::string PopupOverDimmedScreen(const QImage& grab, const QImage& under, const QRect& popup,
                                  int head_height, double kept) {
    std::string problem;
    const double head =
        ShareOf(grab, QRect(popup.x(), popup.y(), popup.width(), head_height), kPopupHead);
    if (head < 0.6) problem += "its head shows " + Percent(head) + " of its blue; ";
    const double dimmed =
        BrightnessAround(grab, popup) / std::max(1.0, BrightnessAround(under, popup));
    if (dimmed < kept)
        problem +=
            "around it the screen keeps " + Percent(dimmed) + " of its brightness (a black mask); ";
    return problem;
}

class DesktopLesson : public ::testing::Test {
  protected:
    // The login component, the login server's decoder and the drawing
    // control, registered once: a library loaded again does not start twice.
    static void SetUpTestSuite() {
        for (const char* lib : {"GATEPASS_LIB", "DECODER_LIB", "INKBOARD_LIB"}) {
            crest::com::Error error;
            if (crest::com::RegisterServer(Env(lib), &error) != crest::com::HResult::kOk)
                registered_ += std::string(lib) + ": " + error.text + "; ";
        }
    }
    void SetUp() override {
        crest::harness::DesktopSetup setup;
        ASSERT_TRUE(crest::harness::ParseDesktopSetup(Env("CRESTHALL_DESKTOP_SETUP"), &setup))
            << "CRESTHALL_DESKTOP_SETUP names no set-up";
        ASSERT_TRUE(platform_.Start()) << platform_.error();
        ASSERT_TRUE(ftp_.Start()) << ftp_.error();
        ASSERT_TRUE(broker_.Start()) << broker_.error();
        ASSERT_TRUE(chat_.Start()) << chat_.error();
        ASSERT_EQ(registered_, "") << "the components the program creates: " << registered_;
        PointTheProgramAtThePeers();
        PutMaterialsOnTheDesktop();

        session_ = std::make_unique<crest::harness::DesktopSession>(setup);
        ASSERT_TRUE(session_->ok()) << session_->error();
        screen_ = std::make_unique<XScreen>(session_->name());
        ASSERT_TRUE(screen_->ok()) << screen_->error();
        ASSERT_TRUE(screen_->SetWallpaper()) << "the screen does not show its wallpaper";
        desktop_ = ToImage(screen_->GrabRoot());
        // Qt WebEngine (the document viewer) starts as root only without its sandbox.
        std::vector<std::string> env = {"CRESTHALL_ADAPTERS=" + adapters_,
                                        "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-zygote"};
        if (::geteuid() == 0) env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        ASSERT_TRUE(program_.Start(Env("CRESTHALL_PROGRAM_DIR"), session_->name(), env))
            << program_.error();
        probe_ = std::make_unique<ProbeClient>(program_.probe_socket());
        driver_ =
            std::make_unique<DesktopDriver>(*screen_, *probe_, GrabFolder(setup), kStepDeadline);
    }

    void TearDown() override {
        if (!program_.Running() && program_.exit_code() != 0)
            ADD_FAILURE() << "the program ended early with " << program_.exit_code()
                          << " (128 + N: signal N)";
        program_.Stop();
        students_.Stop();
        if (HasFailure())
            std::printf("[desktop] the end of the program's log:\n%s\n",
                        program_.LogTail().c_str());
    }

    // Grabs stay in $DESKTOP_GRAB_DIR/<set-up>/<test> when set, else in the run's folder.
    std::string GrabFolder(crest::harness::DesktopSetup setup) const {
        const std::string keep = Env("DESKTOP_GRAB_DIR");
        return (keep.empty() ? dir_.path() + "/grabs" : keep) + "/" +
               crest::harness::DesktopSetupName(setup) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string SkinFolder() const { return program_.program_folder() + "/skin"; }

    // The platform, the classroom port and the FTP share; the broker as the
    // messaging service; the machine's adapter as the platform knows it.
    void PointTheProgramAtThePeers() {
        lectern::WriteRegString(lectern::kWebServiceKey, "WebServiceIP", "127.0.0.1");
        lectern::WriteRegString(lectern::kWebServiceKey, "WebServicePort",
                                std::to_string(platform_.port()));
        lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomPortValue,
                                std::to_string(port_));
        lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomListenValue, "127.0.0.1");
        lectern::WriteRegString(lectern::kLecternKey, "FtpPath", dir_.File("ftp"));
        ASSERT_TRUE(platform_.SetAnswer(lesson::PlatformAnswer(
            "/Orbhall/WebApi/Server.ashx", "method=GetFtpServerInfo",
            R"({"error":"0","data":[{"Url":")" + ftp_.Url() + R"(","UserName":")" + ftp_.user() +
                R"(","UserPwd":")" + ftp_.password() + R"("}]})")));
        // The lesson is the teacher's live course in this room: its chat on
        // prosody, its notices on the broker, which stands as the messaging service.
        ASSERT_TRUE(live_.Prepare(kTeacherAccount, kClassName, dir_.File("topic")))
            << live_.error();
        crest::net::Adapter wired;
        wired.name = "eth0";
        wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x81};
        wired.addresses = {{"127.0.0.1", "255.0.0.0"}, {"10.0.0.7", "255.255.255.0"}};
        ASSERT_TRUE(crest::net::WriteAdapterTable(adapters_, {wired}));
    }

    // The lesson's material on the teacher's desktop, which the test's own
    // user folders name.
    void PutMaterialsOnTheDesktop() {
        const std::string desktop = dir_.File("desktop");
        std::filesystem::create_directories(desktop);
        ASSERT_TRUE(crest::harness::WriteFile(desktop + "/" + kDocument, "第一课的讲义"));
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        ASSERT_TRUE(picture.save(QString::fromStdString(desktop + "/" + kPicture)));
        const std::string config = Env("XDG_CONFIG_HOME");
        ASSERT_FALSE(config.empty()) << "the test's home names its config folder";
        std::filesystem::create_directories(config);
        ASSERT_TRUE(crest::harness::WriteFile(config + "/user-dirs.dirs",
                                              "XDG_DESKTOP_DIR=\"" + desktop + "\"\n"));
    }

    // The live course's chat server: the program registers the teacher's
    // account in-band and logs in with a plain password.
    static crest::harness::ProsodyFixture::Options ChatOptions() {
        crest::harness::ProsodyFixture::Options options;
        options.registration = true;
        options.extra_config = R"(disable_sasl_mechanisms = { "SCRAM-SHA-1", "SCRAM-SHA-256" })";
        return options;
    }

    static crest::harness::PlatformPeerFixture::Options PeerOptions() {
        crest::harness::PlatformPeerFixture::Options options;
        options.class_size = kClassSize;
        return options;
    }

    // The window that the first stroke's press reaches.
    std::string PressedAt(const std::vector<std::vector<ScreenPoint>>& strokes) {
        return screen_->TitleOf(screen_->WindowAt(strokes.front().front()));
    }

    void LogInWithTheClass() {
        DesktopDriver& d = *driver_;
        ASSERT_TRUE(LogIn(d, kTeacherAccount, kTeacherPassword)) << d.failure();
        ASSERT_TRUE(ChooseTheClass(d, kClassName)) << d.failure();
        d.ParkPointer();
        EXPECT_TRUE(d.WaitForScreen("the main window", [&](const QImage& grab) -> std::string {
            const auto main = d.Shown(kMainTitle);
            if (!main) return "it is not shown";
            const QRect r = RectOf(main->rect);
            const double covered = ChangedShare(grab.copy(r), desktop_.copy(r));
            return covered > 0.5 ? "" : "it covers " + Percent(covered) + " of the desktop";
        })) << d.failure();
        d.Save(d.Grab(), "main-window");
    }

    // The roll call from the main window: the class signs in, the attendance
    // sheet shows over the dimmed roll call; both close.
    void CallTheRoll() {
        DesktopDriver& d = *driver_;
        ASSERT_TRUE(d.WaitFor("the classroom server to listen", [&] {
            return crest::harness::PortAccepts(port_);
        })) << d.failure();
        students_.Start(port_, kStepDeadline);
        ASSERT_TRUE(d.WaitFor("the class to come into the classroom",
                              [&] { return students_.Introduced() == kClassSize; }))
            << d.failure() << students_.Failures();
        ASSERT_TRUE(d.Click(kMainTitle, "RollCallBtn")) << d.failure();
        ASSERT_TRUE(d.WaitShown("RollCallWnd")) << d.failure();
        ASSERT_TRUE(d.WaitFor("the class to sign in", [&] {
            return students_.SignedIn() == kClassSize;
        })) << d.failure();
        d.ParkPointer();
        const QImage roll_call = d.Grab();
        d.Save(roll_call, "roll-call");
        ASSERT_TRUE(d.Click("RollCallWnd", "list")) << d.failure();
        ASSERT_TRUE(d.WaitShown("AttenderWnd")) << d.failure();
        d.ParkPointer();
        EXPECT_TRUE(d.WaitForScreen(
            "the attendance sheet over the dimmed roll call",
            [&](const QImage& grab) {
                const auto sheet = d.Shown("AttenderWnd");
                if (!sheet) return std::string("the sheet is not shown");
                const QRect r = RectOf(sheet->rect);
                std::string problem = PopupOverDimmedScreen(grab, roll_call, r, 60, 0.5);
                const double body =
                    ShareOf(grab, r.adjusted(0, 100, 0, -84), qRgb(255, 255, 255), 8);
                if (body < 0.3) problem += "its rows show " + Percent(body) + " white";
                return problem;
            }))
            << d.failure();
        d.Save(d.Grab(), "attendance-sheet");
        ASSERT_TRUE(d.Click("AttenderWnd", "close")) << d.failure();
        ASSERT_TRUE(d.WaitGone("AttenderWnd")) << d.failure();
        ASSERT_TRUE(d.Click("RollCallWnd", "quit")) << d.failure();
        ASSERT_TRUE(d.WaitGone("RollCallWnd")) << d.failure();
    }

    // The blackboard from the main window: green, the ink of three pointer
    // strokes, saved as a picture that holds the ink.
    void WriteOnTheBoard() {
        DesktopDriver& d = *driver_;
        ASSERT_TRUE(OpenTheBoard(d)) << d.failure();
        d.ParkPointer();
        QImage green(desktop_.size(), QImage::Format_RGB32);
        green.fill(kBoardGreen);
        const auto strokes = ThreeStrokes(screen_->width(), screen_->height());
        const QRect page(200, 120, screen_->width() - 400, screen_->height() - 280);
        // Its top-left corner holds the logo and nothing else over the page
        // (no window of the drawing control's own).
        const QImage logo(QString::fromStdString(SkinFolder() + "/deskpanel/eboard/9.png"));
        const QRect corner(0, 0, 400, 120);
        EXPECT_TRUE(d.WaitForScreen("the green board with its logo", [&](const QImage& grab) {
            std::string problem;
            const double share = ShareOf(grab, page, kBoardGreen);
            if (share < 0.95) problem += "the page is " + Percent(share) + " board green; ";
            const auto badge = d.Shown(kBoardLogo);
            if (!badge) return problem + "the logo is not shown";
            const QRect at = RectOf(badge->rect);
            const double shown = PictureShown(grab, at.topLeft(), logo);
            if (shown < 0.9) problem += "the logo shows " + Percent(shown) + " of its picture; ";
            const double over = ChangedShare(grab.copy(corner), green.copy(corner), {at});
            if (over > 0.01) problem += Percent(over) + " of the page's top-left corner is covered";
            return problem;
        })) << d.failure();
        Draw(d, strokes);
        EXPECT_TRUE(d.WaitForScreen(
            "the ink of three pointer strokes on the green board",
            [&](const QImage& grab) {
                const double ink = InkShare(grab, strokes, green);
                const double board = ShareOf(grab, page, kBoardGreen);
                if (ink >= 0.9 && board > 0.85) return std::string();
                return "ink at " + Percent(ink) + " of the strokes' points, the page " +
                       Percent(board) + " board green; a press there reaches " + PressedAt(strokes);
            }))
            << d.failure();
        d.Save(d.Grab(), "board-with-ink");
        SaveTheBoard(strokes, green);
    }

    // "保存": the save dialog takes a folder typed in, where the board's page
    // goes as a picture of the screen's page area (from 100, 60).
    void SaveTheBoard(const std::vector<std::vector<ScreenPoint>>& strokes, const QImage& green) {
        DesktopDriver& d = *driver_;
        const std::string folder = dir_.File("saved-board");
        ASSERT_TRUE(d.Click(kBoardFileBar, "save")) << d.failure();
        const auto dialog_shown = [&] {
            for (const StackedWindow& w : screen_->Stacking())
                if (w.mapped && w.title == "保存白板") return true;
            return false;
        };
        ASSERT_TRUE(d.WaitFor("the save dialog 保存白板", dialog_shown)) << d.failure();
        screen_->Chord("Control_L", "a");
        screen_->Type(folder);
        screen_->Key("Return");
        // A completion list that came up while typing takes a Return for
        // itself: as a teacher would, Return again while the dialog stays.
        auto pressed = std::chrono::steady_clock::now();
        std::string saved;
        ASSERT_TRUE(d.WaitFor("the board's picture in " + folder, [&] {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (entry.path().extension() == ".bmp" && entry.file_size() > 0)
                    saved = entry.path().string();
            const auto now = std::chrono::steady_clock::now();
            if (saved.empty() && now - pressed > 2s && dialog_shown()) {
                screen_->Key("Return");
                pressed = now;
            }
            return !saved.empty();
        })) << d.failure();
        const QImage picture(QString::fromStdString(saved));
        ASSERT_FALSE(picture.isNull()) << saved << " is no picture";
        const double ink =
            InkShare(picture.convertToFormat(QImage::Format_RGB32), strokes,
                     green.copy(100, 60, picture.width(), picture.height()), QPoint(-100, -60));
        EXPECT_GE(ink, 0.9) << saved << " holds the ink at " << Percent(ink)
                            << " of the strokes' points";
        EXPECT_GT(ShareOf(picture, picture.rect(), kBoardGreen), 0.8)
            << saved << " is not the green board";
        ASSERT_TRUE(d.WaitGone("MaskWnd")) << d.failure();
    }

    // The stopwatch, the ruler and the protractor from the board's tool
    // palette, each opened and closed, in both orders, then the magnifier
    // over the whole screen; each leaves the board as it was.
    void UseTheTools() {
        DesktopDriver& d = *driver_;
        d.ParkPointer();
        const QImage before = d.Grab();
        struct Tool {
            const char* button;
            const char* window;
            const char* close;
            // Where the close button's picture lies in it (all of it when
            // empty): the magnifier's is a small cross on a dim tile.
            QRect mark;
            bool panel;  // covers part of the board, not all of the screen
        };
        const Tool stopwatch{"TimerWndbtn", "TimerWnd", "btn_close", {}, true};
        const Tool ruler{"Rulerbtn", "RulerMainWnd", "btn_close", {}, true};
        const Tool protractor{"Protractorbtn", "CProtratorMain", "btn_close", {}, true};
        const Tool magnifier{"Searchlightbtn", "Magnifyer", "closebtn", {16, 8, 18, 18}, false};
        for (const auto& order :
             {std::vector{stopwatch, ruler, protractor}, std::vector{protractor, ruler, stopwatch},
              std::vector{magnifier}}) {
            for (const Tool& tool : order) {
                const char* window = tool.window;
                ASSERT_TRUE(d.Click(kBoardToolBar, "tool")) << d.failure();
                ASSERT_TRUE(d.Click("KitbagWnd", tool.button)) << d.failure();
                ASSERT_TRUE(d.WaitShown(window)) << d.failure();
                d.ParkPointer();
                // The tool over the board: its close button in sight, and a
                // panel leaves the board in sight around it (each covers less
                // than a fifth of the screen).
                EXPECT_TRUE(d.WaitForScreen(
                    std::string(window) + " over the board",
                    [&](const QImage& grab) {
                        const auto close = d.ShownControl(window, tool.close);
                        if (!close) return std::string("its close button is not shown");
                        QRect mark = RectOf(*close);
                        if (!tool.mark.isEmpty()) mark = tool.mark.translated(mark.topLeft());
                        const double shown = ChangedShare(grab.copy(mark), before.copy(mark));
                        const double changed = ChangedShare(
                            grab, before, WindowRects(d, {kBoardToolBar, "KitbagWnd"}));
                        std::string problem;
                        if (shown < 0.3)
                            problem += "its close button shows at " + Percent(shown) + "; ";
                        if (tool.panel && changed > 0.25)
                            problem += Percent(changed) + " of the board is hidden";
                        return problem;
                    }))
                    << d.failure();
                d.Save(d.Grab(), std::string("tool-") + window);
                ASSERT_TRUE(d.Click(window, tool.close)) << d.failure();
                ASSERT_TRUE(d.WaitGone(window)) << d.failure();
                d.ParkPointer();
                const std::string left = std::string("nothing of ") + window + " left";
                EXPECT_TRUE(d.WaitForScreen(left, [&](const QImage& grab) {
                    const double changed =
                        ChangedShare(grab, before, WindowRects(d, {kBoardToolBar, "KitbagWnd"}));
                    return changed < 0.005 ? "" : Percent(changed) + " of the screen changed";
                })) << d.failure();
            }
        }
    }

    // The desktop pen from the main window: the desktop shows under its ink.
    void DrawOnTheDesktop() {
        DesktopDriver& d = *driver_;
        ASSERT_TRUE(d.Click(kMainTitle, "minBtn")) << d.failure();
        ASSERT_TRUE(d.WaitShown(kDesktopPenBar)) << d.failure();
        ASSERT_TRUE(d.WaitGone(kMainTitle)) << d.failure();
        ASSERT_TRUE(d.Click(kDesktopPenBar, "pen")) << d.failure();
        const auto strokes = ThreeStrokes(screen_->width(), screen_->height());
        // The strokes begin as soon as the pen is chosen: a press there
        // reaches its canvas (or the canvas's drawing control), or its tool
        // bar is off the screen while the canvases take their pictures of the
        // screen below, and the first stroke still inks.
        const ScreenPoint start = strokes.front().front();
        const auto pen = d.ShownControl(kDesktopPenBar, "pen");
        ASSERT_TRUE(pen) << d.failure();
        const ScreenPoint on_pen = pen->Centre();
        ASSERT_TRUE(d.WaitFor("the pen chosen",
                              [&] {
                                  return d.Reaching(kDesktopPenCanvas, start).empty() ||
                                         d.Reaching(kDrawingControl, start).empty() ||
                                         !d.Reaching(kDesktopPenBar, on_pen).empty();
                              }))
            << d.failure() << "a press there reaches " << PressedAt(strokes);
        Draw(d, strokes);
        EXPECT_TRUE(d.WaitForScreen("the desktop under the desktop pen's ink", [&](const QImage&
                                                                                       grab) {
            std::vector<QRect> except = AroundStrokes(strokes);
            for (const QRect& r : WindowRects(d, {kDesktopPenHandle, kDesktopPenBar}))
                except.push_back(r);
            const double changed = ChangedShare(grab, desktop_, except);
            const double ink = InkShare(grab, strokes, desktop_);
            if (changed < 0.02 && ink >= 0.9) return std::string();
            return Percent(changed) + " of the desktop covered, ink at " + Percent(ink) +
                   " of the strokes' points; a press there reaches " + PressedAt(strokes);
        })) << d.failure();
        d.Save(d.Grab(), "desktop-pen");
        ASSERT_TRUE(d.Click(kDesktopPenBar, "close")) << d.failure();
        ASSERT_TRUE(d.WaitGone(kDesktopPenTitle)) << d.failure();
        // The pen's end hands the program its picture's path, empty here: the
        // program begins the class with it, and when it opens that material
        // first it says the file is missing.
        std::optional<std::chrono::steady_clock::time_point> since;
        ASSERT_TRUE(d.WaitFor("the lecture screen with no prompt in front for a second", [&] {
            const auto now = std::chrono::steady_clock::now();
            if (d.ShownControl(kPromptTitle, "MessageText", std::string("当前文件不存在！")))
                d.Click(kPromptTitle, "comfirmBtn");
            if (!d.Shown(kLectureTitle) || d.Shown(kPromptTitle)) {
                since.reset();
                return false;
            }
            if (!since) since = now;
            return now - *since >= 1s;
        })) << d.failure();
        ASSERT_TRUE(EndTheLesson(d)) << d.failure();
    }

    // The program closes from the main window and leaves the desktop as it was.
    void ExitTheProgram() {
        DesktopDriver& d = *driver_;
        const int pid = program_.pid();
        ASSERT_TRUE(CloseTheProgram(d)) << d.failure();
        ASSERT_TRUE(program_.WaitForExit(kStepDeadline)) << "the program did not end";
        EXPECT_EQ(program_.exit_code(), 0);
        for (const StackedWindow& w : screen_->Stacking())
            EXPECT_FALSE(w.mapped && w.pid == pid)
                << "the program's window " << w.title << " stays";
        const double changed = ChangedShare(ToImage(screen_->GrabRoot()), desktop_);
        EXPECT_LT(changed, 0.01) << d.Account(Percent(changed) +
                                              " of the desktop differs after the program's end");
    }

    static inline std::string registered_;  // why a registration failed
    crest::harness::TempDir dir_{"desktop"};
    std::string adapters_ = dir_.File("adapters");
    int port_ = crest::harness::FreeLoopbackPort();
    crest::harness::PlatformPeerFixture platform_{PeerOptions()};
    crest::harness::FtpFixture ftp_;
    crest::harness::MosquittoFixture broker_;
    crest::harness::ProsodyFixture chat_{ChatOptions()};
    lesson::LessonLiveCourse live_{platform_, chat_, broker_};
    lesson::StudentClass students_{lesson::DemoClass(kClassSize)};
    std::unique_ptr<crest::harness::DesktopSession> session_;
    std::unique_ptr<XScreen> screen_;
    QImage desktop_;  // the screen before the program showed anything
    LecternProcess program_{dir_.File("lectern")};
    std::unique_ptr<ProbeClient> probe_;
    std::unique_ptr<DesktopDriver> driver_;
};

TEST_F(DesktopLesson, TheRollCallsAttendanceSheet) {
    LogInWithTheClass();
    if (HasFatalFailure()) return;
    CallTheRoll();
}

TEST_F(DesktopLesson, TheBoardItsToolsTheDesktopPenAndTheExit) {
    LogInWithTheClass();
    if (HasFatalFailure()) return;
    WriteOnTheBoard();
    if (HasFatalFailure()) return;
    UseTheTools();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CloseTheBoard(*driver_)) << driver_->failure();
    DrawOnTheDesktop();
    if (HasFatalFailure()) return;
    ExitTheProgram();
}

TEST_F(DesktopLesson, TheLectureScreensBarsStayAboveItAndItsMaterial) {
    DesktopDriver& d = *driver_;
    LogInWithTheClass();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BeginTheLesson(d)) << d.failure();
    const auto bars_shown = [&](const QImage& grab) { return BarsNotShown(d, grab, SkinFolder()); };
    d.ParkPointer();
    EXPECT_TRUE(d.WaitForScreen("the tool bars above the lecture screen", bars_shown))
        << d.failure();
    const QImage lecture = d.Grab();
    d.Save(lecture, "lecture-screen");

    // The document and the picture added from the lower bar, in the
    // add-material dialog over the dimmed lecture screen.
    ASSERT_TRUE(d.Click("ClassLowerRightWnd", "AddResBtn")) << d.failure();
    ASSERT_TRUE(d.WaitShown("AddFileWnd")) << d.failure();
    d.ParkPointer();
    EXPECT_TRUE(d.WaitForScreen("the add-material dialog over the dimmed lecture screen",
                                [&](const QImage& grab) {
                                    const auto dialog = d.Shown("AddFileWnd");
                                    if (!dialog) return std::string("the dialog is not shown");
                                    return PopupOverDimmedScreen(grab, lecture,
                                                                 RectOf(dialog->rect), 50, 0.3);
                                }))
        << d.failure();
    d.Save(d.Grab(), "add-material");
    for (const char* tile : {"桌面", kDocument, kPicture})
        ASSERT_TRUE(d.Click("AddFileWnd", "", std::string(tile))) << d.failure();
    ASSERT_TRUE(d.Click("AddFileWnd", "ensure")) << d.failure();
    ASSERT_TRUE(d.WaitShown("DocumentWnd")) << d.failure();
    d.ParkPointer();
    EXPECT_TRUE(d.WaitForScreen("the tool bars above the document", bars_shown)) << d.failure();
    d.Save(d.Grab(), "document");

    ASSERT_TRUE(d.Click("ClassLowerRightWnd", "SwitchResBtn")) << d.failure();
    ASSERT_TRUE(d.Click("SwitchResWnd", "", std::string(kPicture))) << d.failure();
    ASSERT_TRUE(d.WaitShown("ImageWnd")) << d.failure();
    d.ParkPointer();
    EXPECT_TRUE(d.WaitForScreen("the picture with the tool bars above it", [&](const QImage& grab) {
        const auto picture = d.Shown("ImageWnd");
        const double shown = picture ? ShareOf(grab, RectOf(picture->rect), kPictureColour) : 0;
        const std::string bars = bars_shown(grab);
        if (shown > 0.2 && bars.empty()) return std::string();
        return "the picture's colour fills " + Percent(shown) +
               " of its window; bars not shown: " + (bars.empty() ? "none" : bars);
    })) << d.failure();
    d.Save(d.Grab(), "picture");

    ASSERT_TRUE(EndTheLesson(d)) << d.failure();
    ASSERT_TRUE(CloseTheProgram(d)) << d.failure();
    EXPECT_TRUE(program_.WaitForExit(kStepDeadline)) << "the program did not end";
}

}  // namespace
}  // namespace desktop
