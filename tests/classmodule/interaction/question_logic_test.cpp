// The students' questions and the picture viewer without windows: line
// counts and row places, the numbered pictures, fitting, zoom, the arrows
// and the viewer's commands.
#include <gtest/gtest.h>

#include "deskpanel/board/question_logic.h"

namespace deskpanel {
namespace {

// Ten pixels a byte, a line feed as wide as any other byte.
int TenPerByte(std::string_view text) { return static_cast<int>(text.size()) * 10; }

// Text is cut at line feeds and the counts of the pieces are added up. A piece with text takes its
// width divided by 745, rounded up: 1000 px gives two lines, 740 px one. Measuring bytes instead
// of glyphs keeps the results independent of any font.
TEST(QuestionRows, LinesWrapAt745Pixels) {
    struct Case {
        std::string text;
        int lines;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {std::string(100, 'a'), 2},  // 1000 px
        {std::string(74, 'a'), 1},   // 740 px
        {std::string(149, 'a'), 2},  // 1490 px: exactly two lines
        {"ab\ncd", 2},               // "ab", then "cd"
        {"\nab", 2},                 // an empty first piece counts one
        {"ab\n\ncd", 4},             // "ab", "\n" (a lone feed counts two), "cd"
        {"ab\n", 1},                 // the last piece is empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestionLineCount(c.text, &TenPerByte), c.lines) << '"' << c.text << '"';
    // A line is 21 pixels high, so 2 lines give 42 and 3 give 63.
    EXPECT_EQ(QuestionTextHeight(2), 42);
    EXPECT_EQ(QuestionTextHeight(3), 63);
}

TEST(QuestionRows, RowsStackWithAndWithoutPictures) {
    // A row without text or pictures is 70 high, and the next one starts 30 below its bottom edge:
    // 30 + 70 + 30 = 130.
    const QuestionRowPlace empty = PlaceQuestionRow(kFirstQuestionTop, 0, false);
    EXPECT_EQ(empty.rect, (crest::win::Rect{30, 30, 750, 70}));
    EXPECT_EQ(empty.nextTop, 130);
    // Text and pictures add to the 70: 70 + 42 + 100 = 212, and the next top is 130 + 212 + 30 =
    // 372.
    const QuestionRowPlace pictured = PlaceQuestionRow(130, 42, true);
    EXPECT_EQ(pictured.rect, (crest::win::Rect{30, 130, 750, 212}));
    EXPECT_EQ(pictured.nextTop, 372);
    EXPECT_EQ(RoundPhotoPath("/p/s.jpg"), "/p/s1.jpg");
    // The dot belongs to the folder, so the name has no extension and the 1 goes at the very end.
    EXPECT_EQ(RoundPhotoPath("/p.d/photo"), "/p.d/photo1");
}

TEST(QuestionPictures, NumbersAndPathsSurviveCommasInPaths) {
    PictureList pictures;
    EXPECT_EQ(pictures.Add("/q/a.png"), "/q/a.png,0");
    // The number follows the last comma. Cutting at the first one would turn this path into
    // "/q/x".
    EXPECT_EQ(pictures.Add("/q/x,y/b.png"), "/q/x,y/b.png,1");
    EXPECT_EQ(pictures.Count(), 2);
    EXPECT_EQ(pictures.NumberOf("/q/x,y/b.png,1"), 1);
    // Path and number must belong together: number 1 exists, but it is the other picture's.
    EXPECT_EQ(pictures.NumberOf("/q/a.png,1"), std::nullopt);
    EXPECT_EQ(pictures.PathOf(1), "/q/x,y/b.png");
    EXPECT_EQ(pictures.PathOf(2), "");
    EXPECT_EQ(PicturePathOf("/q/x,y/b.png,1"), "/q/x,y/b.png");
}

TEST(QuestionPictures, FittingKeepsTheProportionsOfLargePictures) {
    struct Case {
        PixelSize picture, fitted;
    };
    // The tighter side sets the scale and fractions are cut off: 2001x1250 is limited by its
    // width, and 1250 * 1280 / 2001 = 799.6 becomes 799. Pictures that already fit are not
    // enlarged, and an empty size stays empty.
    for (const Case& c :
         {Case{{800, 600}, {800, 600}}, Case{{1280, 800}, {1280, 800}},
          Case{{2560, 800}, {1280, 400}}, Case{{1000, 1600}, {500, 800}},
          Case{{2001, 1250}, {1280, 799}}, Case{{2000, 1251}, {1278, 800}}, Case{{0, 0}, {0, 0}}}) {
        EXPECT_EQ(FitToScreen(c.picture, 1280, 800), c.fitted)
            << c.picture.width << "x" << c.picture.height;
    }
}

TEST(QuestionPictures, TheTwentiethReductionDoesNothing) {
    PictureZoom zoom;
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(zoom.Reduce()) << i;
    // The factor starts at 1 and drops by 0.05 a step, so 19 steps leave 0.05. One more would
    // reach zero, which is why it is refused.
    EXPECT_NEAR(zoom.factor(), 0.05, 1e-9);
    EXPECT_FALSE(zoom.Reduce());
    // Repeated subtraction leaves the factor a hair below 0.05, so 400 and 300 give just under 20
    // and 15, cut to 19 and 14.
    EXPECT_EQ(zoom.Apply({400, 300}), (PixelSize{19, 14}));
}

TEST(QuestionPictures, RotationResetsTheZoomAndSteppingKeepsIt) {
    std::vector<std::string> rotated;
    // The two callbacks stand in for the disk: the first tells a picture's size, with the sides
    // swapped once the path shows a rotation, and the second records the rotation and returns the
    // path of the rotated copy.
    PictureView::Files files{[](const std::string& path) {
                                 return path.find("_temp") != std::string::npos
                                            ? PixelSize{300, 400}
                                            : PixelSize{400, 300};
                             },
                             [&](const std::string& path, int direction) {
                                 rotated.push_back(path + " " + std::to_string(direction));
                                 return path + "_temp.png";
                             }};
    PictureView view("/q/a.png", {400, 300}, 1280, 800, files);
    EXPECT_EQ(view.OnCommand(kEnlarge), (PixelSize{420, 315}));
    // The new picture comes at its fitted size although the factor stays 1.05; the factor counts
    // again from the next zoom command.
    EXPECT_EQ(view.OnCommand(kShowPictureForward, "/q/b.png"), (PixelSize{400, 300}));
    EXPECT_NEAR(view.zoom().factor(), 1.05, 1e-9);
    EXPECT_EQ(view.path(), "/q/b.png");
    EXPECT_EQ(view.OnCommand(kTurnLeft), (PixelSize{300, 400}));
    EXPECT_EQ(view.zoom().factor(), 1.0);
    EXPECT_EQ(view.OnCommand(kTurnRight), (PixelSize{300, 400}));
    // The second turn starts from the copy that the first one returned, so rotations build on each
    // other. Left is passed as 1, right as 2.
    EXPECT_EQ(rotated, (std::vector<std::string>{"/q/b.png 1", "/q/b.png_temp.png 2"}));
    EXPECT_EQ(view.OnCommand(7), std::nullopt);
}

// The arrows share the picture list, but each holds its own number. A click moves just the clicked
// arrow, so the other must be told once per click or the two drift apart.
TEST(QuestionPictures, ArrowsStepThroughAllPicturesAndTellEachOther) {
    auto pictures = std::make_shared<PictureList>();
    for (const char* p : {"/a.png", "/b.png", "/c.png"}) pictures->Add(p);
    PictureArrow back(PictureArrow::Direction::kBack, 0, pictures);
    PictureArrow forward(PictureArrow::Direction::kForward, 0, pictures);
    EXPECT_EQ(back.Initial(), (ArrowLook{false, "已是第一张"}));
    EXPECT_EQ(forward.Initial(), (ArrowLook{true, "下一张"}));

    PictureArrow::Step step = forward.OnClick();
    EXPECT_EQ(step.path, "/b.png");
    EXPECT_EQ(step.look, (ArrowLook{true, "下一张"}));
    // The back arrow follows a forward step by counting up from 0 to 1, so it now has a picture to
    // go back to.
    EXPECT_EQ(back.OnOtherStepped(), (ArrowLook{true, "上一张"}));
    step = forward.OnClick();
    EXPECT_EQ(step.path, "/c.png");
    EXPECT_EQ(step.look, (ArrowLook{false, "已是最后一张"}));
    back.OnOtherStepped();
    EXPECT_EQ(back.number(), 2);

    step = back.OnClick();
    EXPECT_EQ(step.path, "/b.png");
    EXPECT_EQ(forward.OnOtherStepped(), (ArrowLook{true, "下一张"}));
    step = back.OnClick();
    EXPECT_EQ(step.look, (ArrowLook{false, "已是第一张"}));
    EXPECT_EQ(step.path, "/a.png");
}

}  // namespace
}  // namespace deskpanel
