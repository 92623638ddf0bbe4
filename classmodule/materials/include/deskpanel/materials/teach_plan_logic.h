#pragma once
// What the teaching-plan browser decides, without windows: the first
// textbook it selects, the chapter and section tree with its folding, the
// choosers' places and entries, the item texts "ID,URL" of its tiles, and
// which listed files it shows.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deskpanel/materials/browse_logic.h"
#include "deskpanel/records.h"

namespace deskpanel {

// Four columns with a margin of 25, and chosen rows of 48 pixels.
inline constexpr GridShape kTeachPlanGrid{4, 25};
inline constexpr int kTeachPlanRowPitch = 48;
inline constexpr int kTreeRowHeight = 25;

// --- the first load's choice -------------------------------------------------------

struct PlanSelection {
    int subject = 0;  // into the subjects with textbooks
    int book = 0;     // into that subject's textbooks
    bool operator==(const PlanSelection&) const = default;
};

// The first textbook of the current term, else 0.
int CurrentTermBook(const std::vector<TextbookInfo>& books);
// The current subject's current-term textbook when it has one; else the first
// textbook of the first subject.
PlanSelection Preselect(const std::vector<std::string>& subjectIds,
                        const std::vector<std::vector<TextbookInfo>>& books,
                        const std::string& currentSubject);

// The name of the first (ID, name) pair with this ID ("" for none).
std::string SubjectName(const std::vector<std::pair<std::string, std::string>>& subjects,
                        const std::string& id);

// --- item texts ----------------------------------------------------------------------

// "ID,URL": the ID before the first ',', the URL after it.
std::string ItemId(std::string_view itemText);
std::string ItemUrl(std::string_view itemText);

// Whether a listed file shows: its extension (from its last '.') is one of
// `listed`, in any case.
bool IsListedFile(std::string_view name, const std::vector<std::string>& listed);
// A file tile's and a chosen row's icon; ".vob" is listed but has none.
std::string PlanTileIcon(std::string_view name);
std::string PlanRowIcon(std::string_view name);
inline constexpr const char* kPlanFolderIcon = "file='file/3.png' dest='20,15,65,55'";
inline constexpr const char* kPlanPackageIcon = "file='file/49.png' dest='20,13,65,63'";

// --- the tree ------------------------------------------------------------------------

inline constexpr const char* kExpanderOpen = "file='file/45-1.png' dest='15,1,29,15'";
inline constexpr const char* kExpanderOpenHot = "file='file/45-2.png' dest='15,1,29,15'";
inline constexpr const char* kExpanderShut = "file='file/46-1.png' dest='15,1,29,15'";
inline constexpr const char* kExpanderShutHot = "file='file/46-2.png' dest='15,1,29,15'";
inline constexpr const char* kSectionSelectedImage = "file='file/51.png' dest='0,0,200,25'";

// Whether a window x lies in the expanders' column.
inline bool OverExpander(int x) { return x >= 16 && x <= 28; }

// The chapters of a textbook, each followed by its sections, in display
// order; every chapter starts unfolded.
class PlanTree {
  public:
    struct Row {
        std::string id;
        std::string name;
        bool chapter = true;
        int chapterRow = 0;  // the row of the chapter it belongs to (itself for a chapter)
        int sections = 0;    // a chapter's sections
        bool visible = true;
    };

    void Build(const std::vector<BookUnitInfo>& chapters);
    void Clear() { rows_.clear(); }

    // Folds an unfolded chapter or unfolds a folded one; false (nothing
    // changes) for a section or a chapter without sections.
    bool Toggle(int row);
    bool IsFolded(int row) const;

    // The first row with this ID.
    std::optional<int> RowOfId(std::string_view id) const;
    // The chapter row a section with this ID belongs to.
    std::optional<int> ChapterOfSection(std::string_view id) const;

    int VisibleRows() const;
    // The tree list's height: 25 for every row on show.
    int Height() const { return kTreeRowHeight * VisibleRows(); }
    const std::vector<Row>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

  private:
    std::vector<Row> rows_;
    std::vector<bool> folded_;
};

// --- the choosers --------------------------------------------------------------------

inline constexpr int kChooserWidth = 150;
inline constexpr int kChooserEntryHeight = 30;
// Where each chooser hangs, in the browser's client coordinates.
inline constexpr int kChooserAnchorX = 41;
inline constexpr int kSubjectAnchorY = 87;
inline constexpr int kBookAnchorY = 122;
inline constexpr const char* kArrowDown = "file='file/54.png' dest='130,12,142,19'";
inline constexpr const char* kArrowUp = "file='file/55.png' dest='130,12,142,19'";

// The chooser's height for `entries` entries (a border of 1 above and below).
inline int ChooserHeight(int entries) { return kChooserEntryHeight * entries + 2; }
// Entry i (from 0) inside the chooser.
crest::win::Rect ChooserEntryBox(int i);
// Whether a press at a client point of the browser leaves a chooser open:
// inside its option's band (the book's 41..191 x 91..121, the subject's
// 41..191 x 56..86).
bool InBookBand(int x, int y);
bool InSubjectBand(int x, int y);
// A chooser's index is used only when it names an entry of the lists.
inline bool IndexWithin(long long index, std::size_t size) {
    return index >= 0 && static_cast<unsigned long long>(index) < size;
}

}  // namespace deskpanel
