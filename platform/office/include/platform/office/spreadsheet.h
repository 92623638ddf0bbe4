#pragma once
// A workbook written as an .xlsx file, in place of a spreadsheet program
// driven by automation: named sheets of text cells, each cell centred or
// not and with its font size, and every column as wide as its longest text
// (what a program's auto-fit gives; a wide character counts as two). The
// cells are kept until Save writes the whole file at once.
//
//   office::Spreadsheet book;
//   const auto sheet = book.AddSheet("题目");
//   book.SetText(sheet, 0, 0, "第1题", {.centred = true, .font_size = 14});
//   std::string error;
//   if (!book.Save("/home/t/作答结果.xlsx", &error)) Report(error);

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace crest::office {

struct CellStyle {
    bool centred = false;
    double font_size = 0;  // 0: the workbook's default
};

class Spreadsheet {
  public:
    // Appends a sheet and returns its position. Names are used as they are
    // (at most 31 characters, none of "[]:*?/\" in a valid workbook).
    std::size_t AddSheet(std::string name);
    // The text of a cell (0-based row and column) of sheet `sheet`.
    void SetText(std::size_t sheet, int row, int column, std::string text, CellStyle style = {});

    std::size_t SheetCount() const { return sheets_.size(); }

    // Writes the workbook to `path` (beside it first, then into its place).
    // False, with the reason, when it could not be written; an existing file
    // is then left as it was.
    bool Save(const std::string& path, std::string* error = nullptr) const;

  private:
    struct Cell {
        int row = 0;
        int column = 0;
        std::string text;
        CellStyle style;
    };
    struct Sheet {
        std::string name;
        std::vector<Cell> cells;
    };
    std::vector<Sheet> sheets_;
};

// The width of a text in character cells: a wide (CJK, full-width)
// character counts as two.
int DisplayWidth(std::string_view utf8);

}  // namespace crest::office
