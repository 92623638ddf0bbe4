// The board's questions: taking them over, laying them out as pages, and
// writing a typed blank answer back into its question.

#include <algorithm>
#include <cstdlib>

#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/paint_board.h"

namespace crest::ink {
namespace {

constexpr const char* kBlankOpen = "[blank]";
constexpr const char* kBlankClose = "[\\blank]";
// These two must equal the lengths of the markers above. The backslash is escaped in the literal,
// so the closing marker has 8 characters, not 9.
constexpr std::size_t kBlankOpenLen = 7;
constexpr std::size_t kBlankCloseLen = 8;
// The layout leaves this much of the client's bottom free.
constexpr int kLayoutBottomMargin = 30;

// A half-open range of offsets: `end` is where the closing marker starts, so a blank without
// content has begin equal to end.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// The content of the k-th blank (from 0) of a stem: between a "[blank]" and
// the "[\blank]" after it.
std::optional<Span> FindBlank(const std::string& text, int k) {
    // In `a[blank]x[\blank]` with k = 0 the opening marker is at 1 and the closing one at 9, which
    // gives {8, 9}. A marker without its partner ends the search, so neither that blank nor a
    // later one is found.
    std::size_t pos = 0;
    for (int n = 0;; ++n) {
        const std::size_t open = text.find(kBlankOpen, pos);
        if (open == std::string::npos) return std::nullopt;
        const std::size_t close = text.find(kBlankClose, open + kBlankOpenLen);
        if (close == std::string::npos) return std::nullopt;
        if (n == k) return Span{open + kBlankOpenLen, close};
        pos = close + kBlankCloseLen;
    }
}

std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(space);
    // Text of white space alone ends here; past this point both searches find a character, so the
    // length below is at least 1.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

TiMuFlags PaintBoard::Flags() const {
    TiMuFlags f;
    f.bDo = m_bDo;
    f.bShowRightAnser = m_bShowRightAnser;
    f.bShowSolve = m_bShowSolve;
    f.bShowExplain = m_bShowExplain;
    f.bShowAnalyInfo = m_bShowAnalyInfo;
    f.bShowRightWrong = m_bShowRightWrong;
    return f;
}

void PaintBoard::SetTiMus(int eMode, const std::vector<const TIMU*>& questions,
                          const TiMuFlags& flags) {
    // The old copies go before the new ones are made, so `questions` must not point into
    // m_timuList. Null entries are skipped, which means that a question's index counts only the
    // ones kept.
    m_timuList.clear();
    for (const TIMU* t : questions)
        if (t != nullptr) m_timuList.push_back(std::make_unique<TIMU>(*t));
    m_nTiMuMode = eMode;
    m_bDo = flags.bDo;
    m_bShowRightAnser = flags.bShowRightAnser;
    m_bShowSolve = flags.bShowSolve;
    m_bShowExplain = flags.bShowExplain;
    m_bShowAnalyInfo = flags.bShowAnalyInfo;
    m_bShowRightWrong = flags.bShowRightWrong;
    LayoutTiMus();
}

// Rebuilds the question pages from m_timuList and the flags. Pages without bTiMu survive, and the
// new pages go behind them. The strip height is taken only after the new pages are in m_pageList,
// and the scroll bars are updated last.
void PaintBoard::LayoutTiMus() {
    m_currentshowarray.clear();
    std::erase_if(m_pageList, [](const auto& p) { return p && p->bTiMu; });
    const QRect client = ClientRect();
    TiMuLayout layout({0, 0, client.width(), client.height() - kLayoutBottomMargin}, m_nTiMuMode,
                      Flags(), m_strImagDir);
    layout.SetFonts(m_pTiMuFont ? &*m_pTiMuFont : nullptr, m_pTitleFont ? &*m_pTitleFont : nullptr);
    std::vector<const TIMU*> list;
    for (const auto& t : m_timuList) list.push_back(t.get());
    for (auto& page : layout.LayoutTiMus(list)) m_pageList.push_back(std::move(page));
    m_nLineHeight = layout.m_nLineHeight;
    m_nHalfLine = layout.m_nHalfLine;
    m_nContentHeight = StripHeight();
    PagesChanged();
    UpdateScrollBars();
}

// Puts the box's text between the markers of its blank, tells the parent and lays the pages out
// again. Without a box, with a question index out of range or with a blank that is not found,
// nothing changes.
void PaintBoard::CommitBlankAnswer() {
    BoardBlankBox* box = host_.BlankBox();
    if (box == nullptr) return;
    const int n = box->Question();
    // The sign of the blank number is ignored, here and in PrefillBlankBox, so both reach the same
    // blank.
    const int k = std::abs(box->Blank());
    if (n < 0 || n >= static_cast<int>(m_timuList.size())) return;
    TIMU& record = *m_timuList[static_cast<std::size_t>(n)];
    std::string content = record.strContent;
    const std::optional<Span> blank = FindBlank(content, k);
    if (!blank) return;
    // Only the text between the markers is replaced, so the blank can be found again for the next
    // answer. The three spaces on each side are cut off again by Trimmed in PrefillBlankBox and do
    // not pile up.
    content.replace(blank->begin, blank->end - blank->begin, "   " + box->GetText() + "   ");
    record.strContent = std::move(content);
    // The report lives on the stack and points at the board's own record, so it is valid only
    // during the call to the parent.
    AnswerReport report(&record);
    if (host_.HasParent())
        host_.SendToParentWith(UM_LOAD_COMPELETE, static_cast<std::uintptr_t>(n), &report);
    LayoutTiMus();
}

void PaintBoard::PrefillBlankBox() {
    BoardBlankBox* box = host_.BlankBox();
    if (box == nullptr) return;
    const int n = box->Question();
    if (n < 0 || n >= static_cast<int>(m_timuList.size())) return;
    const std::string& content = m_timuList[static_cast<std::size_t>(n)]->strContent;
    if (const std::optional<Span> blank = FindBlank(content, std::abs(box->Blank())))
        box->SetText(Trimmed(content.substr(blank->begin, blank->end - blank->begin)));
}

bool PaintBoard::CloseBlankBox() {
    if (closingBox_ || host_.BlankBox() == nullptr) return false;
    // The parent hears of the answer during the commit and may end the box
    // itself meanwhile: that nested end does nothing.
    closingBox_ = true;
    CommitBlankAnswer();
    // The box is asked for again because the parent may have ended it during the commit; a pointer
    // taken earlier could be stale.
    if (BoardBlankBox* box = host_.BlankBox()) box->Close();
    closingBox_ = false;
    return true;
}

int PaintBoard::OnInputDone() {
    CloseBlankBox();
    return 0;
}

void PaintBoard::OnShowWindow(bool shown) {
    if (shown) return;
    CloseBlankBox();
    // A hidden board (a page the class module left) keeps its pictures only.
    canvas_.DropKept();
    pageView_.DropKept();
}

}  // namespace crest::ink
