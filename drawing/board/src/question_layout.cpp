// The question layout: items, their picture and blank markup, text runs
// with line wrapping, and the blocks of each question.

#include "drawing/board/question_layout.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace crest::ink {
namespace {

constexpr int kLineStart = 30;
constexpr int kHeaderStart = 15;
// Shorter blank contents are padded with spaces to at least this many characters, so an empty
// blank still has a width.
constexpr int kBlankMinChars = 18;
constexpr const char* kImagOpen = "[imag]";
constexpr const char* kImagClose = "[\\imag]";
// The lengths must follow the marker strings. The doubled backslash in the source is one
// character, so the closing markers are 7 and 8 long.
constexpr std::size_t kImagOpenLen = 6;
constexpr std::size_t kImagCloseLen = 7;
constexpr const char* kBlankOpen = "[blank]";
constexpr const char* kBlankClose = "[\\blank]";
constexpr std::size_t kBlankOpenLen = 7;
constexpr std::size_t kBlankCloseLen = 8;

// The bytes of the UTF-8 character at `i` (a stray byte counts alone).
std::size_t CharLength(const std::string& s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    n = std::min(n, s.size() - i);
    // A sequence broken off early ends before the first byte that does not continue it. The result
    // is at least 1, so loops stepping by it always move on.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;
    return n;
}

std::size_t CharCount(const std::string& s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) ++count;
    return count;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// A picture side from its markup: within 0 .. kMaxPictureSide.
int Side(double v) { return static_cast<int>(std::clamp(v, 0.0, double{kMaxPictureSide})); }

QRect Ltrb(int left, int top, int right, int bottom) {
    // The width is right minus left because QRect takes a size here; its two-point constructor
    // would count the right and bottom edges in and give one more.
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

std::optional<QSize> PictureFileSize(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    QSize size = reader.size();
    // Some formats do not tell their size up front; only then is the whole picture decoded.
    if (!size.isValid()) {
        const QImage image = reader.read();
        if (image.isNull()) return std::nullopt;
        size = image.size();
    }
    return size;
}

std::string FormatScore(float score) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(score));
    std::string s = text;
    // Without a point there is nothing to strip, as for an infinite score. Otherwise 3.50 becomes
    // 3.5, and 10.00 becomes 10, since the stripping of zeros stops at the point.
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

int FindSelected(const DRAWTIMU& q, int option) {
    // The result is a position in arrSelected, not the option itself. Option -1 is refused first,
    // so a stored -1 cannot count as a choice.
    if (option == -1) return -1;
    const auto it = std::find(q.arrSelected.begin(), q.arrSelected.end(), option);
    return it == q.arrSelected.end() ? -1 : static_cast<int>(it - q.arrSelected.begin());
}

// The 1 by 1 image only gives measure_ a canvas to take text sizes from; the layout draws nothing
// on it.
TiMuLayout::TiMuLayout(const Rect& r, int mode, const TiMuFlags& flags, std::string imagDir,
                       PictureSizer sizer)
    : r_(r),
      mode_(mode),
      flags_(flags),
      imagDir_(std::move(imagDir)),
      sizer_(std::move(sizer)),
      measureTarget_(1, 1, QImage::Format_ARGB32_Premultiplied),
      measure_(&measureTarget_) {}

void TiMuLayout::SetFonts(const gfx::Font* text, const gfx::Font* title) {
    textFont_ = text != nullptr ? std::optional(*text) : std::nullopt;
    titleFont_ = title != nullptr ? std::optional(*title) : std::nullopt;
}

QSize TiMuLayout::Measure(const std::string& run) const { return measure_.MeasureText(run); }

// Goes by the unit added last, not by the lowest one. PlacePicture lines up a line's units at the
// bottom, so the last one can speak for its line.
int TiMuLayout::LastBottom(int fallback) const {
    if (m_unitList.empty()) return fallback;
    return m_unitList.back()->y + m_unitList.back()->cy;
}

int TiMuLayout::RightEdge(int x, int line, int startLine) const {
    // An item that stayed on its first line ends where its text ended; one that wrapped reaches to
    // the right margin.
    return line == startLine ? x : r_.right;
}

TIMUSHOWUNIT& TiMuLayout::AddUnit(const DRAWTIMU& q, int x, int y, int cx, int cy, int line,
                                  int item, bool picture, std::string text) {
    auto unit = std::make_shared<TIMUSHOWUNIT>();
    unit->x = x;
    unit->y = y;
    unit->cx = cx;
    unit->cy = cy;
    unit->nLine = line;
    unit->bPicture = picture;
    unit->nType = q.nType;
    unit->nIndex = q.nIndex;
    unit->nItem = item;
    unit->strText = std::move(text);
    m_unitList.push_back(std::move(unit));
    return *m_unitList.back();
}

std::vector<std::unique_ptr<PICTUREPAGE>> TiMuLayout::LayoutTiMus(
    const std::vector<const TIMU*>& list) {
    // Zero makes the first question measure the line height anew with the current text font. The
    // header is laid out before that, while both are still 0.
    m_nLineHeight = m_nHalfLine = 0;
    std::vector<std::unique_ptr<PICTUREPAGE>> pages;
    if (std::none_of(list.begin(), list.end(), [](const TIMU* t) { return t != nullptr; }))
        return pages;
    pages.push_back(LayoutHeader());
    std::size_t i = 0;
    // Null entries are skipped and do not advance i, so the first real question gets 0 and no gap
    // above it.
    for (const TIMU* t : list)
        if (t != nullptr) pages.push_back(LayoutQuestion(*t, i++));
    return pages;
}

std::unique_ptr<PICTUREPAGE> TiMuLayout::MakePage(const DRAWTIMU& q) const {
    auto page = std::make_unique<PICTUREPAGE>();
    page->bTiMu = true;
    page->drawTiMu = q;
    // The height is read once here, so a question's block heights must be set before the page is
    // made.
    page->nHeight = page->nShowHeight = q.GetHeight();
    page->nWidth = page->nShowWidth = r_.Width() + kLineStart;
    return page;
}

std::unique_ptr<PICTUREPAGE> TiMuLayout::LayoutHeader() {
    DRAWTIMU h;
    h.nIndex = -1;
    m_unitList.clear();
    int x = kHeaderStart, y = kHeaderStart, line = 0;
    // The text starts 15 below the top of the title's box. If it is 30 high it ends at 60, the box
    // runs from 15 to 75 and the header takes 90.
    y = 30;
    const char* title = mode_ == 0 ? "   自编试题      " : mode_ == 1 ? "     答题卡      " : "";
    measure_.SelectFont(titleFont_.value_or(gfx::Font{}));
    LayoutText(h, title, x, y, line, kItemStem);
    int right = kHeaderStart;
    if (!m_unitList.empty()) right = m_unitList.back()->x + m_unitList.back()->cx;
    y = LastBottom(y) + kHeaderStart;
    h.rcTitle = Ltrb(kHeaderStart, kHeaderStart, right, y);
    h.nStemHeight = y + kHeaderStart;
    h.arrUnits = m_unitList;
    return MakePage(h);
}

std::unique_ptr<PICTUREPAGE> TiMuLayout::LayoutQuestion(const TIMU& t, std::size_t i) {
    int x = kLineStart, y = 0, line = 0;
    // Units are collected per page. They are held by shared pointers, so those already handed to
    // an earlier page outlive this clear.
    m_unitList.clear();
    DRAWTIMU q;
    q.nIndex = t.nIndex;
    q.nType = t.nType;
    q.bDo = flags_.bDo;
    q.bShowRightAnser = flags_.bShowRightAnser;
    q.bShowRightWrong = flags_.bShowRightWrong;
    q.bShowSolve = flags_.bShowSolve;
    q.bShowExplain = flags_.bShowExplain;
    q.bShowAnalyInfo = flags_.bShowAnalyInfo;
    measure_.SelectFont(textFont_.value_or(gfx::Font{}));
    if (m_nLineHeight == 0) {
        m_nLineHeight = Measure("T").height();
        m_nHalfLine = m_nLineHeight / 2;
    }
    const int lh = m_nLineHeight;

    // The index counts from 0 and the shown number from 1; the wider type keeps the addition from
    // overflowing.
    const std::string number = std::to_string(static_cast<long long>(t.nIndex) + 1);
    if (mode_ == 0) q.strContent = "第" + number + "题．" + t.strContent;
    if (mode_ == 1) q.strContent = number + "．" + t.strContent;
    q.strAnalysis = t.strAnalysis;
    q.strAnswer = t.strAnswer;
    if (t.nType == 2)
        q.strAnswer = ReplaceAll(ReplaceAll(q.strAnswer, kBlankOpen, "  "), kBlankClose, "  ");
    // ItemText and LayoutStatistics read the options, choices, scores and names from q, so they
    // must be copied before any item is laid out.
    q.arrOptions = t.arrOptions;
    q.arrSelected = t.arrSelected;
    q.arrRightWrong = t.arrRightWrong;
    q.fMaxScore = t.fMaxScore;
    q.fMinScore = t.fMinScore;
    q.fAvgScore = t.fAvgScore;
    q.fRightRate = t.fRightRate;
    q.strRightStudents = t.strRightStudents;
    q.strWrongStudents = t.strWrongStudents;

    // Every question but the first starts with a gap: 24 for a line height of 20. The line number
    // moves on with it.
    if (mode_ == 0 && i > 0) {
        y += static_cast<int>(lh * 1.2);
        line += 2;
    }

    // The stem; on the answer card a choice's options go on from its last line.
    const int y0 = y;
    // LayoutItem moves x, y and line along, so each block's start is saved before the call and its
    // rectangle is made afterwards.
    LayoutItem(q, x, y, line, kItemStem);
    const int b = r_.top + LastBottom(y);
    q.rcTitle = Ltrb(kLineStart, y0, r_.right, b);
    if (mode_ == 0) {
        x = kLineStart;
        y = b + lh;
        ++line;
        q.nStemHeight = y;
    } else if (mode_ == 1 && q.nType == 2) {
        x = kLineStart;
        y = static_cast<int>(b + lh * 0.5);
        ++line;
        q.nStemHeight = y;
    } else {
        // The options go on from the stem's last line; the lines above it
        // count to the page (none for a stem of one line).
        q.nStemHeight = y;
    }

    const int yo = y;
    int lastOptionX = kLineStart;
    if (q.nType == 0 || q.nType == 1) {
        const int count = static_cast<int>(q.arrOptions.size());
        for (int j = 0; j < count; ++j) {
            // The start is kept before the item moves it; lb later tells whether the option
            // wrapped.
            const int xb = x, yb = y, lb = line;
            lastOptionX = xb;
            LayoutItem(q, x, y, line, j);
            // ItemText ends this option with the explain picture, which PlacePicture sets flush
            // right, leaving x at the margin. Taking its width off again ends the option's
            // rectangle where that picture begins. The condition must match the one in ItemText.
            if (flags_.bShowExplain && mode_ == 1 && j == count - 1)
                if (const auto explain = sizer_(imagDir_ + kExplainPicture)) x -= explain->width();
            const int bottom = r_.top + LastBottom(yb);
            q.arrOptionRects.push_back(Ltrb(xb, yb, RightEdge(x, line, lb), bottom));
            // Mode 0 gives each option its own line with an empty line after it. In mode 1 the
            // next option goes on from x on the same line.
            if (mode_ == 0) {
                x = kLineStart;
                y = bottom + lh;
                ++line;
            }
        }
        if (count > 0) {
            x = kLineStart;
            // In mode 0, y is already a line below the last option, so a small gap is enough: 4
            // for a line height of 20. In mode 1 it is still on the options' line and moves down
            // 30.
            y += static_cast<int>(lh * (mode_ == 0 ? 0.2 : 1.5));
            ++line;
        }
    }
    // Stays 0 when the question is of another type or has no options.
    q.nOptionsHeight = y - yo;

    // The answer, analysis and statistics blocks, each from the last option's x.
    const auto block = [&](int item, QRect& rc, int& height) {
        const int yb = y, lb = line;
        LayoutItem(q, x, y, line, item);
        const int bottom = r_.top + LastBottom(yb);
        rc = Ltrb(lastOptionX, yb, RightEdge(x, line, lb), bottom);
        x = kLineStart;
        y = bottom + lh;
        ++line;
        // The height includes the gap, so it equals the distance to the next block: from 100 to a
        // bottom of 140 with a line height of 20 it is 60, and the next block starts at 160.
        height = rc.height() + lh;
    };
    block(kItemAnswer, q.rcAnswer, q.nAnswerHeight);
    if (!t.strAnalysis.empty()) block(kItemAnalysis, q.rcAnalysis, q.nAnalysisHeight);
    block(kItemStatisticsLabel, q.rcStatistics, q.nStatisticsHeight);

    q.arrUnits = m_unitList;
    return MakePage(q);
}

std::string TiMuLayout::ItemText(const DRAWTIMU& q, int item) const {
    // The explain picture goes in as ordinary picture markup, so LayoutItem places it without a
    // case of its own. It ends the stem in mode 0 and for type 2 in mode 1; otherwise in mode 1 it
    // ends the last option.
    const std::string explain = std::string(kImagOpen) + imagDir_ + kExplainPicture + kImagClose;
    if (item == kItemStem) {
        std::string s = q.strContent;
        if (flags_.bShowExplain && (mode_ == 0 || (mode_ == 1 && q.nType == 2))) s += explain;
        return s;
    }
    if (item >= 0) {
        const bool chosen = FindSelected(q, item) != -1;
        const char* box = q.nType == 1 ? (chosen ? kCheckSelected : kCheckNormal)
                                       : (chosen ? kRadioSelected : kRadioNormal);
        // An item past the end of the options still gets its box, with no text after it.
        const auto j = static_cast<std::size_t>(item);
        std::string s = std::string(kImagOpen) + imagDir_ + box + kImagClose + " " +
                        (j < q.arrOptions.size() ? q.arrOptions[j] : std::string());
        if (flags_.bShowExplain && mode_ == 1 && j + 1 == q.arrOptions.size()) s += explain;
        return s;
    }
    if (item == kItemAnswer) return "【参考答案】：" + q.strAnswer;
    if (item == kItemAnalysis) return "【解析】：" + q.strAnalysis;
    return {};
}

void TiMuLayout::LayoutItem(DRAWTIMU& q, int& x, int& y, int& line, int item) {
    // The statistics mix labels and values, each with its own item code, so they cannot go through
    // as one string.
    if (item == kItemStatisticsLabel) return LayoutStatistics(q, x, y, line);
    const std::string s = ItemText(q, item);
    // The tallest picture placed on each line of this item.
    std::map<int, int> tallest;
    // Counts the blanks over the whole stem. It lives outside the loop so that numbering goes on
    // after a picture; the first blank becomes 0.
    int blank = -1;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = s.find(kImagOpen, pos);
        // The text before a picture is laid out first, since the picture is placed from the x, y
        // and line it leaves. Without another picture this is all the rest.
        LayoutStemText(q, s.substr(pos, open == std::string::npos ? open : open - pos), x, y, line,
                       item, blank);
        if (open == std::string::npos) return;
        const std::size_t close = s.find(kImagClose, open + kImagOpenLen);
        if (close == std::string::npos) {
            // Left open: the rest is text.
            LayoutStemText(q, s.substr(open), x, y, line, item, blank);
            return;
        }
        // A picture with a line break right behind it may be centred. At the end of the string the
        // comparison simply fails, as the position is then at most the string's size.
        const bool lineFollows = s.compare(close + kImagCloseLen, 2, "\r\n") == 0;
        PlacePicture(q, s.substr(open + kImagOpenLen, close - open - kImagOpenLen), lineFollows, x,
                     y, line, item, tallest);
        pos = close + kImagCloseLen;
    }
}

void TiMuLayout::PlacePicture(DRAWTIMU& q, std::string path, bool centreable, int& x, int& y,
                              int& line, int item, std::map<int, int>& tallest) {
    // With sizing 4 the two numbers are percentages, otherwise they are the size itself: a 200 by
    // 100 picture marked <4,50,50> becomes 100 by 50, marked <1,80,60> it becomes 80 by 60.
    // Numbers that cannot be read keep these defaults, which give the natural size.
    long sizing = 4;
    float w = 100.0f, h = 100.0f;
    if (const std::size_t lt = path.find('<'); lt != std::string::npos) {
        if (const std::size_t gt = path.find('>', lt); gt != std::string::npos) {
            const std::string spec = path.substr(lt + 1, gt - lt - 1);
            std::sscanf(spec.c_str(), "%ld,%f,%f", &sizing, &w, &h);
            // The size must be cut out before the path goes to the sizer. A '<' without a '>'
            // stays part of the path.
            path.erase(lt, gt - lt + 1);
        }
    }
    const std::optional<QSize> natural = sizer_(path);
    // A picture whose size cannot be found takes no room; x, y and line stay as they were.
    if (!natural) return;
    const bool explain = path.find(kExplainMark) != std::string::npos;

    // A size that cannot be meant (negative, not a number) is the natural
    // size; no side is longer than kMaxPictureSide.
    const bool usable = std::isfinite(w) && std::isfinite(h) && w >= 0 && h >= 0;
    double cxd = natural->width(), cyd = natural->height();
    // A percentage of 0 for either side keeps the natural size. With another sizing, 0 is taken as
    // given.
    if (usable && sizing == 4 && w != 0 && h != 0) {
        cxd = natural->width() * static_cast<double>(w) / 100.0;
        cyd = natural->height() * static_cast<double>(h) / 100.0;
    } else if (usable && sizing != 4) {
        cxd = w;
        cyd = h;
    }
    const int cx = Side(cxd), cy = Side(cyd);
    const int lh = m_nLineHeight;

    if (x + cx > r_.right) {
        // The picture does not fit and takes a new line. Only when something stands on the current
        // line must y first go down to its bottom.
        if (x != kLineStart) y = LastBottom(y);
        x = explain ? r_.right - cx : kLineStart;
        ++line;
        y += m_nHalfLine;
        AddUnit(q, x, y, std::min(cx, r_.Width() - kLineStart), cy, line, item, true, path);
        // Leaves y where text beside the picture stands on its bottom edge: a picture at 100 with
        // height 60 and a line height of 20 gives 140.
        y += cy - lh;
        x += cx;
        return;
    }

    if (explain) x = r_.right - cx;
    // The tallest unit already on this line, and whether one is at least as
    // tall as the picture.
    int m = cy;
    bool asTall = false;
    // Goes back from the end and stops at the first unit of another line, so the units of one line
    // must lie together at the end of the list.
    for (std::size_t k = m_unitList.size(); k-- > 0 && m_unitList[k]->nLine == line;) {
        asTall = asTall || m_unitList[k]->cy >= cy;
        m = std::max(m, m_unitList[k]->cy);
    }
    int unitY = y;
    if (m == cy && !asTall) {
        // The picture is the tallest: the line's units go down to its bottom.
        const auto found = tallest.find(line);
        // Units already lined up with an earlier picture all move by the difference in height;
        // without one, each moves by its own. Text of height 20 at 100 goes to 140 beside a
        // picture of 60. A second picture of 90 right after it moves both by 30, so they end at
        // 190.
        const int p = found == tallest.end() ? 0 : found->second;
        for (std::size_t k = m_unitList.size(); k-- > 0 && m_unitList[k]->nLine == line;)
            m_unitList[k]->y += p != 0 ? m - p : m - m_unitList[k]->cy;
        if (!m_unitList.empty() && m_unitList.back()->bPicture &&
            m_unitList.back()->nLine == line) {
            // An earlier picture has already moved y down, so the top is counted up from that
            // picture's new bottom. In the example above this gives 190 - 90 = 100.
            unitY = m_unitList.back()->y + m_unitList.back()->cy - m;
            y = unitY;
        }
        tallest[line] = m;
        // Following text stands at the picture's bottom. A picture lower than a text line leaves y
        // alone.
        if (m >= lh) y += m - lh;
    } else {
        // Lower than the line's tallest: it stands on the text line.
        unitY = y + lh - cy;
    }
    // Only a picture that starts its line and is followed by a line break is centred: 200 wide in
    // a width of 800, it goes to x 300.
    if (x == kLineStart && centreable) x = (r_.Width() - cx) / 2;
    AddUnit(q, x, unitY, cx, cy, line, item, true, path);
    x += cx;
}

void TiMuLayout::LayoutStemText(DRAWTIMU& q, const std::string& text, int& x, int& y, int& line,
                                int item, int& blank) {
    // Blank markup counts in the stem alone; in options and answers it is laid out as text.
    if (item != kItemStem) return LayoutText(q, text, x, y, line, item);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find(kBlankOpen, pos);
        if (open == std::string::npos) return LayoutText(q, text.substr(pos), x, y, line, item);
        LayoutText(q, text.substr(pos, open - pos), x, y, line, item);
        const std::size_t close = text.find(kBlankClose, open + kBlankOpenLen);
        // Left open: the rest is text.
        if (close == std::string::npos) return LayoutText(q, text.substr(open), x, y, line, item);
        std::string content = text.substr(open + kBlankOpenLen, close - open - kBlankOpenLen);
        ++blank;
        // Each round adds a space on both sides, which keeps the content centred: 4 characters
        // become 18, and 5 become 19.
        for (std::size_t n = CharCount(content); n < kBlankMinChars; n += 2)
            content = " " + content + " ";
        // The content may wrap before its first unit, so the rectangle starts at the unit actually
        // placed, not at the x and y from before the call.
        const std::size_t first = m_unitList.size();
        int left = x, top = y, startLine = line;
        LayoutText(q, content, x, y, line, BlankItem(blank));
        if (m_unitList.size() > first) {
            left = m_unitList[first]->x;
            top = m_unitList[first]->y;
            startLine = m_unitList[first]->nLine;
        }
        // The height is that of one unit, so for a blank that wraps the rectangle covers its first
        // line up to the right margin.
        const int bottom = top + (m_unitList.empty() ? m_nLineHeight : m_unitList.back()->cy);
        q.arrBlankRects.push_back(Ltrb(left, top, RightEdge(x, line, startLine), bottom));
        pos = close + kBlankCloseLen;
    }
}

void TiMuLayout::LayoutText(DRAWTIMU& q, const std::string& text, int& x, int& y, int& line,
                            int item) {
    if (text.empty()) return;
    // A text of nothing but one line break leaves a unit without size; x, y and line do not move.
    if (text == "\r\n") {
        AddUnit(q, x, y, 0, 0, line, item, false, "");
        return;
    }
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // A '\r' breaks the line with or without a '\n' behind it, and the pair counts once. With
        // a line height of 20, y moves by 30.
        if (c == '\r') {
            x = kLineStart;
            y += m_nLineHeight + m_nHalfLine;
            ++line;
            i += i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        std::string run;
        if (c == '\t') {
            run = "        ";
            ++i;
        } else if (IsAsciiLetter(c)) {
            // A run that starts with a letter goes on to the next space, non-ASCII character or
            // line break pair, so a word with its digits and punctuation is not split. Other
            // characters are runs of their own, and the line may wrap between them.
            std::size_t j = i;
            while (j < n && text[j] != ' ' && static_cast<unsigned char>(text[j]) < 0x80 &&
                   !(text[j] == '\r' && j + 1 < n && text[j + 1] == '\n'))
                ++j;
            run = text.substr(i, j - i);
            i = j;
        } else {
            const std::size_t len = CharLength(text, i);
            run = text.substr(i, len);
            i += len;
        }
        const QSize size = Measure(run);
        // The whole run moves to the next line. One wider than the line is still placed there and
        // reaches past the margin, as runs are not split further.
        if (x + size.width() > r_.right) {
            x = kLineStart;
            y += size.height() + m_nHalfLine;
            ++line;
        }
        AddUnit(q, x, y, size.width(), size.height(), line, item, false, std::move(run));
        x += size.width();
    }
}

void TiMuLayout::LayoutStatistics(DRAWTIMU& q, int& x, int& y, int& line) {
    const auto piece = [&](const std::string& s, int item) { LayoutText(q, s, x, y, line, item); };
    // Without any student names the block shows scores and the rate; one name list is enough to
    // show both lists instead.
    if (q.strRightStudents.empty() && q.strWrongStudents.empty()) {
        const double rate = static_cast<double>(q.fRightRate) * 100.0;
        // The fraction is cut off, so 0.756 shows as 75%. The clamp comes before the cast because
        // converting a double outside int's range is undefined; a rate that is not finite shows as
        // 0.
        const int percent = std::isfinite(rate) ? static_cast<int>(std::clamp(rate, -1e9, 1e9)) : 0;
        piece("【作答详情】：最高作答得分为", kItemStatisticsLabel);
        piece(FormatScore(q.fMaxScore), kItemStatisticsValue);
        piece("分。最低作答得分为", kItemStatisticsLabel);
        piece(FormatScore(q.fMinScore), kItemStatisticsValue);
        piece("分。作答正确率为", kItemStatisticsLabel);
        piece(std::to_string(percent) + "%", kItemStatisticsValue);
        piece("，作答平均分为", kItemStatisticsLabel);
        piece(FormatScore(q.fAvgScore), kItemStatisticsValue);
        piece("分。", kItemStatisticsLabel);
        return;
    }
    piece("【正确抢答学生】：", kItemStatisticsLabel);
    piece(q.strRightStudents, kItemRightNames);
    // The second list starts on a line of its own, whatever the length of the first.
    x = kLineStart;
    y += m_nLineHeight;
    ++line;
    piece("【错误抢答学生】：", kItemStatisticsLabel);
    piece(q.strWrongStudents, kItemStatisticsValue);
}

}  // namespace crest::ink
