/*
 * Decides what a lesson-plan picker shows without touching a window: the starting subject and
 * book, the id and address inside an item's text, the listed files with their icons, and the rows
 * of a chapter tree. PlanTree flattens chapters and sections into one row list with a fold flag
 * beside each row. Build fills both, and Toggle, the lookups and VisibleRows work on that result.
 */
#include "deskpanel/materials/teach_plan_logic.h"

#include <algorithm>

#include "deskpanel/materials/file_types.h"

namespace deskpanel {
namespace {

// The dot stays in the result and the last one counts: "Plan.v2.DOCX" gives ".docx". A name
// without a dot gives an empty string.
std::string ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : LowerAscii(name.substr(dot));
}

bool IsVob(std::string_view name) { return ExtensionOf(name) == ".vob"; }

}  // namespace

// Gives 0 for an empty list too, so a caller must know there is a book before indexing with the
// result.
int CurrentTermBook(const std::vector<TextbookInfo>& books) {
    for (std::size_t i = 0; i < books.size(); ++i)
        if (books[i].IsCurrentTermBook) return static_cast<int>(i);
    return 0;
}

PlanSelection Preselect(const std::vector<std::string>& subjectIds,
                        const std::vector<std::vector<TextbookInfo>>& books,
                        const std::string& currentSubject) {
    for (std::size_t s = 0; s < subjectIds.size() && s < books.size(); ++s) {
        if (subjectIds[s] != currentSubject) continue;
        for (std::size_t b = 0; b < books[s].size(); ++b)
            if (books[s][b].IsCurrentTermBook) return {static_cast<int>(s), static_cast<int>(b)};
        // The first entry of the current subject settles it: with no current-term book there, the
        // default selection is returned.
        break;
    }
    return {};
}

std::string SubjectName(const std::vector<std::pair<std::string, std::string>>& subjects,
                        const std::string& id) {
    for (const auto& [subjectId, name] : subjects)
        if (subjectId == id) return name;
    return {};
}

std::string ItemId(std::string_view itemText) {
    return std::string(itemText.substr(0, itemText.find(',')));
}

// Splits at the first comma, so later ones stay in the address: "42,a/b,c" gives "a/b,c" here and
// "42" from ItemId.
std::string ItemUrl(std::string_view itemText) {
    const std::size_t comma = itemText.find(',');
    return comma == std::string_view::npos ? std::string()
                                           : std::string(itemText.substr(comma + 1));
}

bool IsListedFile(std::string_view name, const std::vector<std::string>& listed) {
    const std::string ext = ExtensionOf(name);
    // Without this, an empty entry in the list would match names that have no extension.
    if (ext.empty()) return false;
    return std::any_of(listed.begin(), listed.end(),
                       [&](const std::string& e) { return LowerAscii(e) == ext; });
}

std::string PlanTileIcon(std::string_view name) {
    return IsVob(name) ? std::string() : TileIconAt(name, "23,13,68,63");
}

std::string PlanRowIcon(std::string_view name) {
    return IsVob(name) ? std::string() : RowIconAt(name, "50,14,65,34");
}

void PlanTree::Build(const std::vector<BookUnitInfo>& chapters) {
    rows_.clear();
    for (const BookUnitInfo& chapter : chapters) {
        // Taken before the chapter is added, so it is the chapter's own row. Chapters of two
        // sections and one section become rows 0 and 3, with their sections in rows 1, 2 and 4.
        const int chapterRow = static_cast<int>(rows_.size());
        rows_.push_back({chapter.UnionId, chapter.UnionName, true, chapterRow,
                         static_cast<int>(chapter.chapters.size()), true});
        for (const BookChapterInfo& section : chapter.chapters)
            rows_.push_back({section.UnionId, section.UnionName, false, chapterRow, 0, true});
    }
    folded_.assign(rows_.size(), false);
}

// False means that nothing changed: the row is out of range, is a section, or is a chapter without
// sections.
bool PlanTree::Toggle(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    const Row& chapter = rows_[static_cast<std::size_t>(row)];
    if (!chapter.chapter || chapter.sections == 0) return false;
    const bool fold = !folded_[static_cast<std::size_t>(row)];
    folded_[static_cast<std::size_t>(row)] = fold;
    // Relies on Build placing a chapter's sections directly after it.
    for (int k = row + 1; k <= row + chapter.sections; ++k)
        rows_[static_cast<std::size_t>(k)].visible = !fold;
    return true;
}

bool PlanTree::IsFolded(int row) const {
    return row >= 0 && row < static_cast<int>(folded_.size()) &&
           folded_[static_cast<std::size_t>(row)];
}

std::optional<int> PlanTree::RowOfId(std::string_view id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i);
    return std::nullopt;
}

// Chapters are passed over, so a chapter that shares the id does not hide the section.
std::optional<int> PlanTree::ChapterOfSection(std::string_view id) const {
    for (const Row& row : rows_)
        if (!row.chapter && row.id == id) return row.chapterRow;
    return std::nullopt;
}

int PlanTree::VisibleRows() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.visible; }));
}

crest::win::Rect ChooserEntryBox(int i) {
    return {1, kChooserEntryHeight * i + 1, kChooserWidth - 2, 30};
}

// The bounds are inclusive, and y from 87 to 90, between the two bands, belongs to neither.
bool InBookBand(int x, int y) { return x >= 41 && x <= 191 && y >= 91 && y <= 121; }
bool InSubjectBand(int x, int y) { return x >= 41 && x <= 191 && y >= 56 && y <= 86; }

}  // namespace deskpanel
