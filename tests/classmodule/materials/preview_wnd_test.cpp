// The preview window offscreen, as the pickers and the export open it:
// pictures fitted and centred, a GIF that moves, pages in a browser that
// runs no script and reaches no network, audio and video through libvlc
// (no devices: vdummy, adummy) with the audio bar and the control window,
// and decks through the presentation engine.
#include <QImage>
#include <QImageReader>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <optional>

#include "clip.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/preview_control_wnd.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/public.h"
#include "material_fixture.h"
#include "platform/browser/browser.h"
#include "platform/office/office_run.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "test_decks.h"
#include "test_documents.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;

// Each test makes a file, opens it with RunPreview and checks the window from inside a step
// callback, since RunPreview returns only after the window has closed. Preview therefore registers
// the step first and clicks "close" once the step returns. A failed ASSERT leaves the step early
// but still reaches that click, so the preview ends either way. Checks on what closing leaves
// behind come after Preview, using handles the step stored in outer variables. Expected places
// follow from an 880 x 562 window whose top 48 pixels are the head, which leaves an 880 x 514
// area. Control positions are strings of left, top, right, bottom, while win::Rect holds x, y,
// width, height.
class PreviewTest : public MaterialTest {
  protected:
    // Runs the preview of `path` and `step` on it once it shows; the step
    // ends it with "close".
    int Preview(const std::string& path, std::function<void(PreviewWnd&)> step,
                int centredOnScreen = 0) {
        // The step has to be registered before RunPreview is called: that call does not come back
        // until the window closes, so nothing placed after it could reach the open window.
        WhenShown<PreviewWnd>("PreviewWnd", [step](PreviewWnd& w) {
            step(w);
            EXPECT_TRUE(drive::Click(w, "close"));
        });
        return RunPreview(Module(), 0, fs::path(path).filename().string(), path, centredOnScreen);
    }
    static std::string PosOf(ui::SkinnedWindow& w, const std::string& name) {
        return w.FindControl(name)->GetAttribute("pos");
    }
    static bool Shown(ui::SkinnedWindow& w, const std::string& name) {
        return w.FindControl(name)->IsVisible();
    }
    static void Command(PreviewWnd& w, int code) {
        // The code is posted, not sent, so it only takes effect when Pump runs the queue. Callers
        // can check the result as soon as Command returns.
        win::PostMessage(w.GetHWND(), UM_WND_COMMAND, 0, code);
        Pump();
    }
    // Sets a slider as a drag that ends there would, and sends its notice.
    static void Slide(ui::SkinnedWindow& w, const std::string& name, int value) {
        auto* slider = w.Find<ui::Slider>(name);
        // A missing slider ends this helper only, and the calling step carries on with its next
        // check.
        ASSERT_NE(slider, nullptr) << name;
        slider->SetValue(value);
        w.SendNotify(slider, "valuechanged");
    }
};

TEST_F(PreviewTest, PicturesAreCopiedFittedAndCentred) {
    const struct {
        const char* name;
        int w, h;
        const char* format;
        // Worked out in the 880 x 514 area. A picture that fits keeps its size: 600 x 400 gets
        // left (880 - 600) / 2 = 140 and top (514 - 400) / 2 = 57. A larger one shrinks in
        // proportion: 1760 x 514 is halved to 880 x 257, with top 128.5 cut to 128, and 400 x 1028
        // is halved to 200 x 514, with left 340.
        const char* pos;
    } cases[] = {
        {"small.png", 600, 400, "png", "140,57,740,457"},
        {"wide.JPG", 1760, 514, "jpg", "0,128,880,385"},
        {"tall.bmp", 400, 1028, "bmp", "340,0,540,514"},
    };
    for (const auto& c : cases) {
        const std::string picture = MakePicture(Path(c.name), c.w, c.h, c.format);
        ASSERT_FALSE(picture.empty());
        // The whole preview runs inside this expression, and its return value, expected to be 1,
        // is compared after the window has closed.
        EXPECT_EQ(Preview(picture,
                          [&](PreviewWnd& w) {
                              EXPECT_EQ(w.kind(), PreviewKind::kPicture);
                              EXPECT_TRUE(Shown(w, "picture"));
                              EXPECT_FALSE(Shown(w, "video"));
                              EXPECT_FALSE(Shown(w, "browser"));
                              EXPECT_EQ(PosOf(w, "pic"), c.pos);
                              // The control draws the copy and not the picked file, so its
                              // background path is the same for all three cases.
                              EXPECT_EQ(w.FindControl("pic")->GetAttribute("bkimage"),
                                        PreviewPictureCopy());
                              // The copy is a PNG, whatever its name says.
                              QImageReader copy(QString::fromStdString(PreviewPictureCopy()));
                              EXPECT_EQ(copy.format(), "png");
                              EXPECT_EQ(w.FindControl("title")->GetText(),
                                        std::string("- ") + c.name);
                              // The title puts "- " before the file name, while the tooltip
                              // carries the bare name.
                              EXPECT_EQ(w.FindControl("title")->GetAttribute("tooltip"), c.name);
                              // Full screen is for video only.
                              const win::Rect before = w.GetRect();
                              Command(w, kPreviewFullScreen);
                              EXPECT_EQ(w.GetRect(), before);
                              EXPECT_TRUE(Shown(w, "head"));
                              EXPECT_TRUE(drive::SaveGrab(
                                  w, GrabFile(std::string("preview_") + c.name + ".png")));
                          }),
                  1)
            << c.name;
    }
}

TEST_F(PreviewTest, AnUndecodablePictureLeavesTheAreaEmptyAndAGifMoves) {
    const std::string broken = Path("broken.png");
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the preview opens the file.
    std::ofstream(broken) << "not a picture";
    Preview(broken, [](PreviewWnd& w) {
        EXPECT_TRUE(Shown(w, "picture"));
        // The picture area still shows, but the control inside it gets no image and a zero
        // rectangle.
        EXPECT_EQ(w.FindControl("pic")->GetAttribute("bkimage"), "");
        EXPECT_EQ(PosOf(w, "pic"), "0,0,0,0");
    });

    std::string error;
    const std::string moving = MakeGif(Path("moving.gif"), &error);
    ASSERT_FALSE(moving.empty()) << error;
    Preview(moving, [&](PreviewWnd& w) {
        auto* gif = w.Find<ui::GifAnim>("gif");
        ASSERT_NE(gif, nullptr);
        EXPECT_TRUE(gif->IsVisible());
        EXPECT_FALSE(Shown(w, "pic"));
        EXPECT_EQ(PosOf(w, "gif"), "360,197,520,317");  // 160 x 120, the file itself
        // Unlike a still picture, the GIF is played from its own path and not from the PNG copy.
        EXPECT_EQ(gif->GetAttribute("bkimage"), moving);
        drive::Grab(w);  // draws it, which reads its frames
        // Read after the grab, because the frames are loaded by drawing. The wait below then needs
        // a frame that differs from this one, which takes a file of at least two frames.
        const int first = gif->CurrentFrame();
        EXPECT_GT(gif->FrameCount(), 1);
        EXPECT_TRUE(WaitUntilUi([&] { return gif->CurrentFrame() != first; }));
    });
}

// The text of the page the preview's browser shows, once it has loaded
// (asking for the text of a page still on its way would stop its load).
std::string PageText(PreviewWnd& w) {
    // The cast is unchecked and relies on the browser's widget being a QWebEngineView.
    auto* view = static_cast<QWebEngineView*>(w.browser()->Widget());
    // Both conditions are needed: before the load begins the page is not loading either, but its
    // address is still empty.
    const bool loaded =
        WaitUntilUi([&] { return !view->page()->url().isEmpty() && !view->page()->isLoading(); },
                    std::chrono::seconds(30));
    // The requested address is returned as the text, so a failed comparison in the caller prints
    // which page did not arrive.
    if (!loaded)
        return "(not loaded: " + view->page()->requestedUrl().toString().toStdString() + ")";
    std::optional<std::string> text;
    // The text is handed to a callback later, so the wait keeps the event loop turning until it is
    // set. An empty optional means no answer yet, which differs from a page with no text.
    view->page()->toPlainText([&](const QString& t) { text = t.toStdString(); });
    WaitUntilUi([&] { return text.has_value(); });
    return text.value_or("");
}

TEST_F(PreviewTest, PagesShowInABrowserThatRunsNoScriptAndReachesNoNetwork) {
    if (!crest::browser::EngineAvailable()) GTEST_SKIP() << "no browser engine here";
    QTcpServer server;
    // No port is given, so the system picks a free one, and serverPort() tells the page which one
    // to point at.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        // Counts every connection that reaches the server, then drops it unanswered. One request
        // from the page would be enough to fail the check after the preview.
        ++connections;
        delete server.nextPendingConnection();
    });
    const std::string remote = "http://127.0.0.1:" + std::to_string(server.serverPort());
    // The space, the "#" and the Chinese letters test the step from path to address: an unescaped
    // "#" would start a fragment and cut the file name short.
    const std::string page = Path("讲义 #1.html");
    // The page tries both things at once: the image asks the local server for a file, and the
    // script would replace the paragraph's text. The old text still showing proves the script did
    // not run.
    std::ofstream(page) << "<html><body><p id='t'>原来的文字</p><img src='" << remote
                        << "/a.png'><script>document.getElementById('t').textContent="
                           "'脚本改过';</script></body></html>";
    Preview(page, [&](PreviewWnd& w) {
        EXPECT_EQ(w.kind(), PreviewKind::kPage);
        EXPECT_TRUE(Shown(w, "browser"));
        EXPECT_TRUE(Shown(w, "document"));
        const std::string text = PageText(w);
        EXPECT_NE(text.find("原来的文字"), std::string::npos) << text;
        EXPECT_EQ(text.find("脚本改过"), std::string::npos);
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("preview_page.png")));
        w.browser()->Widget()->grab().save(
            QString::fromStdString(GrabFile("preview_page_view.png")));
        // Comes after the text and the grabs, as it tries to leave the page. This covers
        // navigation, where the image covered what a page loads by itself.
        w.browser()->Navigate(remote + "/elsewhere.html");
        Pump();
    });
    EXPECT_EQ(connections, 0);

    // A document converted by the library's converter shows as its page.
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    std::string error;
    officetest::MakeDocument(log().folder(), "教案", "教案的正文", "docx", &error);
    // Goes in holding the output folder and comes back holding the path of the converted page,
    // which is what the preview then opens.
    std::string converted = log().folder();
    ASSERT_EQ(Public::WordToHtml(Path("教案.docx"), converted), 1) << error;
    Preview(converted, [](PreviewWnd& w) {
        const std::string shown = PageText(w);
        EXPECT_NE(shown.find("教案的正文"), std::string::npos) << shown;
    });
}

TEST_F(PreviewTest, AnAudioTrackPlaysUnderTheAudioBar) {
    std::string error;
    const std::string track = MakeTrack(Path("歌.MP3"), 2, &error);
    ASSERT_FALSE(track.empty()) << error;
    Preview(track, [](PreviewWnd& w) {
        EXPECT_TRUE(w.isAudio());
        EXPECT_TRUE(Shown(w, "music"));
        EXPECT_TRUE(Shown(w, "platter"));
        EXPECT_FALSE(Shown(w, "video"));
        // Audio is controlled from the preview itself, so there is no separate control window and
        // its handle is 0.
        EXPECT_EQ(w.controlWindow(), 0u);
        EXPECT_EQ(w.FindControl("main")->GetAttribute("bkcolor"), "#FF02746C");
        ASSERT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }));

        // The volume pop-up opens on its button and closes on a press elsewhere.
        EXPECT_TRUE(drive::Click(w, "voice"));
        EXPECT_TRUE(Shown(w, "voicebg"));
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("preview_audio.png")));
        drive::ClickAt(w, {400, 300});
        EXPECT_FALSE(Shown(w, "voiceslider"));
        // The slider can be set although its pop-up has just closed, since it is found by name and
        // not by being visible. Its 100 becomes a player volume of 130.
        Slide(w, "voiceslider", 100);
        EXPECT_TRUE(WaitUntilUi([&] { return w.player().Volume() == 130; }));
        Slide(w, "voiceslider", 0);
        // At volume 0 the button changes its picture.
        EXPECT_EQ(w.FindControl("voice")->GetAttribute("normalimage"), "video/8-3.png");

        // Full screen is for video only.
        const win::Rect before = w.GetRect();
        Command(w, kPreviewFullScreen);
        EXPECT_EQ(w.GetRect(), before);

        // At the end: 00:00:00 / the length, "play" shows and plays again.
        ASSERT_TRUE(WaitUntilUi([&] { return w.ended(); }, std::chrono::seconds(20)));
        EXPECT_EQ(w.FindControl("time")->GetText(), "00:00:00 / 00:00:02");
        EXPECT_TRUE(Shown(w, "play"));
        EXPECT_FALSE(Shown(w, "pause"));
        // The player lets go of its media at the end, so "play" has to load the track again, and
        // HasMedia() turns true right after the click.
        EXPECT_FALSE(w.player().HasMedia());
        EXPECT_TRUE(drive::Click(w, "play"));
        EXPECT_FALSE(w.ended());
        EXPECT_TRUE(w.player().HasMedia());
        EXPECT_TRUE(Shown(w, "pause"));
    });
}

TEST_F(PreviewTest, AVideoPlaysWithItsControlWindowOverIt) {
    std::string error;
    const std::string clip = vlctest::MakeClip(log().folder(), "CLIP.MP4", 3, &error);
    ASSERT_FALSE(clip.empty()) << error;
    const HostMainWindow host;  // "Aulora" at 100,50 1024 x 720, visible
    Preview(clip, [](PreviewWnd& w) {
        EXPECT_EQ(w.kind(), PreviewKind::kVideo);
        EXPECT_TRUE(Shown(w, "video"));
        // Centred on the host: x = 100 + (1024 - 880) / 2 = 172 and y = 50 + (720 - 562) / 2 =
        // 129.
        EXPECT_EQ(w.GetRect(), (win::Rect{172, 129, 880, 562}));
        const win::Hwnd control = w.controlWindow();
        ASSERT_NE(control, 0u);
        EXPECT_EQ(win::GetWindowText(control), "Preview_ControlWnd");
        EXPECT_EQ(win::GetOwner(control), w.GetHWND());
        // The control window covers the area below the head, in screen coordinates: 129 + 48 = 177
        // down and 562 - 48 = 514 high. The media window covers the same area but is measured from
        // the preview's corner, hence 0, 48 below.
        EXPECT_EQ(win::GetWindowInfo(control)->rect, (win::Rect{172, 177, 880, 514}));
        EXPECT_EQ(win::GetWindowInfo(w.mediaWindow())->class_name, "QKX");
        EXPECT_EQ(win::GetWindowText(w.mediaWindow()), "WndMediaDorided");
        EXPECT_EQ(win::GetWindowInfo(w.mediaWindow())->rect, (win::Rect{0, 48, 880, 514}));
        ASSERT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }));
        auto& bar = *ui::FromHandle<PreviewControlWnd>(control);
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("preview_video.png")));
        EXPECT_TRUE(drive::SaveGrab(bar, GrabFile("preview_video_bar.png")));

        // Full screen and back, with the control window's two layouts.
        Command(w, kPreviewFullScreen);
        // Full screen fills the 1280 x 800 screen. With the head hidden, the control and media
        // windows start at 0, 0 as well.
        EXPECT_EQ(w.GetRect(), (win::Rect{0, 0, 1280, 800}));
        EXPECT_FALSE(Shown(w, "head"));
        EXPECT_EQ(win::GetWindowInfo(control)->rect, (win::Rect{0, 0, 1280, 800}));
        EXPECT_EQ(win::GetWindowInfo(w.mediaWindow())->rect, (win::Rect{0, 0, 1280, 800}));
        EXPECT_EQ(PosOf(bar, "lay1"), "0,0,1280,726");
        EXPECT_EQ(PosOf(bar, "play1"), "608,307,0,0");
        // The button keeps 290 pixels from the right edge in both layouts: 1280 - 290 = 990 here
        // and 880 - 290 = 590 in the window.
        EXPECT_EQ(PosOf(bar, "voice"), "990,32,0,0");
        EXPECT_TRUE(Shown(bar, "nofull"));
        EXPECT_FALSE(Shown(bar, "full"));
        EXPECT_TRUE(drive::Click(bar, "nofull"));
        Pump();
        EXPECT_EQ(w.GetRect(), (win::Rect{172, 129, 880, 562}));
        EXPECT_TRUE(Shown(w, "head"));
        EXPECT_EQ(win::GetWindowInfo(control)->rect, (win::Rect{172, 177, 880, 514}));
        EXPECT_EQ(win::GetWindowInfo(w.mediaWindow())->rect, (win::Rect{0, 48, 880, 514}));
        EXPECT_EQ(PosOf(bar, "lay1"), "0,48,880,488");
        EXPECT_EQ(PosOf(bar, "voice"), "590,32,0,0");
        EXPECT_TRUE(Shown(bar, "full"));

        // Pause and play from the bar.
        EXPECT_TRUE(drive::Click(bar, "pause"));
        Pump();
        // The player changes state some time after the click, so the state is waited for and not
        // read once.
        EXPECT_TRUE(WaitUntilUi([&] { return !w.player().IsPlaying(); }));
        EXPECT_TRUE(Shown(bar, "play1"));
        EXPECT_TRUE(drive::Click(bar, "play1"));
        Pump();
        EXPECT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }));

        // 999 seeks to the very end.
        Slide(bar, "playslider", 999);
        ASSERT_TRUE(WaitUntilUi([&] { return w.ended(); }, std::chrono::seconds(20)));
        // Ending puts the position back to zero but keeps the clip's length of 3 seconds.
        EXPECT_EQ(bar.FindControl("time")->GetText(), "00:00:00 / 00:00:03");
        EXPECT_TRUE(Shown(bar, "play"));
        EXPECT_TRUE(Shown(bar, "play1"));
        EXPECT_FALSE(Shown(bar, "pause"));
        EXPECT_TRUE(drive::Click(bar, "play"));
        Pump();
        EXPECT_FALSE(w.ended());
        EXPECT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }));
    });
}

TEST_F(PreviewTest, WithoutAVisibleHostTheControlWindowStandsOnTheScreen) {
    std::string error;
    const std::string clip = vlctest::MakeClip(log().folder(), "clip.mp4", 1, &error);
    ASSERT_FALSE(clip.empty()) << error;
    // The hidden host has the same rectangle as the visible one, so centring on it by mistake
    // would give 172, 177. The screen gives x = (1280 - 880) / 2 = 200 and y = (800 - 562) / 2 +
    // 48 = 167.
    const HostMainWindow hidden("CorvelBrightdesk", {100, 50, 1024, 720}, false);
    Preview(clip, [](PreviewWnd& w) {
        EXPECT_EQ(win::GetWindowInfo(w.controlWindow())->rect, (win::Rect{200, 167, 880, 514}));
    });
    // Centred on the screen by its caller: the screen, host or not.
    const HostMainWindow host;
    Preview(
        clip,
        [](PreviewWnd& w) {
            // A visible host now exists and would give 172, 129, so 200, 119 shows that the last
            // argument of Preview overrides it.
            EXPECT_EQ(w.GetRect(), (win::Rect{200, 119, 880, 562}));
            EXPECT_EQ(win::GetWindowInfo(w.controlWindow())->rect, (win::Rect{200, 167, 880, 514}));
        },
        1);
}

TEST_F(PreviewTest, ClosingWhilePlayingStopsTheMediaAndTheWindowsGo) {
    std::string error;
    // Ten seconds long, so the clip is still playing when the step ends and the window is closed.
    const std::string clip = vlctest::MakeClip(log().folder(), "long.mp4", 10, &error);
    ASSERT_FALSE(clip.empty()) << error;
    win::Hwnd control = 0, surface = 0;
    Preview(clip, [&](PreviewWnd& w) {
        ASSERT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }));
        control = w.controlWindow();
        surface = w.mediaWindow();
    });
    // Runs what closing has left in the queue before the handles are checked.
    Pump();
    EXPECT_FALSE(win::IsWindow(control));
    EXPECT_FALSE(win::IsWindow(surface));
    EXPECT_EQ(ui::detail::AdoptedCount(), 0);
}

// Builds one deck of three slides, each with its own colour, for the whole suite, so a slide can
// be recognised from the shown picture. If the engine is missing or the deck cannot be made, deck_
// stays empty; error_ holds the reason in the second case, and the test reports it.
class PreviewDeckTest : public PreviewTest {
  protected:
    static void SetUpTestSuite() {
        PreviewTest::SetUpTestSuite();
        if (!crest::office::PresentationEngine::Available()) return;
        dir_ = new crest::harness::TempDir("previewdeck");
        colours_ = officetest::SlideColours(3);
        const std::string made =
            officetest::MakeDeck(dir_->path(), "课件", colours_, "pptx", &error_);
        if (made.empty()) return;
        // Written in capitals, as a teacher's file may be.
        deck_ = dir_->File("课件.PPTX");
        fs::rename(made, deck_);
    }
    static void TearDownTestSuite() { delete dir_; }
    static crest::harness::TempDir* dir_;
    static std::vector<QColor> colours_;
    static std::string deck_, error_;
};
crest::harness::TempDir* PreviewDeckTest::dir_ = nullptr;
std::vector<QColor> PreviewDeckTest::colours_;
std::string PreviewDeckTest::deck_, PreviewDeckTest::error_;

TEST_F(PreviewDeckTest, ADeckShowsInTheDocumentAreaAndStepsOnCodesFiveAndSix) {
    if (!crest::office::PresentationEngine::Available())
        GTEST_SKIP() << "LibreOffice Impress is missing";
    ASSERT_FALSE(deck_.empty()) << error_;
    ASSERT_EQ(fs::path(deck_).extension(), ".PPTX");
    win::Hwnd show = 0;
    Preview(deck_, [&](PreviewWnd& w) {
        EXPECT_EQ(w.kind(), PreviewKind::kDeck);
        EXPECT_TRUE(Shown(w, "document"));
        EXPECT_FALSE(Shown(w, "browser"));
        crest::office::PresentationEngine& engine = w.engine();
        // The office program has to start and load the deck first, hence the limit of two minutes.
        ASSERT_TRUE(WaitUntilUi([&] { return engine.InShow(); }, std::chrono::seconds(120)))
            << engine.LastError();
        show = engine.ShowWindow();
        // The show is a child of the preview, so its rectangle below is measured from the
        // preview's corner.
        EXPECT_EQ(win::GetParent(show), w.GetHWND());
        EXPECT_EQ(win::GetWindowInfo(show)->rect, (win::Rect{0, 48, 880, 514}));
        EXPECT_EQ(engine.CurrentSlide(), 1);
        // Slides count from 1 and colours_ from 0, so slide 1 has colours_[0].
        EXPECT_TRUE(officetest::ShowsColour(engine.ShownPicture(), colours_[0]));
        Command(w, kPreviewNextSlide);
        EXPECT_EQ(engine.CurrentSlide(), 2);
        EXPECT_TRUE(officetest::ShowsColour(engine.ShownPicture(), colours_[1]));
        Command(w, kPreviewPreviousSlide);
        // The first step back goes from slide 2 to 1. This second one has nowhere to go and must
        // leave the show on slide 1.
        Command(w, kPreviewPreviousSlide);
        EXPECT_EQ(engine.CurrentSlide(), 1);
        // Full screen is for video only.
        Command(w, kPreviewFullScreen);
        EXPECT_TRUE(Shown(w, "head"));
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("preview_deck.png")));
    });
    EXPECT_FALSE(win::IsWindow(show));
    // The office run may finish a little after the window has gone, so the count is waited for.
    EXPECT_TRUE(WaitUntilUi([] { return crest::office::RunningConversions() == 0; }));
}

}  // namespace
}  // namespace deskpanel::testing
