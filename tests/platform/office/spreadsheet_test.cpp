// Workbooks written by the spreadsheet writer and read back with openpyxl.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/temp_dir.h"
#include "platform/office/spreadsheet.h"
#include "workbook_reader.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;

TEST(Spreadsheet, SheetsCellsStylesAndWidthsReadBack) {
    harness::TempDir dir;
    Spreadsheet book;
    // Rows and columns count from 0, row first: (0, 1) reads back as B1 and (1, 0) as A2. The
    // value AddSheet returns picks the sheet to write to.
    const auto first = book.AddSheet("题目");
    const auto second = book.AddSheet("第1题");
    book.SetText(first, 0, 0, "第1题");
    book.SetText(first, 0, 1, "下列哪一个是质数？");
    book.SetText(second, 0, 0, "学号", {.centred = true, .font_size = 14});
    book.SetText(second, 1, 0, "ST001", {.centred = true});
    // C2 gets an empty text, which must not keep the book from being saved or read back.
    book.SetText(second, 1, 2, "");
    const std::string path = dir.File("book.xlsx");
    std::string error;
    ASSERT_TRUE(book.Save(path, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));

    const Json::Value read = testing::ReadWorkbook(path);
    ASSERT_EQ(read["sheets"].size(), 2u);
    EXPECT_EQ(read["sheets"][0]["name"].asString(), "题目");
    EXPECT_EQ(read["sheets"][1]["name"].asString(), "第1题");
    const Json::Value overview = read["sheets"][0];
    EXPECT_EQ(overview["cells"]["B1"]["text"].asString(), "下列哪一个是质数？");
    // A1 was given no style here, so it reads back without an alignment.
    EXPECT_EQ(overview["cells"]["A1"]["align"].asString(), "");
    // Nine wide characters and one of them full-width: 18 cells, plus the margin.
    EXPECT_NEAR(overview["widths"]["B"].asDouble(), 20.0, 1.0);
    const Json::Value sheet = read["sheets"][1];
    EXPECT_EQ(sheet["cells"]["A1"]["align"].asString(), "center");
    EXPECT_DOUBLE_EQ(sheet["cells"]["A1"]["size"].asDouble(), 14.0);
    EXPECT_EQ(sheet["cells"]["A2"]["align"].asString(), "center");
    // A2 asked for centring alone, so it has the default size of 11 and not the 14 given to A1.
    EXPECT_DOUBLE_EQ(sheet["cells"]["A2"]["size"].asDouble(), 11.0);
}

TEST(Spreadsheet, AFolderThatCannotBeWrittenIsReportedAndLeavesTheOldFile) {
    harness::TempDir dir;
    Spreadsheet book;
    book.SetText(book.AddSheet("Sheet1"), 0, 0, "x");
    std::string error;
    EXPECT_FALSE(book.Save(dir.File("no/such/folder/book.xlsx"), &error));
    EXPECT_FALSE(error.empty());

    const std::string kept = dir.File("kept.xlsx");
    // The unnamed stream closes at the end of this statement, so the old content is on disk before
    // Save is tried.
    std::ofstream(kept) << "old";
    Spreadsheet bad;
    bad.SetText(bad.AddSheet("a[b]"), 0, 0, "x");  // no valid sheet name
    EXPECT_FALSE(bad.Save(kept, &error));
    std::ifstream in(kept);
    std::string text;
    in >> text;
    // The refused save must not have emptied or replaced the file.
    EXPECT_EQ(text, "old");
}

TEST(Spreadsheet, WideCharactersCountTwice) {
    EXPECT_EQ(DisplayWidth("ST001"), 5);
    EXPECT_EQ(DisplayWidth("作答结果"), 8);
    // 2 + 1 + 2: the digit counts once between two wide characters.
    EXPECT_EQ(DisplayWidth("第1题"), 5);
    // The full-width brackets count 2 each and the five ASCII characters 1 each: 4 + 5 = 9.
    EXPECT_EQ(DisplayWidth("（60/60）"), 9);
}

}  // namespace
}  // namespace crest::office
