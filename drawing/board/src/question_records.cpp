/*
 * Copies, measures and clears the display record of a question: its rectangles, colours, flags and
 * section heights. Copy construction and assignment both go through CopyLaidOut and differ only in
 * how they treat empty rectangle lists. Neither takes over bmpCache or the two picture paths.
 */
#include "drawing/board/question_records.h"

#include "platform/proc/folders.h"

namespace crest::ink {

DRAWTIMU::DRAWTIMU()
    : strRightPng(proc::ProgramFolder() + "/imag/right.png"),
      strWrongPng(proc::ProgramFolder() + "/imag/wrong.png") {}

DRAWTIMU::~DRAWTIMU() { ClearLayout(); }

// Delegates to the default constructor first, since CopyLaidOut leaves strRightPng and strWrongPng
// alone.
DRAWTIMU::DRAWTIMU(const DRAWTIMU& other) : DRAWTIMU() { CopyLaidOut(other, true); }

DRAWTIMU& DRAWTIMU::operator=(const DRAWTIMU& other) {
    if (this != &other) CopyLaidOut(other, false);
    return *this;
}

void DRAWTIMU::CopyLaidOut(const DRAWTIMU& o, bool always) {
    nIndex = o.nIndex;
    nType = o.nType;
    arrSelected = o.arrSelected;
    strRightStudents = o.strRightStudents;
    strWrongStudents = o.strWrongStudents;
    arrRightWrong = o.arrRightWrong;
    rcTitle = o.rcTitle;
    rcAnswer = o.rcAnswer;
    rcAnalysis = o.rcAnalysis;
    rcStatistics = o.rcStatistics;
    // On assignment an empty source list keeps the rectangles already here: a target with four
    // option rectangles still has four afterwards.
    if (always || !o.arrBlankRects.empty()) arrBlankRects = o.arrBlankRects;
    if (always || !o.arrOptionRects.empty()) arrOptionRects = o.arrOptionRects;
    crStem = o.crStem;
    crOption = o.crOption;
    crSelOption = o.crSelOption;
    crAnswer = o.crAnswer;
    crAnalysis = o.crAnalysis;
    crStatistics = o.crStatistics;
    crRed = o.crRed;
    crBlank = o.crBlank;
    bShowRightAnser = o.bShowRightAnser;
    bShowRightWrong = o.bShowRightWrong;
    bShowSolve = o.bShowSolve;
    bShowExplain = o.bShowExplain;
    bShowAnalyInfo = o.bShowAnalyInfo;
    nStemHeight = o.nStemHeight;
    nOptionsHeight = o.nOptionsHeight;
    nAnswerHeight = o.nAnswerHeight;
    nAnalysisHeight = o.nAnalysisHeight;
    nStatisticsHeight = o.nStatisticsHeight;
    arrUnits = o.arrUnits;
}

// Stem and options count whatever the flags say: 40 + 60 with a shown answer of 20 gives 125.
int DRAWTIMU::GetHeight() const {
    int h = nStemHeight + nOptionsHeight;
    if (bShowRightAnser) h += nAnswerHeight;
    if (bShowSolve) h += nAnalysisHeight;
    if (bShowAnalyInfo) h += nStatisticsHeight;
    return h + 5;
}

// The section heights stay, so GetHeight returns the same value after a clear.
void DRAWTIMU::ClearLayout() {
    rcTitle = rcAnswer = rcAnalysis = rcStatistics = QRect();
    arrBlankRects.clear();
    arrOptionRects.clear();
    bmpCache = QImage();
}

PICTUREPAGE::~PICTUREPAGE() { drawTiMu.ClearLayout(); }

}  // namespace crest::ink
