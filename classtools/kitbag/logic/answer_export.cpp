/*
 * Turns the collected answers into a workbook in two steps. AnswerWorkbook lays out plain cell
 * lists, with one sheet of question titles followed by one sheet per question, and
 * WriteAnswerWorkbook styles and saves them. The layout can thus be checked without writing a
 * file.
 */
#include "kitbag/answer_export.h"

#include <cstdio>

#include "kitbag/answer_statistics.h"
#include "platform/office/spreadsheet.h"
#include "platform/text/codepage.h"

namespace kitbag {

// Compares as text, not by value, so "10" sorts before "9".
bool CompareStudentId(const StudentRecord& a, const StudentRecord& b) {
    // char16_t compares as an unsigned number.
    return crest::text::Utf8ToUtf16(a.StudentID) < crest::text::Utf8ToUtf16(b.StudentID);
}

std::string ColumnLetter(int column) {
    // Column 1 is A and 25 is Y; 26 and all values out of range share Z.
    if (column < 1 || column > 25) return "Z";
    return std::string(1, static_cast<char>('A' + column - 1));
}

std::string DefaultExportName(const std::tm& t) {
    char name[96];
    // tm_year counts from 1900 and tm_mon from 0. Fields are not zero-padded, so the length of the
    // name varies.
    std::snprintf(name, sizeof(name), "作答结果-%d%d%d%d%d%d.xlsx", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

std::string AnswerCellText(const QuestionRecord& question, const StudentRecord& student) {
    const AnswerEntry* a = AnswerTo(student, question.Index);
    if (a == nullptr) return std::string();
    switch (question.QueType) {
        case 0:
            // Choice is zero-based, so 2 becomes "C". Values outside 0 to 5 leave the cell blank.
            return a->Choice >= 0 && a->Choice <= 5
                       ? std::string(1, static_cast<char>('A' + a->Choice))
                       : std::string();
        case 1:
        case 2:
            return a->Text;
        case 3:
            // Only 1 and 0 have a wording; other numbers leave the cell blank.
            return a->Judge == 1 ? "正确" : a->Judge == 0 ? "错误" : "";
        default:
            return std::string();
    }
}

std::vector<ExportSheet> AnswerWorkbook(const std::vector<QuestionRecord>& questions,
                                        const StudentList& students) {
    std::vector<ExportSheet> sheets;
    ExportSheet overview{"题目", {}};
    for (std::size_t k = 0; k < questions.size(); ++k)
        overview.cells.push_back({static_cast<int>(k), 0, "第" + std::to_string(k + 1) + "题"});
    for (std::size_t k = 0; k < questions.size(); ++k)
        overview.cells.push_back({static_cast<int>(k), 1, questions[k].QueTitle});
    sheets.push_back(std::move(overview));

    for (std::size_t k = 0; k < questions.size(); ++k) {
        ExportSheet sheet{"第" + std::to_string(k + 1) + "题", {}};
        const char* const headers[] = {"学号", "姓名", "作答结果"};
        for (int c = 0; c < 3; ++c) sheet.cells.push_back({0, c, headers[c], true, true});
        int row = 1;
        // A student without an answer still gets a row, with an empty result, so each question
        // sheet lists the same students in the same order.
        for (const auto& student : students) {
            sheet.cells.push_back({row, 0, student->StudentID, false, true});
            sheet.cells.push_back({row, 1, student->StudentName, false, true});
            sheet.cells.push_back({row, 2, AnswerCellText(questions[k], *student), false, true});
            ++row;
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

bool WriteAnswerWorkbook(const std::vector<ExportSheet>& sheets, const std::string& path,
                         std::string* error) {
    crest::office::Spreadsheet book;
    for (const ExportSheet& sheet : sheets) {
        const std::size_t index = book.AddSheet(sheet.name);
        for (const ExportCell& cell : sheet.cells) {
            crest::office::CellStyle style;
            style.centred = cell.centred;
            if (cell.header) style.font_size = 14;
            book.SetText(index, cell.row, cell.column, cell.text, style);
        }
    }
    return book.Save(path, error);
}

}  // namespace kitbag
