// The teaching-plan browser's decisions without windows: the first
// selection, the tree's folding, the item texts and listed files, and the
// grid and choosers' geometry.
#include <gtest/gtest.h>

#include "deskpanel/materials/teach_plan_logic.h"

namespace deskpanel {
namespace {

// Derives the display name from the id and leaves the third field empty, so the books below differ
// only in id and in the current-term flag.
TextbookInfo Book(const char* id, bool current) {
    return {id, std::string("书") + id, "", current};
}

TEST(TeachPlanLogic, PreselectionTakesTheCurrentSubjectsCurrentTermBookElseTheFirst) {
    const std::vector<std::string> ids{"S1", "S2", "S3"};
    // The two lists run parallel: books[i] belongs to ids[i]. S2 holds two current-term books,
    // which shows that the earlier one wins.
    const std::vector<std::vector<TextbookInfo>> books{
        {Book("a", false), Book("b", true)},
        {Book("c", false), Book("d", true), Book("e", true)},
        {Book("f", false)},
    };
    const struct {
        const char* current;
        // The pair is subject index, then book index: {1, 1} is S2 with its book "d".
        PlanSelection want;
    } cases[] = {
        {"S2", {1, 1}},                  // its first current-term textbook
        {"S1", {0, 1}}, {"S3", {0, 0}},  // no current-term textbook: the first of the first subject
        {"S9", {0, 0}},                  // not among the subjects with textbooks
        {"", {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Preselect(ids, books, c.current), c.want) << c.current;
    EXPECT_EQ(CurrentTermBook(books[1]), 1);
    EXPECT_EQ(CurrentTermBook(books[2]), 0);
    // An empty list also gives 0, so the result alone does not prove that a book exists at that
    // index.
    EXPECT_EQ(CurrentTermBook({}), 0);
}

TEST(TeachPlanLogic, FoldingHidesTheSectionsAndTheHeightFollowsTheRowsOnShow) {
    PlanTree tree;
    // The rows lie chapter by chapter with the sections behind their chapter: U1, C1, C2, U2, U3,
    // C3 take indexes 0 to 5, and 6 rows of 25 make 150.
    tree.Build({{"U1", "第一单元", {{"C1", "春"}, {"C2", "济南的冬天"}}},
                {"U2", "第二单元", {}},
                {"U3", "第三单元", {{"C3", "背影"}}}});
    ASSERT_EQ(tree.rows().size(), 6u);
    EXPECT_EQ(tree.VisibleRows(), 6);
    EXPECT_EQ(tree.Height(), 150);
    EXPECT_EQ(tree.ChapterOfSection("C2"), 0);
    EXPECT_EQ(tree.ChapterOfSection("C3"), 4);
    EXPECT_EQ(tree.ChapterOfSection("U1"), std::nullopt);  // a chapter is no section
    EXPECT_EQ(tree.RowOfId("U3"), 4);

    // Folding only marks rows as hidden and keeps their indexes. U1 hides two rows, 4 × 25 = 100;
    // U3 then hides one more, 3 × 25 = 75.
    ASSERT_TRUE(tree.Toggle(0));
    EXPECT_TRUE(tree.IsFolded(0));
    EXPECT_FALSE(tree.rows()[1].visible);
    EXPECT_FALSE(tree.rows()[2].visible);
    EXPECT_TRUE(tree.rows()[5].visible);
    EXPECT_EQ(tree.Height(), 100);
    ASSERT_TRUE(tree.Toggle(4));
    EXPECT_EQ(tree.Height(), 75);
    // A chapter without sections and a section do not fold.
    EXPECT_FALSE(tree.Toggle(3));
    EXPECT_FALSE(tree.Toggle(5));
    // An index past the last row is refused like a row that cannot fold.
    EXPECT_FALSE(tree.Toggle(9));
    // U3 is still folded, so unfolding U1 brings back two rows: 5 × 25 = 125.
    ASSERT_TRUE(tree.Toggle(0));
    EXPECT_EQ(tree.Height(), 125);
    EXPECT_TRUE(tree.rows()[2].visible);
}

TEST(TeachPlanLogic, ItemTextsListedFilesAndIcons) {
    EXPECT_EQ(ItemId("F1,http://h/a,b.txt"), "F1");
    // The split is at the first comma, so an address may contain commas itself. Without a comma
    // the whole text is the id and the address is empty.
    EXPECT_EQ(ItemUrl("F1,http://h/a,b.txt"), "http://h/a,b.txt");
    EXPECT_EQ(ItemId("U1"), "U1");
    EXPECT_EQ(ItemUrl("U1"), "");

    // Case is ignored on both sides: ".MP4" here admits "课.mp4", and ".txt" admits "讲义.TXT". Only
    // the part after the last dot counts, so "a.txt.bak" is not listed.
    const std::vector<std::string> listed{".txt", ".MP4", ".vob", ".png"};
    const struct {
        const char* name;
        bool shown;
        const char* tile;
    } cases[] = {
        {"讲义.TXT", true, "file='file/5.png' dest='23,13,68,63'"},
        {"课.mp4", true, "file='file/11.png' dest='23,13,68,63'"},
        {"旧片.vob", true, ""},  // listed, but without an icon
        {"教案.docx", false, "file='file/6.png' dest='23,13,68,63'"},
        {"无后缀", false, ""},
        {"a.txt.bak", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsListedFile(c.name, listed), c.shown) << c.name;
        EXPECT_EQ(PlanTileIcon(c.name), c.tile) << c.name;
    }
    EXPECT_EQ(PlanRowIcon("课.mp4"), "file='file/22.png' dest='50,14,65,34'");
    EXPECT_EQ(PlanRowIcon("旧片.VOB"), "");
}

TEST(TeachPlanLogic, GridChoosersAndBands) {
    // Four tiles fill a row, 110 apart across and 125 down: k = 3 starts at 25 + 3 × 110 = 355,
    // and k = 4 wraps to x 25, y 150.
    const struct {
        int k;
        const char* tile;
        const char* mark;
    } tiles[] = {
        {0, "25,25,110,125", "97,12,123,38"},
        {3, "355,25,440,125", "427,12,453,38"},
        {4, "25,150,110,250", "97,137,123,163"},
    };
    for (const auto& c : tiles) {
        EXPECT_EQ(PosText(TileBox(c.k, kTeachPlanGrid)), c.tile) << c.k;
        EXPECT_EQ(PosText(CheckMarkBox(c.k, kTeachPlanGrid)), c.mark) << c.k;
    }
    // A package of five files needs two rows, also when none of them shows.
    EXPECT_EQ(GridMinHeight(5, kTeachPlanGrid), 250);
    EXPECT_EQ(GridMinHeight(4, kTeachPlanGrid), 125);
    // Rows count from 1 here: the sixth begins at 5 × 48 = 240.
    EXPECT_EQ(PosText(ChosenRowBox(6, kTeachPlanRowPitch)), "0,240,290,288");

    EXPECT_EQ(PosText(ChooserEntryBox(0)), "1,1,149,31");
    EXPECT_EQ(PosText(ChooserEntryBox(2)), "1,61,149,91");
    // Entries are 30 high with one pixel above and below: 3 × 30 + 2 = 92.
    EXPECT_EQ(ChooserHeight(3), 92);
    EXPECT_TRUE(InSubjectBand(41, 56));
    EXPECT_TRUE(InSubjectBand(191, 86));
    EXPECT_FALSE(InSubjectBand(40, 70));
    // y = 91 has left the subject band and already belongs to the book band.
    EXPECT_FALSE(InSubjectBand(100, 91));
    EXPECT_TRUE(InBookBand(100, 91));
    EXPECT_FALSE(InBookBand(100, 122));
    EXPECT_TRUE(OverExpander(16));
    EXPECT_TRUE(OverExpander(28));
    EXPECT_FALSE(OverExpander(29));
    // The upper bound is exclusive, and a negative index is rejected too.
    EXPECT_TRUE(IndexWithin(2, 3));
    EXPECT_FALSE(IndexWithin(3, 3));
    EXPECT_FALSE(IndexWithin(-1, 3));
}

}  // namespace
}  // namespace deskpanel
