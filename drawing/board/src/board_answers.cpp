// The board's pointer while it answers questions (it does not draw then):
// options are chosen, a click into a blank opens the blank box over it, an
// explain button opens the question menu, and pages turn.

#include <algorithm>

#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/paint_board.h"

namespace crest::ink {
namespace {

// The blank box is this high, centred on the clicked run.
constexpr int kBlankBoxHeight = 27;
// A run whose x is no greater than this begins a line; the walk back over a blank stops there.
constexpr int kLineStart = 30;

struct OptionPictures {
    const char* normal;
    const char* hot;
    const char* chosen;
};

OptionPictures PicturesOf(int type) {
    if (type == 1) return {kCheckNormal, kCheckHot, kCheckSelected};
    return {kRadioNormal, kRadioHot, kRadioSelected};
}

// The unit in page coordinates; it needs OnWindow before it can be compared with the pointer.
QRect UnitRect(const TIMUSHOWUNIT& u) { return QRect(u.x, u.y, u.cx, u.cy); }

bool IsExplainButton(const TIMUSHOWUNIT& u) {
    return u.bPicture && u.nItem >= kItemStem && u.strText.find(kExplainMark) != std::string::npos;
}

// Types 0 and 1 are answered by clicking options; type 2 is left out because its clicks go to
// OpenBlankBoxAt.
bool IsChoice(const PICTUREPAGE& p) {
    return p.bTiMu && (p.drawTiMu.nType == 0 || p.drawTiMu.nType == 1);
}

}  // namespace

// One cursor runs over m_currentshowarray while the page list is walked, so the shown pages must
// stand in page list order. Hidden pages still count towards the question number, and a question
// page with a negative nIndex keeps the number before it. With a plain page, a question, one with
// nIndex -1 and another question, showing the last two gives questions 0 and 1.
std::vector<PaintBoard::ShownPage> PaintBoard::ShownPages() const {
    std::vector<ShownPage> shown;
    int question = -1;
    int top = 0;
    std::size_t v = 0;
    for (std::size_t i = 0; i < m_pageList.size() && v < m_currentshowarray.size(); ++i) {
        PICTUREPAGE* p = m_pageList[i].get();
        if (p != nullptr && p->bTiMu && p->drawTiMu.nIndex >= 0) ++question;
        if (p == nullptr || p != m_currentshowarray[v]) continue;
        shown.push_back({p, top, question});
        top += PageExtent(i);
        ++v;
    }
    return shown;
}

// Moves a page rectangle down to its page's top, then up by m_nTopOffset, growing it by one row at
// each end when that offset is not 0. Rows 100 to 119 with an offset of 50 become 49 to 70.
// Horizontal scrolling is left to the caller.
QRect PaintBoard::OnWindow(const QRect& r, int top) const {
    QRect w = r.translated(0, top);
    if (m_nTopOffset != 0)
        w.setCoords(w.left(), w.top() - m_nTopOffset - 1, w.right(), w.bottom() - m_nTopOffset + 1);
    return w;
}

// Test and change in one: the result is false and the unit untouched unless its text holds the
// `from` picture's path. Callers redraw only on true.
bool PaintBoard::ChangePicture(TIMUSHOWUNIT& unit, const char* from, const char* to) const {
    if (!unit.bPicture) return false;
    const std::string was = m_strImagDir + from;
    const std::size_t at = unit.strText.find(was);
    if (at == std::string::npos) return false;
    unit.strText.replace(at, was.size(), m_strImagDir + to);
    return true;
}

// An index outside the question list posts nothing; ShownPages gives -1 for pages before the first
// question.
void PaintBoard::PostAnswer(int question) {
    if (question < 0 || question >= static_cast<int>(m_timuList.size())) return;
    const TIMU& record = *m_timuList[static_cast<std::size_t>(question)];
    // The parent gets a copy: the board's record may go with the next layout
    // before the post is read.
    host_.PostToParentWith(UM_LOAD_COMPELETE, static_cast<std::uintptr_t>(question),
                           std::make_unique<AnswerReport>(record));
}

// A click toggles the option under it. The page's own selection changes first; the question record
// is updated and the answer posted only once some picture has changed as well.
bool PaintBoard::ChooseOption(const ShownPage& s, Point pt) {
    DRAWTIMU& q = s.page->drawTiMu;
    const OptionPictures pictures = PicturesOf(q.nType);
    for (std::size_t k = 0; k < q.arrOptionRects.size(); ++k) {
        if (!OnWindow(q.arrOptionRects[k], s.top).contains(pt.x, pt.y)) continue;
        const int option = static_cast<int>(k);
        bool changed = false;
        if (const int at = FindSelected(q, option); at == -1) {
            q.arrSelected.push_back(option);
            for (const auto& unit : q.arrUnits) {
                if (!unit || unit->nIndex != q.nIndex) continue;
                // A click without a hover before it (a pen or a finger) chooses too.
                if (unit->nItem == option)
                    changed = ChangePicture(*unit, pictures.hot, pictures.chosen) ||
                              ChangePicture(*unit, pictures.normal, pictures.chosen) || changed;
                // Type 0 allows one answer: choosing option 2 while 0 is selected turns the list
                // from 0, 2 into just 2.
                if (q.nType == 0 && unit->nItem >= 0 && unit->nItem != option &&
                    FindSelected(q, unit->nItem) != -1) {
                    std::erase(q.arrSelected, unit->nItem);
                    // The call stands before `changed`, or short-circuit evaluation would skip it
                    // once something had changed.
                    changed = ChangePicture(*unit, pictures.chosen, pictures.normal) || changed;
                }
            }
        } else {
            // The pointer is still over the option, so its picture goes back to hot, and
            // AnswerMouseMove makes it normal when the pointer leaves.
            q.arrSelected.erase(q.arrSelected.begin() + at);
            for (const auto& unit : q.arrUnits)
                if (unit && unit->nIndex == q.nIndex && unit->nItem == option)
                    changed = ChangePicture(*unit, pictures.chosen, pictures.hot) || changed;
        }
        if (!changed) return false;
        if (m_nSelTiMu >= 0 && m_nSelTiMu < static_cast<int>(m_timuList.size())) {
            m_timuList[static_cast<std::size_t>(m_nSelTiMu)]->arrSelected = q.arrSelected;
            PostAnswer(m_nSelTiMu);
        }
        // The question page shows another picture.
        PagesChanged();
        Invalidate(nullptr, false);
        return true;
    }
    return false;
}

// True means the click fell on a blank, even if no box could be created, and the caller then looks
// no further.
bool PaintBoard::OpenBlankBoxAt(const ShownPage& s, Point pt) {
    const DRAWTIMU& q = s.page->drawTiMu;
    const auto& units = q.arrUnits;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!units[i] || !IsBlankItem(units[i]->nItem)) continue;
        const TIMUSHOWUNIT& hit = *units[i];
        if (!OnWindow(UnitRect(hit), s.top).contains(pt.x, pt.y)) continue;
        if (host_.BlankBox() != nullptr) return true;
        // The blank's runs on the clicked line, back to the line's start and on to its end.
        const auto sameBlank = [&](std::size_t k) {
            return units[k] && units[k]->nItem == hit.nItem && units[k]->nLine == hit.nLine;
        };
        // With runs of width 20 at x 40, 60 and 80, a click on any of them gives a box starting at
        // 40 and 60 wide.
        std::size_t first = i;
        while (first > 0 && units[first]->x > kLineStart && sameBlank(first - 1)) --first;
        std::size_t last = i;
        while (last + 1 < units.size() && sameBlank(last + 1)) ++last;
        const int left = units[first]->x;
        const int width = units[last]->x + units[last]->cx - left;
        const QRect at = OnWindow(UnitRect(hit), s.top);
        // Half the height difference goes above the run: for a run 19 high the box starts 4 pixels
        // higher.
        const Point corner{left, at.top() - (kBlankBoxHeight - hit.cy) / 2};
        BoardBlankBox* box = host_.CreateBlankBox();
        if (box == nullptr) return true;
        // The box is placed and filled in before it is shown.
        box->Init(host_.ClientToScreen(corner), m_nSelTiMu, hit.nItem + 7, width);
        PrefillBlankBox();
        box->Show();
        return true;
    }
    return false;
}

// Answering comes first, then explain buttons, then page turning. Whatever takes the click
// returns, so the page turn and the message to the parent are left for clicks nothing else took.
void PaintBoard::AnswerButtonDown(const BoardPointer& e) {
    if (m_bDo) {
        // With a box open a click only ends it.
        if (CloseBlankBox()) return;
        for (const ShownPage& s : ShownPages()) {
            if (!s.page->bTiMu) continue;
            // Set before the calls below because both read it: ChooseOption to find the record,
            // OpenBlankBoxAt to initialise the box.
            m_nSelTiMu = s.question;
            if (IsChoice(*s.page) && ChooseOption(s, e.pt)) return;
            if (s.page->drawTiMu.nType == 2 && OpenBlankBoxAt(s, e.pt)) return;
        }
    }
    if (m_bShowExplain) {
        for (const ShownPage& s : ShownPages()) {
            if (!s.page->bTiMu) continue;
            m_nSelTiMu = s.question;
            for (const auto& unit : s.page->drawTiMu.arrUnits) {
                if (!unit || !IsExplainButton(*unit)) continue;
                const QRect r = OnWindow(UnitRect(*unit), s.top).translated(-m_nScrollX, 0);
                if (!r.contains(e.pt.x, e.pt.y)) continue;
                // top plus height is the row just under the button; QRect::bottom() would be one
                // less.
                host_.OpenQuestionMenu(host_.ClientToScreen({r.left(), r.top() + r.height()}));
                return;
            }
        }
    }
    if (m_bPPT) {
        // In a window 600 high, y 300 still goes back and 301 goes forward.
        if (e.pt.y > ClientRect().height() / 2)
            NextPage();
        else
            PrevPage();
    }
    SendToParent(UM_OPEN_PICTURES, 0, 0);
    host_.FocusBoard();
}

// Swaps only the normal and hot pictures, and stops at the first option that changes. Moving
// straight from one option to another therefore takes two move events to settle both pictures.
void PaintBoard::AnswerMouseMove(const BoardPointer& e) {
    if (!m_bDo) return;
    for (const ShownPage& s : ShownPages()) {
        if (!IsChoice(*s.page)) continue;
        const DRAWTIMU& q = s.page->drawTiMu;
        const OptionPictures pictures = PicturesOf(q.nType);
        for (std::size_t j = 0; j < q.arrOptionRects.size(); ++j) {
            const bool inside = OnWindow(q.arrOptionRects[j], s.top).contains(e.pt.x, e.pt.y);
            bool changed = false;
            for (const auto& unit : q.arrUnits) {
                if (!unit || unit->nItem != static_cast<int>(j) || unit->nIndex != q.nIndex)
                    continue;
                changed = (inside ? ChangePicture(*unit, pictures.normal, pictures.hot)
                                  : ChangePicture(*unit, pictures.hot, pictures.normal)) ||
                          changed;
            }
            if (changed) {
                PagesChanged();
                Invalidate(nullptr, false);
                return;
            }
        }
    }
}

// The first match in page order decides, and on one page a blank wins over an explain button. The
// arrow is set when nothing matches.
void PaintBoard::AnswerCursor(Point pt) {
    // The cursor follows the rectangles where they are drawn, as the clicks do.
    if (m_bDo || m_bShowExplain) {
        for (const ShownPage& s : ShownPages()) {
            if (!s.page->bTiMu) continue;
            const DRAWTIMU& q = s.page->drawTiMu;
            if (m_bDo)
                for (const QRect& blank : q.arrBlankRects)
                    if (OnWindow(blank, s.top).contains(pt.x, pt.y))
                        return ApplyCursor(0, BoardCursor::kIBeam);
            if (m_bShowExplain)
                for (const auto& unit : q.arrUnits)
                    if (unit && IsExplainButton(*unit) &&
                        OnWindow(UnitRect(*unit), s.top)
                            .translated(-m_nScrollX, 0)
                            .contains(pt.x, pt.y))
                        return ApplyCursor(0, BoardCursor::kHand);
        }
    }
    ApplyCursor(0, BoardCursor::kArrow);
}

}  // namespace crest::ink
