// What the preview decides without windows: kinds by extension, the picture
// fit and place, the media bar's texts and values, the control window's
// layouts, double clicks and where the windows stand.
#include "deskpanel/materials/preview_logic.h"

#include <gtest/gtest.h>

#include "deskpanel/board/lectern_interface.h"

namespace deskpanel {
namespace {

TEST(PreviewLogic, KindsGoByTheExtensionInAnyCase) {
    // Only the last extension counts, so notes.txt.html is a page. A dot in a folder name is no
    // extension, as /m.d/file shows, and whatever matches no other kind falls back to kPage.
    const struct {
        const char* path;
        PreviewKind kind;
    } cases[] = {
        {"/m/CLIP.MP4", PreviewKind::kVideo},    {"/m/a.rmvb", PreviewKind::kVideo},
        {"/m/song.Mp3", PreviewKind::kAudio},    {"/m/a.wma", PreviewKind::kAudio},
        {"/m/photo.JPG", PreviewKind::kPicture}, {"/m/a.bmp", PreviewKind::kPicture},
        {"/m/moving.gif", PreviewKind::kGif},    {"/m/deck.PPTX", PreviewKind::kDeck},
        {"/m/old.ppt", PreviewKind::kDeck},      {"/m/notes.txt.html", PreviewKind::kPage},
        {"/m/book.pdf", PreviewKind::kPage},     {"/m/no-extension", PreviewKind::kPage},
        {"/m.d/file", PreviewKind::kPage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewKindOf(c.path, MediaExtensions()), c.kind) << c.path;
    // The dot and the original case are kept, so ignoring case is left to the kind lookup.
    EXPECT_EQ(ExtensionOf("/a.b/c.D"), ".D");
    EXPECT_EQ(ExtensionOf("none"), "");
}

TEST(PreviewLogic, PicturesFitTheAreaAndAreCentredInIt) {
    // The area is 880 x 514. Smaller pictures keep their size; larger ones shrink by the tighter
    // side. For 6000 x 4000 the height limits: 4000 becomes 514 and 6000 becomes 771. The left
    // edge is (880 - 771) / 2 = 54.5, cut to 54, and the right edge is 54 + 771 = 825.
    const struct {
        int w, h;
        FittedSize fitted;
        const char* pos;
    } cases[] = {
        {600, 400, {600, 400}, "140,57,740,457"}, {880, 514, {880, 514}, "0,0,880,514"},
        {1760, 514, {880, 257}, "0,128,880,385"}, {400, 1028, {200, 514}, "340,0,540,514"},
        {6000, 4000, {771, 514}, "54,0,825,514"}, {1, 1, {1, 1}, "439,256,440,257"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitIntoPreview(c.w, c.h), c.fitted) << c.w << "x" << c.h;
        EXPECT_EQ(PicturePosText(c.fitted), c.pos) << c.w << "x" << c.h;
    }
    // A size never read places nothing.
    EXPECT_EQ(FitIntoPreview(0, 0), FittedSize{});
    EXPECT_EQ(FitIntoPreview(-1, 50), FittedSize{});
}

TEST(PreviewLogic, TheMediaBarsTextsAndValues) {
    EXPECT_EQ(MediaTimeText(0, 10000), "00:00:00 / 00:00:10");
    // Times are in milliseconds and part seconds are dropped: 3,725,999 is 3725 whole seconds, or
    // 1 h 2 min 5 s. The next case shows a negative position counting as zero.
    EXPECT_EQ(MediaTimeText(3'725'999, 7'200'000), "01:02:05 / 02:00:00");
    EXPECT_EQ(MediaTimeText(-5, 1000), "00:00:00 / 00:00:01");
    EXPECT_EQ(MediaTimeText(1000, 0), "00:00:01 / 00:00:00");

    EXPECT_EQ(SliderValueOf(0.0f), 0);
    // The slider runs from 0 to 1000 and the value is cut, not rounded: 456.7 gives 456.
    EXPECT_EQ(SliderValueOf(0.4567f), 456);
    EXPECT_EQ(SliderValueOf(1.0f), 1000);
    // Seeking goes to (value + 1) / 1000, so 999 reaches the very end and -1 the start. 1000 and
    // -2 would fall outside 0 to 1 and give no position.
    EXPECT_EQ(SeekPositionOf(999), 1.0f);
    EXPECT_EQ(SeekPositionOf(0), 0.001f);
    EXPECT_EQ(SeekPositionOf(-1), 0.0f);
    EXPECT_EQ(SeekPositionOf(1000), std::nullopt);
    EXPECT_EQ(SeekPositionOf(-2), std::nullopt);

    // The volume is the slider value times 1.3, so 60 gives 78 and full scale gives 130. A
    // negative value gives nothing, which differs from 0, a real volume.
    EXPECT_EQ(VolumeOf(100), 130);
    EXPECT_EQ(VolumeOf(60), 78);
    EXPECT_EQ(VolumeOf(50), 65);
    EXPECT_EQ(VolumeOf(0), 0);
    EXPECT_EQ(VolumeOf(-1), std::nullopt);

    EXPECT_EQ(AudioVoiceImages(0),
              (ButtonImages{"video/8-3.png", "video/8-3.png", "video/8-3.png"}));
    EXPECT_EQ(AudioVoiceImages(1),
              (ButtonImages{"video/8-1.png", "video/8-2.png", "video/8-2.png"}));
    // The picture changes between 30 and 31, and 0 has one of its own.
    EXPECT_EQ(ControlVoiceImage(31), "video/16-1.png");
    EXPECT_EQ(ControlVoiceImage(30), "video/16-2.png");
    EXPECT_EQ(ControlVoiceImage(1), "video/16-2.png");
    EXPECT_EQ(ControlVoiceImage(0), "video/16-3.png");

    // The volume pop-up and its button keep it open; anywhere else closes it.
    EXPECT_FALSE(OutsideVolumePopup(746, 301));
    // The kept area is not one rectangle: (760, 500) keeps the pop-up open although (770, 470),
    // higher up, closes it.
    EXPECT_FALSE(OutsideVolumePopup(791, 453));
    EXPECT_FALSE(OutsideVolumePopup(760, 500));
    EXPECT_TRUE(OutsideVolumePopup(745, 400));
    EXPECT_TRUE(OutsideVolumePopup(770, 470));
}

// A name missing from the layout gives an empty string, which matches no row below, so a dropped
// control fails the test.
std::string PosOf(const ControlLayout& layout, const std::string& name) {
    for (const ControlPos& p : layout.places)
        if (p.name == name) return p.pos;
    return "";
}

TEST(PreviewLogic, TheControlWindowsTwoLayouts) {
    const ControlLayout normal = NormalControlLayout();
    // Full-screen places follow from the screen size. The bottom strip stays 74 high, so its top
    // is 1080 - 74 = 1006. The controls on the right keep their distance from the right edge:
    // nofull is at 880 - 50 = 830 and at 1920 - 50 = 1870.
    const ControlLayout full = FullScreenControlLayout(1920, 1080);
    const struct {
        const char* name;
        const char* normal;
        const char* full;
    } rows[] = {
        {"lay1", "0,48,880,488", "0,0,1920,1006"},   {"play1", "408,188,0,0", "928,447,0,0"},
        {"pause1", "408,188,0,0", "928,447,0,0"},    {"bg", "0,14,880,74", "0,14,1920,74"},
        {"playslider", "5,0,875,22", "5,0,1920,22"}, {"nofull", "830,32,0,0", "1870,32,0,0"},
        {"line", "780,33,0,0", "1820,33,0,0"},       {"voiceslider", "620,34,0,0", "1660,34,0,0"},
        {"voice", "590,32,0,0", "1630,32,0,0"},      {"lay2", "0,440,880,514", "0,1006,1920,1080"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PosOf(normal, r.name), r.normal) << r.name;
        EXPECT_EQ(PosOf(full, r.name), r.full) << r.name;
    }
    EXPECT_EQ(normal.shown, "full");
    EXPECT_EQ(full.shown, "nofull");
}

TEST(PreviewLogic, TheBarAndDoubleClicksByLayout) {
    // The bar's edges belong to it: row 440 and the corner (880, 514) count, row 439 does not. In
    // full screen the first row is 1006.
    EXPECT_TRUE(OverControlBar(false, 1920, 1080, 0, 440));
    EXPECT_TRUE(OverControlBar(false, 1920, 1080, 880, 514));
    EXPECT_FALSE(OverControlBar(false, 1920, 1080, 400, 439));
    EXPECT_TRUE(OverControlBar(true, 1920, 1080, 1920, 1006));
    EXPECT_FALSE(OverControlBar(true, 1920, 1080, 100, 1005));

    // The limit row is included here too, so row 440 takes a double click and also counts as the
    // bar. One row lower, or a negative x, gives no command.
    EXPECT_EQ(DoubleClickCommand(false, 1920, 1080, 440, 440), kPreviewFullScreen);
    EXPECT_EQ(DoubleClickCommand(false, 1920, 1080, 440, 441), std::nullopt);
    EXPECT_EQ(DoubleClickCommand(true, 1920, 1080, 1920, 1006), kPreviewRestore);
    EXPECT_EQ(DoubleClickCommand(true, 1920, 1080, -1, 10), std::nullopt);
    EXPECT_EQ(DoubleClickCommand(true, 1920, 1080, 10, 1007), std::nullopt);
}

TEST(PreviewLogic, ThePreviewAndItsControlWindowStandOnTheHostOrTheScreen) {
    const crest::win::Rect host{100, 50, 1024, 720};
    // Centred on the host: x is 100 + (1024 - 880) / 2 = 172 and y is 50 + (720 - 562) / 2 = 129.
    // The control window starts 48 lower and is 48 shorter, so both end on the same bottom edge.
    const PreviewPlaces onHost = PlacePreview(false, true, host, 1280, 800);
    EXPECT_EQ(onHost.preview, (crest::win::Rect{172, 129, 880, 562}));
    EXPECT_EQ(onHost.control, (crest::win::Rect{172, 177, 880, 514}));
    const crest::win::Rect onScreen{200, 119, 880, 562};
    // Either flag can select the screen: a false second one, or a true first one even when the
    // second is true. The host rectangle is then ignored, and x is (1280 - 880) / 2 = 200.
    EXPECT_EQ(PlacePreview(false, false, host, 1280, 800).preview, onScreen);
    EXPECT_EQ(PlacePreview(true, true, host, 1280, 800).preview, onScreen);
    EXPECT_EQ(PlacePreview(true, true, host, 1280, 800).control,
              (crest::win::Rect{200, 167, 880, 514}));
}

}  // namespace
}  // namespace deskpanel
