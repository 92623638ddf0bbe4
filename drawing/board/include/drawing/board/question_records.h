#pragma once
// The board's question and page records: a question as the host describes
// it (TIMU), a laid-out question with its blocks and units (DRAWTIMU), one
// laid-out text run or picture (TIMUSHOWUNIT), and one page of the board's
// page strip (PICTUREPAGE).
//
// Units are shared: a copy of a laid-out question refers to the same units
// as its source (the board's hit tests work on such copies), so destroying a
// copy leaves the source's units alone. The question of a page holds them for
// as long as the page lives; the layout replaces them.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/pen.h"

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

using gfx::ColorRef;

// One question as the host hands it over. Texts are UTF-8.
struct TIMU {
    // 0-based question number; -1 marks the header record of a question list.
    int nIndex = 0;
    // 0 single choice, 1 multiple choice, 2 fill in the blanks.
    int nType = 0;
    // Travels with the record; the board never reads it.
    float fValue = 10.0f;
    // The stem, with "[imag]" ... "[\imag]" pictures and "[blank]" ... "[\blank]" blanks.
    std::string strContent;
    std::vector<std::string> arrOptions;
    std::string strAnswer;
    std::string strAnalysis;
    // Indices into arrOptions of the chosen options, in the order chosen.
    std::vector<int> arrSelected;
    float fMaxScore = 0;
    float fMinScore = 0;
    float fAvgScore = 0;
    float fRightRate = 0;  // 0..1
    std::string strRightStudents;
    std::string strWrongStudents;
    // One flag per blank, or one at index 0 for a choice: non-zero is right.
    std::vector<int> arrRightWrong;
};

// Item codes of a unit.
enum UnitItem : int {
    kItemStem = -1,  // also the header's title
    kItemAnswer = -2,
    kItemAnalysis = -3,
    kItemStatisticsLabel = -4,
    kItemStatisticsValue = -5,  // and the names of wrong race answers
    kItemRightNames = -6,
    kItemFirstBlank = -7,  // blank k is kItemFirstBlank - k
};
constexpr int BlankItem(int k) { return kItemFirstBlank - k; }
constexpr bool IsBlankItem(int item) { return item <= kItemFirstBlank; }
constexpr int BlankOfItem(int item) { return kItemFirstBlank - item; }

// One laid-out unit in page pixels: a text run, or a picture whose path is
// strText. A text unit of zero size with no text marks a line break.
struct TIMUSHOWUNIT {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int nLine = 0;
    bool bPicture = false;
    int nType = 0;
    int nIndex = 0;
    int nItem = kItemStem;  // option index 0.. or a UnitItem
    std::string strText;
};

// A laid-out question.
class DRAWTIMU : public TIMU {
  public:
    // Sets the mark pictures from the program folder ("imag/right.png", "imag/wrong.png").
    DRAWTIMU();
    virtual ~DRAWTIMU();
    // A copy carries the numbers, the answer state, the blocks, colours,
    // show flags, heights and the units (shared), not the texts, scores,
    // picture cache or mark paths: after layout the texts live in the units.
    DRAWTIMU(const DRAWTIMU& other);
    // As the copy; the rectangle arrays only when the source's are not empty.
    DRAWTIMU& operator=(const DRAWTIMU& other);

    // Stem + options, plus each shown block, plus 5.
    int GetHeight() const;
    // Empties the blocks and the rectangle arrays and drops the picture cache.
    // The units stay (the layout replaces them).
    void ClearLayout();
    // Renders the question into `rect` of `dc` (nothing without a dc). A null
    // text font is the dc's current font. The picture stays in bmpCache.
    void Draw(gfx::Canvas* dc, const QRect& rect, const gfx::Font* textFont,
              const gfx::Font* blankFont);

    QRect rcTitle;
    QRect rcAnswer;
    QRect rcAnalysis;
    QRect rcStatistics;
    std::vector<QRect> arrBlankRects;
    std::vector<QRect> arrOptionRects;
    ColorRef crStem = 0;
    ColorRef crOption = 0;
    ColorRef crSelOption = gfx::Rgb(81, 178, 213);
    // One step off the board's colour key, so the answer never shows the
    // window below through its letters.
    ColorRef crAnswer = gfx::Rgb(52, 52, 52);
    ColorRef crAnalysis = 0;
    ColorRef crStatistics = 0;
    ColorRef crRed = gfx::Rgb(255, 0, 0);
    ColorRef crGreen = gfx::Rgb(0, 153, 0);
    ColorRef crBlank = gfx::Rgb(81, 178, 213);
    bool bDo = false;
    bool bShowRightAnser = false;
    bool bShowRightWrong = false;
    bool bShowSolve = false;
    bool bShowExplain = false;
    bool bShowAnalyInfo = false;
    int nStemHeight = 0;
    int nOptionsHeight = 0;
    int nAnswerHeight = 0;
    int nAnalysisHeight = 0;
    int nStatisticsHeight = 0;
    QImage bmpCache;
    std::vector<std::shared_ptr<TIMUSHOWUNIT>> arrUnits;
    std::string strRightPng;
    std::string strWrongPng;

  private:
    void CopyLaidOut(const DRAWTIMU& other, bool always);
};

// The resource id of the header's picture (133 x 43).
inline constexpr int kHeaderPictureId = 223;

// One page of the strip: a picture (a bitmap or a decoded image), or a
// laid-out question.
struct PICTUREPAGE {
    PICTUREPAGE() = default;
    ~PICTUREPAGE();
    PICTUREPAGE(const PICTUREPAGE&) = delete;
    PICTUREPAGE& operator=(const PICTUREPAGE&) = delete;

    int nWidth = -1;
    int nHeight = -1;
    int nShowWidth = -1;
    int nShowHeight = -1;
    QImage hBitmap;                  // the picture as a bitmap, or null
    std::unique_ptr<QImage> pImage;  // the picture as a decoded image, or null
    DRAWTIMU drawTiMu;
    bool bTiMu = false;
};

}  // namespace crest::ink
