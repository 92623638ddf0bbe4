// What the questioning reports and exports, without the network or a file:
// the upload's body, the sub-system answer, the workbook's cells.

#include <gtest/gtest.h>

#include "kitbag/answer_export.h"
#include "kitbag/answer_upload.h"
#include "kitbag/question_list.h"

namespace kitbag {
namespace {

// Fills a context both export and upload tests read. Each classroom value carries its own
// position, so a body shows which value landed in which field. ST003 is added before ST001 so that
// a kept order can be told from a sorted one, and ST002 has no answer.
void Class(QuestionContext& context) {
    context.PlatformUrl = "http://p/";
    for (std::size_t i = 0; i < ClassroomInfo::kCount; ++i)
        context.Classroom.values[i] = std::string("值") + std::to_string(i);
    // After the first field an entry holds the question's number, its type, the choice, the yes/no
    // value and the text. Choice 2 is C here and choice 1 is B in the next line; the yes/no value
    // 2 means none was given.
    context.Students.Add("ST003", "赵磊").Answers.push_back({0, 1, 0, 2, 2, ""});
    context.Students.Add("ST001", "李明").Answers.push_back({0, 1, 0, 1, 2, ""});
    context.Students.Add("ST002", "王芳");
    context.QuestionList = {NewQuestion(1), NewQuestion(2)};
    context.QuestionList[1].QueType = 3;
}

// The keys run in byte order, so "courseNO" comes before "courseName" because capitals sort below
// small letters. The students inside a value are not sorted: ST003 stays ahead of ST001, as they
// were added.
TEST(AnswerUpload, TheBodyIsCompactSortedUtf8WithAFinalLineFeed) {
    QuestionContext context;
    Class(context);
    // The position counts from 0 while an answer's number counts from 1, so position 0 collects
    // the answers numbered 1.
    const auto content = TakeUploadContent(context, 0);
    ASSERT_TRUE(content);
    EXPECT_EQ(UploadBody(*content, "2024-09-01 08:00:00"),
              R"({"answeredStudents":"ST003$赵磊,ST001$李明","classHourName":"值10",)"
              R"("classHourNo":"值9","courseClassId":"值7","courseClassName":"值8",)"
              R"("courseId":"值0","courseNO":"值1","courseName":"值2",)"
              R"("createTime":"2024-09-01 08:00:00","questionType":"1","subjectId":"值3",)"
              R"("subjectName":"值4","teacherId":"值5","teacherName":"值6",)"
              R"("unAnswerStudents":"ST002$王芳"})"
              "\n");
    const auto yes_no = TakeUploadContent(context, 1);
    ASSERT_TRUE(yes_no);
    // The content keeps the question's own type, and the body writes it one higher: 0 became "1"
    // above, and 3 becomes "4" here.
    EXPECT_EQ(yes_no->question_type, 3);
    EXPECT_NE(UploadBody(*yes_no, "t").find(R"("questionType":"4")"), std::string::npos);
    EXPECT_NE(UploadBody(*yes_no, "t").find(R"("answeredStudents":"",)"), std::string::npos);
    // With two questions, position 2 is just past the end and gives no content.
    EXPECT_FALSE(TakeUploadContent(context, 2));

    // With no students at all, both lists must still be written as empty strings rather than left
    // out.
    QuestionContext empty;
    empty.QuestionList = {NewQuestion(1)};
    const std::string body = UploadBody(*TakeUploadContent(empty, 0), "t");
    EXPECT_NE(body.find(R"("answeredStudents":"")"), std::string::npos);
    EXPECT_NE(body.find(R"("unAnswerStudents":"")"), std::string::npos);
}

// None, one or two slashes at the seam must all come out as one.
TEST(AnswerUpload, AddressesJoinWithOneSlash) {
    EXPECT_EQ(JoinUrl("http://p/", "Base/WS"), "http://p/Base/WS");
    EXPECT_EQ(JoinUrl("http://p", "/Base/WS"), "http://p/Base/WS");
    EXPECT_EQ(JoinUrl("http://p//", "Base"), "http://p/Base");
}

TEST(AnswerUpload, SubSystemAnswers) {
    // The third and fourth strings are the two addresses; the first two do not appear in them.
    const auto four = ParseSubSystemReply(
        "<?xml version=\"1.0\"?><ArrayOfString><string>D00</string><string>多媒体</string>"
        "<string>http://a/</string><string>http://b/</string></ArrayOfString>");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->first, "http://a/");
    EXPECT_EQ(four->second, "http://b/");
    // Self-closed strings count towards the four, so the reply is accepted and its address is
    // merely empty.
    EXPECT_EQ(ParseSubSystemReply("<ArrayOfString><string/><string/><string/><string/>"
                                  "</ArrayOfString>")
                  ->second,
              "");
    // Three strings instead of four, another root element, an unclosed root, an empty text and a
    // JSON text each give no result.
    const char* const refused[] = {
        "<ArrayOfString><string>D00</string><string>x</string><string>http://a/</string>"
        "</ArrayOfString>",
        "<ArrayOfAnyType><string>1</string><string>2</string><string>3</string><string>4</string>"
        "</ArrayOfAnyType>",
        "<ArrayOfString><string>1</string>",
        "",
        "{\"error\":0}",
    };
    for (const char* xml : refused) EXPECT_FALSE(ParseSubSystemReply(xml)) << xml;
}

TEST(AnswerExport, TheWorkbooksCells) {
    QuestionContext context;
    Class(context);
    context.QuestionList[0].QueTitle = "选出质数";
    // Until the sort below, positions follow the order of adding: 0 is ST003, 1 is ST001 and 2 is
    // ST002.
    context.Students[2].Answers.push_back({0, 1, 0, 6, 2, ""});  // no option chosen
    context.Students[0].Answers.push_back({0, 2, 3, 6, 2, ""});  // no yes/no given
    context.Students[1].Answers.push_back({0, 2, 3, 6, 0, ""});
    // The sort has to follow the pushes above, which address students by position. Rows 1, 2 and 3
    // are then expected to be ST001, ST002 and ST003.
    context.Students.Sort(CompareStudentId);
    ASSERT_EQ(context.Students[0].StudentID, "ST001");
    const auto sheets = AnswerWorkbook(context.QuestionList, context.Students);
    // One sheet lists the questions and each question has a sheet of its own, so two questions
    // make three.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "题目");
    EXPECT_EQ(sheets[1].name, "第1题");
    EXPECT_EQ(sheets[2].name, "第2题");
    const auto text_at = [](const ExportSheet& s, int row, int column) {
        for (const ExportCell& c : s.cells)
            if (c.row == row && c.column == column) return c.text;
        return std::string("<none>");
    };
    // The question sheet has no heading row: row 0 is already the first question. The answer
    // sheets keep row 0 for headings, so their students start at row 1.
    EXPECT_EQ(text_at(sheets[0], 1, 0), "第2题");
    EXPECT_EQ(text_at(sheets[0], 0, 1), "选出质数");
    EXPECT_EQ(text_at(sheets[1], 0, 2), "作答结果");
    EXPECT_EQ(text_at(sheets[1], 1, 0), "ST001");
    EXPECT_EQ(text_at(sheets[1], 1, 2), "B");
    EXPECT_EQ(text_at(sheets[1], 3, 2), "C");
    EXPECT_EQ(text_at(sheets[1], 2, 2), "");  // Choice 6
    // ST001 gave the yes/no value 0, which is written as wrong.
    EXPECT_EQ(text_at(sheets[2], 1, 2), "错误");
    EXPECT_EQ(text_at(sheets[2], 3, 2), "");  // Judge 2
    for (const ExportCell& c : sheets[1].cells) {
        EXPECT_TRUE(c.centred);
        EXPECT_EQ(c.header, c.row == 0);
    }
}

TEST(AnswerExport, IdsNamesAndLetters) {
    StudentRecord a, b;
    a.StudentID = "ST10";
    b.StudentID = "ST9";
    // Ids compare character by character, not as numbers: "1" is below "9", so ST10 comes before
    // ST9.
    EXPECT_TRUE(CompareStudentId(a, b));
    b.StudentID = "学生";  // U+5B66 sorts after ASCII
    EXPECT_TRUE(CompareStudentId(a, b));
    b.StudentID = "\xF0\x9F\x98\x80";  // a surrogate pair (0xD83D) sorts before U+FFxx
    a.StudentID = "\xEF\xBC\xA1";      // U+FF21
    // The order is that of UTF-16 units, 0xD83D before 0xFF21. Comparing the UTF-8 bytes would
    // reverse it, as 0xF0 is above 0xEF.
    EXPECT_TRUE(CompareStudentId(b, a));
    EXPECT_EQ(ColumnLetter(1), "A");
    EXPECT_EQ(ColumnLetter(25), "Y");
    EXPECT_EQ(ColumnLetter(26), "Z");
    // Letters count from 1, and 0 is expected to give Z just as 26 does.
    EXPECT_EQ(ColumnLetter(0), "Z");
    // The tm structure counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    // The name joins the numbers without padding: 2024, 1, 5, 8, 3 and 9 give 202415839.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 8;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(DefaultExportName(t), "作答结果-202415839.xlsx");
}

}  // namespace
}  // namespace kitbag
