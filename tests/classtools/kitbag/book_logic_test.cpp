// The tile list's drag and inertia scrolling, and the catalogue reader.

#include <gtest/gtest.h>

#include <fstream>

#include "harness/temp_dir.h"
#include "kitbag/book_catalogue.h"
#include "kitbag/book_list_inertia.h"
#include "platform/text/codepage.h"

namespace kitbag {
namespace {

using Cursor = BookListInertia::Cursor;

// Ticks until the timer stops, starting at scroll position `y` of a list
// that scrolls 0..end; the positions it scrolled to.
std::vector<int> Settle(BookListInertia& list, int y, int end) {
    // The tick that stops the timer adds no position, so an empty result means the inertia ended
    // at its first tick; callers check for that before they use front() or back().
    std::vector<int> positions;
    // The limit turns an inertia that does not end into a test failure instead of a hang.
    for (int i = 0; i < 1000; ++i) {
        const auto effect = list.Tick(0, 0, y, end);
        if (effect.stop_timer) return positions;
        // The next tick gets the position held within 0..end, as a scrolled list would report it.
        // scroll_y is read after the stop check because a stopping tick need not carry one.
        y = std::clamp(*effect.scroll_y, 0, end);
        positions.push_back(y);
    }
    ADD_FAILURE() << "the inertia never stops";
    return positions;
}

TEST(BookListInertia, DragThenInertiaThatSlowsDown) {
    BookListInertia list;
    auto down = list.ButtonDown(10, 100);
    EXPECT_TRUE(down.start_timer);
    EXPECT_EQ(down.cursor, Cursor::kHand);
    // Dragging: the content follows the pointer, 20 up moves the view 20 down.
    EXPECT_EQ(list.Tick(10, 80, 50, 300).scroll_y, 70);
    // The pointer has not moved since the last tick, so the 20 already applied must not be added a
    // second time.
    EXPECT_EQ(list.Tick(10, 80, 70, 300).scroll_y, 70);
    const auto up = list.ButtonUp(60);
    EXPECT_EQ(up.cursor, Cursor::kArrow);
    EXPECT_FALSE(up.stop_timer);
    // The speed is the way from the last tick's pointer to the release, 60 - 80 = -20, and not
    // from the press at 100, which would give -40. A negative speed raises the scroll position.
    EXPECT_EQ(list.speed(), -20);
    EXPECT_EQ(list.total_steps(), 20u);  // 5 x floor(sqrt(20))

    const std::vector<int> positions = Settle(list, 70, 1000);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 88);  // (19/20)^2 x 20 = 18
    // The positions may repeat but must not go back, since the shrinking steps all point the same
    // way.
    for (std::size_t i = 1; i < positions.size(); ++i) EXPECT_GE(positions[i], positions[i - 1]);
    EXPECT_LT(positions.size(), 20u);
    EXPECT_EQ(list.steps_left(), 0u);
    EXPECT_EQ(list.speed(), 0);
}

TEST(BookListInertia, ReleaseInPlaceStopsAndBoundsStopTheInertia) {
    BookListInertia list;
    list.ButtonDown(0, 40);
    // No tick ran in between, so the release is measured from the press itself: 40 - 40 = 0, and
    // without speed there is nothing to run on.
    EXPECT_TRUE(list.ButtonUp(40).stop_timer);
    EXPECT_FALSE(list.ButtonUp(90).cursor != Cursor::kKeep);  // not dragging: ignored

    // A flick faster than 120 is held to 120.
    list.ButtonDown(0, 0);
    list.ButtonUp(500);
    EXPECT_EQ(list.speed(), 120);
    // Follows from the held speed and not from the 500: 5 x floor(sqrt(120)) = 5 x 10 = 50.
    EXPECT_EQ(list.total_steps(), 50u);
    // Moving the view up while it is already at the top ends at once.
    EXPECT_TRUE(list.Tick(0, 0, 0, 300).stop_timer);

    // The opposite flick, 0 - 500, is held to -120 and moves the view down; at position 300 of 300
    // it has nowhere to go and stops at once.
    list.ButtonDown(0, 500);
    list.ButtonUp(0);
    EXPECT_EQ(list.speed(), -120);
    EXPECT_TRUE(list.Tick(0, 0, 300, 300).stop_timer);
}

TEST(BookListInertia, WheelAddsToTheRunningInertia) {
    BookListInertia list;
    auto effect = list.Wheel(true);
    EXPECT_TRUE(effect.start_timer);
    EXPECT_EQ(list.speed(), 8);
    // 5 x floor(sqrt(8)) = 5 x 2 = 10, the same rule as for a flick.
    EXPECT_EQ(list.total_steps(), 10u);
    list.Wheel(true);  // 8 still running, plus 8
    EXPECT_EQ(list.speed(), 16);
    list.Wheel(false);  // against it: 16 - 12
    EXPECT_EQ(list.speed(), 4);
    list.Wheel(false);  // 4 still running, against it again
    EXPECT_EQ(list.speed(), -8);
    // Far more notches than needed to reach the wheel's own limit of 100, which is lower than the
    // 120 of a flick; 5 x floor(sqrt(100)) gives the 50 steps.
    for (int i = 0; i < 30; ++i) list.Wheel(false);
    EXPECT_EQ(list.speed(), -100);
    EXPECT_EQ(list.total_steps(), 50u);
    const auto positions = Settle(list, 0, 2000);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(positions.back(), 0);
}

TEST(BookCatalogue, BooksOfTheSubjectAndStudyLevelInDocumentOrder) {
    crest::harness::TempDir tmp;
    const std::string path = tmp.File("TeachingMaterialInfo.xml");
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GBK\"?><Any>"
        "<Subject Name=\"其他\"><GradeStage Name=\"大学\">"
        "<TeachingMaterial Name=\"高等数学\" Website=\"https://a.example/1\" Type=\"理科\"/>"
        "<TeachingMaterial Name=\"无网址\"/></GradeStage>"
        "<GradeStage Name=\"大学 \"><TeachingMaterial Name=\"空格学段\"/></GradeStage>"
        "<GradeStage Name=\"中小学\"><TeachingMaterial Name=\"小学\"/></GradeStage></Subject>"
        "<Subject Name=\"英语\"><GradeStage Name=\"大学\"><TeachingMaterial Name=\"英语\"/>"
        "</GradeStage></Subject>"
        "<Subject Name=\"其他\"><GradeStage Name=\"大学\"><Other/>"
        "<TeachingMaterial Name=\"大学物理\" Website=\"https://a.example/3\"/></GradeStage>"
        "</Subject></Any>";
    // The bytes are converted to match the GBK named in the XML declaration, and written in binary
    // so that they reach the file unchanged.
    std::ofstream(path, std::ios::binary) << crest::text::Utf8ToAnsi(xml);
    const auto books = ReadCatalogue(path, "其他", "大学");
    // The two "其他" subjects are both read. The grade stage with a trailing space, the other stage,
    // the other subject and the <Other/> element give no book.
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(books[0]->number, 1);
    EXPECT_EQ(books[0]->name, "高等数学");
    EXPECT_EQ(books[0]->type, "理科");
    EXPECT_EQ(books[0]->subject, "其他");
    EXPECT_EQ(books[0]->grade_stage, "大学");
    EXPECT_FALSE(books[0]->selected);
    EXPECT_EQ(books[1]->website, "");
    EXPECT_EQ(books[1]->type, "");
    // The numbering runs on across subject elements: the third match is number 3 although it is
    // the first book of its own element.
    EXPECT_EQ(books[2]->number, 3);
    EXPECT_EQ(books[2]->name, "大学物理");

    EXPECT_TRUE(ReadCatalogue(tmp.File("missing.xml"), "其他", "大学").empty());
    // The elements are left unclosed, so the file exists but does not parse; the result is empty,
    // as for a missing file.
    std::ofstream(tmp.File("bad.xml")) << "<Any><Subject Name=\"其他\">";
    EXPECT_TRUE(ReadCatalogue(tmp.File("bad.xml"), "其他", "大学").empty());
}

}  // namespace
}  // namespace kitbag
