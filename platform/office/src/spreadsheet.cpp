/*
 * Collects sheets and text cells in memory and writes them as an xlsx workbook through
 * libxlsxwriter. AddSheet gives the index that SetText needs, and these two only store. Save
 * builds the workbook from the stored cells, sets the width of each used column by its widest text
 * and moves the finished file into place.
 */
#include "platform/office/spreadsheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/text/codepage.h"

namespace crest::office {

namespace {

// Wide characters take two cells: the CJK blocks and the full-width forms.
bool IsWide(char32_t c) {
    // The full-width range stops at U+FF60, so half-width katakana from U+FF61 on takes one cell.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        if (book != nullptr) workbook_close(book);
    }
};

}  // namespace

int DisplayWidth(std::string_view utf8) {
    const std::u16string units = text::Utf8ToUtf16(utf8);
    int width = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            // Joins a surrogate pair into one character, so it is counted once: D840 DC00 gives
            // 0x10000 + (0x40 << 10) + 0 = U+20000, which is wide and takes two cells.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

std::size_t Spreadsheet::AddSheet(std::string name) {
    sheets_.push_back({std::move(name), {}});
    return sheets_.size() - 1;
}

void Spreadsheet::SetText(std::size_t sheet, int row, int column, std::string text,
                          CellStyle style) {
    // A cell for an unknown sheet or a negative position is dropped, and the caller is not told.
    if (sheet >= sheets_.size() || row < 0 || column < 0) return;
    sheets_[sheet].cells.push_back({row, column, std::move(text), style});
}

bool Spreadsheet::Save(const std::string& path, std::string* error) const {
    const auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    // The workbook is built beside `path` and renamed at the end, so a file already there stays
    // until the new one is complete.
    const std::string part = path + ".part";
    lxw_workbook_options options{};
    // Cells are written in the order of the SetText calls; constant-memory mode would need them
    // row by row.
    options.constant_memory = LXW_FALSE;
    lxw_workbook* raw = workbook_new_opt(part.c_str(), &options);
    if (raw == nullptr) return fail("the workbook could not be made");
    std::unique_ptr<lxw_workbook, WorkbookCloser> book(raw);

    // One format per distinct style.
    std::map<std::pair<bool, double>, lxw_format*> formats;
    const auto format_of = [&](const CellStyle& style) -> lxw_format* {
        if (!style.centred && style.font_size <= 0) return nullptr;
        // A new style gets a null entry here, and the reference lets the code below fill it in the
        // map. The formats belong to the workbook and are freed with it.
        lxw_format*& format = formats[{style.centred, style.font_size}];
        if (format == nullptr) {
            format = workbook_add_format(book.get());
            if (style.centred) format_set_align(format, LXW_ALIGN_CENTER);
            if (style.font_size > 0) format_set_font_size(format, style.font_size);
        }
        return format;
    };

    for (const Sheet& sheet : sheets_) {
        lxw_worksheet* worksheet = workbook_add_worksheet(book.get(), sheet.name.c_str());
        if (worksheet == nullptr) return fail("the sheet \"" + sheet.name + "\" is refused");
        std::map<int, int> widths;
        for (const Cell& cell : sheet.cells) {
            const lxw_error written = worksheet_write_string(
                worksheet, static_cast<lxw_row_t>(cell.row), static_cast<lxw_col_t>(cell.column),
                cell.text.c_str(), format_of(cell.style));
            if (written != LXW_NO_ERROR) return fail(lxw_strerror(written));
            int& width = widths[cell.column];
            width = std::max(width, DisplayWidth(cell.text));
        }
        // The widest text plus two: "标题" takes 4 cells, so its column is at least 6 wide.
        for (const auto& [column, width] : widths)
            worksheet_set_column(worksheet, static_cast<lxw_col_t>(column),
                                 static_cast<lxw_col_t>(column), width + 2.0, nullptr);
    }
    // Ownership is given up first, or WorkbookCloser would close the same book a second time.
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR) {
        std::remove(part.c_str());
        return fail(lxw_strerror(closed));
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return fail("the workbook could not be put in place");
    }
    return true;
}

}  // namespace crest::office
