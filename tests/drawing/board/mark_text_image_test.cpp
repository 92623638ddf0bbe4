// Marks, text boxes and pictures: the mark's area and how it meets the
// background, a picture's natural size, the PNG resource cache.

#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board_stand_in.h"
#include "drawing/board/check.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/png_cache.h"
#include "drawing/board/text.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// Drops the alpha byte, so that colours compare as plain 0xRRGGBB values.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

std::string TempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// the path is returned. The fill colour reads back as 0x0080FF.
std::string WritePng(const char* name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 255));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(gfx::EncodeImage(img, gfx::ImageFormat::kPng, &bytes));
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(MarkTest, CoversItsSquareAndMaskPenAndsWithTheBackground) {
    BoardStandIn board;
    board.scroll = {500, 500};  // a mark ignores the scroll origin
    CCheck mark({100, 100}, CCheck::kRight, &board);
    EXPECT_EQ(mark.m_tracker.m_rect, (Rect{100, 100, 120, 120}));
    EXPECT_EQ(mark.GetType(), 2);

    board.window.fill(QColor(0, 0, 255));
    gfx::Canvas dc(&board.window);
    mark.Draw(&board, &dc, dmRefresh);
    // The tick's red is copied; white is transparent.
    EXPECT_EQ(At(board.window, 108, 115), 0xFF0000u);
    EXPECT_EQ(At(board.window, 101, 101), 0x0000FFu);

    board.window.fill(QColor(0, 0, 255));
    // The same mark is drawn again over a fresh blue window, so the pen mode is the one difference
    // between the two results.
    mark.m_bMaskPen = 1;
    mark.Draw(&board, &dc, dmRefresh);
    // AND: red over blue gives black, white leaves the blue.
    EXPECT_EQ(At(board.window, 108, 115), 0x000000u);
    EXPECT_EQ(At(board.window, 101, 101), 0x0000FFu);
}

TEST(MarkTest, LargerMarkStretchesTheCombination) {
    BoardStandIn board;
    CCheck mark({0, 0}, CCheck::kWrong, &board);
    // The size changes after construction, and the tracker rectangle follows when the mark is
    // drawn.
    mark.m_nSize = 40;
    gfx::Canvas dc(&board.window);
    mark.Draw(&board, &dc, dmRefresh);
    EXPECT_EQ(mark.m_tracker.m_rect, (Rect{0, 0, 40, 40}));
    // The cross's centre (10, 10) of the 20 x 20 picture lands at (20, 20).
    EXPECT_EQ(At(board.window, 20, 20), 0xFF0000u);
    // (39, 20) corresponds to about (19, 10) in the 20 x 20 picture, outside the cross, so the
    // white window shows through.
    EXPECT_EQ(At(board.window, 39, 20), 0xFFFFFFu);
}

// An unknown number falls back to the tick. The second check makes sure that known marks do have
// pictures of their own.
TEST(MarkTest, UnknownMarksDrawTheTick) {
    EXPECT_EQ(MarkBitmap(7), MarkBitmap(CCheck::kRight));
    EXPECT_NE(MarkBitmap(CCheck::kHalfRight), MarkBitmap(CCheck::kRight));
}

// The box size is the difference of the corners, 290 x 90. The face name is cut from 40 to 31
// characters, the room a LOGFONT leaves beside its terminator.
TEST(TextTest, DrawsInItsColourAndKeepsTheFontItWasGiven) {
    BoardStandIn board;
    CText text({10, 10}, {300, 100}, "板书 Text");
    EXPECT_EQ(text.m_szBox, (Size{290, 90}));
    LogFont lf;
    lf.lfHeight = -32;
    lf.lfWeight = 700;
    lf.lfFaceName = std::u16string(40, u'F');
    text.SetLogFont(lf);
    EXPECT_EQ(text.m_lf.lfFaceName.size(), 31u);
    // Entity colours keep red in the low byte, so this is red and appears in the window as
    // 0xFF0000.
    text.m_crColor = 0x0000FF;
    gfx::Canvas dc(&board.window);
    text.Draw(&board, &dc, dmRefresh);
    int red = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 300; ++x) red += At(board.window, x, y) == 0xFF0000u;
    // A loose limit, because the number of pure red pixels depends on the font that is found and
    // on how edges are smoothed.
    EXPECT_GT(red, 20);
}

// The second corner given to the constructor is replaced by the first corner plus the picture
// size: 10 + 300 and 20 + 200.
TEST(ImageTest, LoadedPictureGivesTheBoxItsNaturalSize) {
    const std::string path = WritePng("picture300x200.png", 300, 200);
    CImageEntity image({10, 20}, {20, 30}, nullptr);
    ASSERT_TRUE(image.LoadImage(path));
    EXPECT_EQ(image.m_pt2, (Point{310, 220}));
    EXPECT_EQ(image.m_ptSaved2, (Point{310, 220}));
    EXPECT_EQ(image.m_strPath, path);
    EXPECT_EQ(image.m_pViewer->GetImageSize(), (Size{300, 200}));

    BoardStandIn board;
    board.pageMode = false;
    // The shift moves the picture from rows 20 to 220 down to 70 to 270. Row 40 is then blank and
    // row 250 is covered, which would be the other way round without the shift.
    image.m_fShiftY = 50.0f;  // pictures always take the shift
    gfx::Canvas dc(&board.window);
    image.Draw(&board, &dc, dmRefresh);
    EXPECT_EQ(At(board.window, 100, 40), 0xFFFFFFu);
    EXPECT_EQ(At(board.window, 100, 250), 0x0080FFu);
}

// After a failed load the viewer still exists, so callers may ask it for a size, which is then
// zero, or let it render, which reports false.
TEST(ImageTest, MissingFileLeavesAnEmptyHolder) {
    CImageEntity image({0, 0}, {5, 5}, nullptr);
    EXPECT_FALSE(image.LoadImage(""));
    EXPECT_FALSE(image.LoadImage(TempPath("no-such-picture.png")));
    EXPECT_FALSE(image.m_pViewer->HasPicture());
    EXPECT_EQ(image.m_pViewer->GetImageSize(), (Size{}));
    EXPECT_FALSE(image.m_pViewer->Render(nullptr, 0, 0, -1, -1));
}

// The counter shows when the source is asked: once for 501, whose image is kept, and twice for
// 502, because a miss is not remembered. Together that makes 3.
TEST(PngCacheTest, SameIdGivesTheSameImageAndMissesAreRetried) {
    int loads = 0;
    SetPngResourceSource([&](int id) -> std::optional<std::vector<std::uint8_t>> {
        ++loads;
        if (id != 501) return std::nullopt;
        QImage img(4, 3, QImage::Format_ARGB32);
        img.fill(Qt::red);
        std::vector<std::uint8_t> bytes;
        gfx::EncodeImage(img, gfx::ImageFormat::kPng, &bytes);
        return bytes;
    });
    PngCache& cache = GetPngCache();
    const QImage* first = GetCachedPngImage(cache, 501);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(4, 3));
    // Equal pointers, not just equal pictures, show that the stored image is handed out again.
    EXPECT_EQ(GetCachedPngImage(cache, 501), first);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GetCachedPngImage(cache, 502), nullptr);
    EXPECT_EQ(GetCachedPngImage(cache, 502), nullptr);
    EXPECT_EQ(loads, 3);
    // The source refers to the local counter, so it must be removed before the test ends.
    SetPngResourceSource(nullptr);
}

}  // namespace
}  // namespace crest::ink
