#pragma once
// The workbook of a questioning's answers:
//
//   sheet "题目":   A1..AN "第k题", B1..BN the question texts
//   sheet "第k题":  A1 "学号", B1 "姓名", C1 "作答结果" (size 14), then one row per
//                  student in StudentID order: id, name and his answer to question k
//
// Columns A to C of a question sheet are centred in every written cell.

#include <ctime>
#include <string>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

// True when a's id sorts before b's, comparing UTF-16 units as unsigned numbers.
bool CompareStudentId(const StudentRecord& a, const StudentRecord& b);

// "A" for 1 .. "Y" for 25, "Z" for any other number.
std::string ColumnLetter(int column);

// "作答结果-" and the local year, month, day, hour, minute and second, each
// without leading zeros, then ".xlsx".
std::string DefaultExportName(const std::tm& local);

// A student's answer to question `question` as its cell shows it, chosen by
// the question's type: "A".."F", the text, "正确"/"错误", or "".
std::string AnswerCellText(const QuestionRecord& question, const StudentRecord& student);

// What the workbook holds, made on the UI thread from the lists as they are
// (the students already in StudentID order); the writing needs nothing else.
struct ExportCell {
    int row = 0;
    int column = 0;  // 0-based; column 0 is "A"
    std::string text;
    bool header = false;   // size 14
    bool centred = false;  // the question sheets' columns A to C
};
struct ExportSheet {
    std::string name;
    std::vector<ExportCell> cells;
};
std::vector<ExportSheet> AnswerWorkbook(const std::vector<QuestionRecord>& questions,
                                        const StudentList& students);

// Writes the sheets as an .xlsx file; false, with the reason, when it could
// not be written.
bool WriteAnswerWorkbook(const std::vector<ExportSheet>& sheets, const std::string& path,
                         std::string* error);

}  // namespace kitbag
