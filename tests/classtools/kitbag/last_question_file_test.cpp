// The last-question file: its bytes, a round trip, and files that are not one.

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/temp_dir.h"
#include "kitbag/last_question_file.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "platform/text/codepage.h"
#include "question_support.h"

namespace kitbag {
namespace {

// Opens in binary mode so that CR LF pairs and GBK bytes reach the comparison unchanged. A file
// that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LastQuestionFile : public ::testing::Test {
  protected:
    // The log goes into the test's own folder, so the log texts searched for below can only come
    // from this test.
    void SetUp() override { SetLogFolder(dir.path() + "/MyLog"); }
    crest::harness::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string file = dir.File("C01.json");
};

// The expected text is written here as UTF-8 and converted as a whole, so the comparison covers
// the title's encoding, the member order, the three-space indent and the CR LF after every line,
// the last one included.
TEST_F(LastQuestionFile, IsGbkWithCrLfLineEnds) {
    std::vector<QuestionRecord> list(1, NewQuestion(1));
    list[0].QueTitle = "选出正确答案";
    ASSERT_EQ(SaveLastQuestions(file, list), SaveOutcome::kWritten);
    const std::string expected =
        "[\r\n"
        "   {\r\n"
        "      \"Num\" : 1,\r\n"
        "      \"OptionsNum\" : 4,\r\n"
        "      \"QueTitle\" : \"选出正确答案\",\r\n"
        "      \"QueType\" : 0\r\n"
        "   }\r\n"
        "]\r\n";
    EXPECT_EQ(Bytes(file), crest::text::Utf8ToAnsi(expected));
}

// The file holds just Num, OptionsNum, QueTitle and QueType for a question. Everything else in a
// loaded record is either derived from these four or left at its default, and this test checks
// both kinds.
TEST_F(LastQuestionFile, ARoundTripKeepsTypesOptionsAndCollapsesTheTexts) {
    std::vector<QuestionRecord> list;
    for (int i = 0; i < 4; ++i) AppendQuestion(list);
    list[0].QueTitle = "第一行\n第二行";
    // EditOpen here and Finished on the fourth question are set to true only to show that neither
    // survives the round trip.
    list[0].EditOpen = true;
    AddOption(list[0]);
    AddOption(list[0]);
    list[1].QueType = 1;
    AddOption(list[1]);
    list[2].QueType = 3;
    list[3].QueType = 2;
    list[3].Finished = true;
    ASSERT_EQ(SaveLastQuestions(file, list), SaveOutcome::kWritten);

    // The locale of the process is nobody's business here.
    const std::string locale_before = std::setlocale(LC_ALL, nullptr);
    const auto loaded = LoadLastQuestions(file);
    // A null locale argument only queries. The earlier name was copied into a std::string because
    // a later setlocale call may overwrite the buffer it returns.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale_before);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 4u);
    const QuestionRecord& first = (*loaded)[0];
    EXPECT_EQ(first.QueTitle, "第一行\n第二行");
    // The two flags are not in the file, so they have to follow from OptionsNum: 4 + 2 = 6 gives
    // both E and F, while the second question's 5 gives E alone.
    EXPECT_TRUE(first.HasOptionE && first.HasOptionF);
    EXPECT_EQ(first.OptionsNum, 6);
    EXPECT_FALSE(first.EditOpen);
    EXPECT_EQ((*loaded)[1].QueType, 1);
    EXPECT_TRUE((*loaded)[1].HasOptionE);
    EXPECT_FALSE((*loaded)[1].HasOptionF);
    EXPECT_EQ((*loaded)[2].QueType, 3);
    EXPECT_EQ((*loaded)[3].QueType, 2);
    EXPECT_FALSE((*loaded)[3].Finished);
    EXPECT_EQ((*loaded)[3].Index, 4);
}

// One question with an empty title counts as the default state, and saving it must not overwrite
// what an earlier session stored. The titled save first puts known bytes in the file to compare
// with.
TEST_F(LastQuestionFile, ASingleEmptyQuestionLeavesTheFileAlone) {
    std::vector<QuestionRecord> list;
    AppendQuestion(list);
    list[0].QueTitle = "旧题";
    ASSERT_EQ(SaveLastQuestions(file, list), SaveOutcome::kWritten);
    const std::string before = Bytes(file);
    list[0].QueTitle.clear();
    EXPECT_EQ(SaveLastQuestions(file, list), SaveOutcome::kDefaultState);
    EXPECT_EQ(Bytes(file), before);
    // The list is still in its default state here, so this result shows that the missing file name
    // is decided before the list is looked at.
    EXPECT_EQ(SaveLastQuestions("", list), SaveOutcome::kNoFile);
    EXPECT_NE(test::LogText().find("当前题目为一道题且内容为空，为默认状态！"), std::string::npos);
}

// Files that hold no questions: the caller shows its prompt for each.
TEST_F(LastQuestionFile, MissingInvalidAndWrongShapedFilesGiveNothing) {
    EXPECT_FALSE(LoadLastQuestions(dir.File("none.json")));
    // In turn: no text, no JSON, an object in place of the array, elements that are not objects,
    // then members of the wrong type. The last entry shows that a single bad element rejects the
    // whole file, even after a good one.
    const char* const bad[] = {
        "",
        "not json",
        R"({"Num":1})",
        R"([1, 2])",
        R"([{"Num":"1"}])",
        R"([{"Num":1,"QueTitle":5}])",
        R"([{"Num":1.5}])",
        R"([{"OptionsNum":[6]}])",
        R"([{"Num":1},"x"])",
    };
    for (const char* text : bad) EXPECT_FALSE(ParseLastQuestionFile(text)) << text;
    EXPECT_NE(test::LogText().find("题目信息 --> Json文件解析失败！"), std::string::npos);

    // An empty array is no failure but holds nothing; missing members read as 0 or "".
    EXPECT_EQ(ParseLastQuestionFile("[]")->size(), 0u);
    // A null title is accepted and reads like a missing one, unlike the number 5 above, which is
    // refused.
    const auto sparse = ParseLastQuestionFile("[{\"QueTitle\":null}]\n");
    ASSERT_TRUE(sparse);
    EXPECT_EQ((*sparse)[0].Index, 0);
    EXPECT_EQ((*sparse)[0].OptionsNum, 0);
    EXPECT_EQ((*sparse)[0].QueTitle, "");
    // Numbers are taken as they stand, even past five.
    EXPECT_EQ((*ParseLastQuestionFile("[{\"Num\":9}]"))[0].Index, 9);
}

}  // namespace
}  // namespace kitbag
