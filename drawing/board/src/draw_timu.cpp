// How a laid-out question paints itself.

#include <algorithm>

#include "drawing/board/board_colours.h"
#include "drawing/board/png_cache.h"
#include "drawing/board/question_records.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/text_flags.h"

namespace crest::ink {
namespace {

constexpr std::uint32_t kUnitTextFlags = gfx::kDtWordBreak | gfx::kDtNoPrefix;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Draws a mark picture at its natural size and half opacity.
void DrawMark(gfx::Canvas& dc, const std::string& path, QPoint centreIn, const QRect* box) {
    // A mark file that is missing or unreadable just leaves the mark out; the rest of the question
    // still paints.
    QImage mark;
    if (!gfx::LoadImageFile(path, &mark) || mark.isNull()) return;
    QPoint at = centreIn;
    // With a box the mark is centred in it: a 40 pixel mark in a 100 pixel box starts 30 pixels
    // in. Without one, centreIn is used as the mark's top left corner.
    if (box != nullptr)
        at = QPoint(box->x() + (box->width() - mark.width()) / 2,
                    box->y() + (box->height() - mark.height()) / 2);
    dc.AlphaBlend(QRect(at, mark.size()), mark, QRect(), 128);
}

}  // namespace

// Paints the question into bmpCache, a white bitmap of the rectangle's size, and copies it to dc
// in one step at the end. Unit positions are therefore relative to the rectangle's corner, not to
// dc. Without a text font, the font selected in dc is used.
void DRAWTIMU::Draw(gfx::Canvas* dc, const QRect& rect, const gfx::Font* textFont,
                    const gfx::Font* blankFont) {
    if (dc == nullptr) return;
    // Negative sizes become 0, which makes a null image, and the next check then returns before
    // anything is painted.
    bmpCache = QImage(std::max(rect.width(), 0), std::max(rect.height(), 0),
                      QImage::Format_ARGB32_Premultiplied);
    if (bmpCache.isNull()) return;
    bmpCache.fill(Qt::white);
    gfx::Canvas mem(&bmpCache);
    mem.SetBkMode(true);
    const gfx::Font text = textFont != nullptr ? *textFont : dc->CurrentFont();
    mem.SelectFont(text);

    if (nIndex < 0) {
        if (const QImage* header = GetCachedPngImage(GetPngCache(), kHeaderPictureId)) {
            // The picture is centred by an unsigned halving, so a title lower
            // than the picture puts it out of sight.
            const int spare = rcTitle.height() - header->height();
            if (spare >= 0)
                mem.DrawImage(QRect(QPoint(rcTitle.x(), rcTitle.y() + spare / 2), header->size()),
                              *header);
        }
    }

    // Tracks the item of the unit before, so that the blank branch can tell the first unit of a
    // run from its continuations.
    int previousItem = 0;
    for (const auto& unitPtr : arrUnits) {
        if (!unitPtr) continue;
        const TIMUSHOWUNIT& unit = *unitPtr;
        const int item = unit.nItem;
        const bool statistics =
            item == kItemStatisticsLabel || item == kItemStatisticsValue || item == kItemRightNames;
        // Answer, analysis and statistics each have their own switch. A hidden unit still updates
        // previousItem, so runs are told apart the same way whether it shows or not.
        if ((item == kItemAnswer && !bShowRightAnser) || (item == kItemAnalysis && !bShowSolve) ||
            (statistics && !bShowAnalyInfo)) {
            previousItem = item;
            continue;
        }
        // A copy, so the shifts below do not add up in the stored unit over repeated paints.
        QRect r(unit.x, unit.y, unit.cx, unit.cy);
        ColorRef colour = crStem;
        if (item == kItemStem) {
            mem.SelectFont(text);
            colour = nIndex < 0 ? gfx::Rgb(255, 255, 255) : crStem;
        } else if (item == kItemAnswer) {
            mem.SelectFont(text);
            colour = crAnswer;
        } else if (item == kItemAnalysis) {
            mem.SelectFont(text);
            colour = crAnalysis;
            // The layout reserves room for the answer above the analysis, so the analysis moves up
            // by that height when the answer is hidden.
            if (!bShowRightAnser) r.translate(0, -nAnswerHeight);
        } else if (statistics) {
            colour = item == kItemStatisticsLabel   ? crStatistics
                     : item == kItemStatisticsValue ? crRed
                                                    : crGreen;
            // Statistics stand below both blocks and close each gap separately: with an answer
            // height of 40 and an analysis height of 60, both hidden, a unit at y 300 paints at
            // 200.
            if (!bShowRightAnser) r.translate(0, -nAnswerHeight);
            if (!bShowSolve) r.translate(0, -nAnalysisHeight);
        } else if (IsBlankItem(item)) {
            const int k = BlankOfItem(item);
            // Only the first unit of a run places the blank's rectangle, so a wrapped answer does
            // not drag it down line by line. The mark loop below uses the updated rectangle.
            if (item != previousItem && k < static_cast<int>(arrBlankRects.size())) {
                QRect& blank = arrBlankRects[static_cast<std::size_t>(k)];
                // setCoords takes inclusive edges: y 50 with cy 20 gives a bottom of 69. The
                // horizontal extent stays as it was.
                if (blank.y() != unit.y)
                    blank.setCoords(blank.x(), unit.y, blank.right(), unit.y + unit.cy - 1);
            }
            if (blankFont != nullptr) mem.SelectFont(*blankFont);
            colour = crBlank;
        } else {
            mem.SelectFont(text);
            // Any other item number is an option, and the same number is looked up in the list of
            // selected ones.
            colour = Contains(arrSelected, item) ? crSelOption : crOption;
        }
        previousItem = item;

        // For a picture unit strText holds the file path, not text to show.
        if (unit.bPicture) {
            QImage picture;
            if (gfx::LoadImageFile(unit.strText, &picture) && !picture.isNull())
                mem.DrawImage(r, picture);
        } else {
            mem.SetTextColor(colour);
            mem.DrawText(unit.strText, r, kUnitTextFlags);
        }
    }

    if (bShowRightWrong) {
        // Types other than 0 and 1 get one mark per blank, centred on it. A blank without an entry
        // in arrRightWrong counts as wrong.
        if (nType != 0 && nType != 1) {
            for (std::size_t j = 0; j < arrBlankRects.size(); ++j) {
                const bool right = j < arrRightWrong.size() && arrRightWrong[j] != 0;
                DrawMark(mem, right ? strRightPng : strWrongPng, QPoint(), &arrBlankRects[j]);
            }
        } else {
            const bool right = !arrRightWrong.empty() && arrRightWrong[0] != 0;
            // Types 0 and 1 get a single mark level with the first non-null unit, or with the
            // title when there are no units.
            int y = rcTitle.y();
            for (const auto& u : arrUnits)
                if (u) {
                    y = u->y;
                    break;
                }
            DrawMark(mem, right ? strRightPng : strWrongPng, QPoint(rcTitle.x() + 10, y), nullptr);
        }
    }

    // Antialiased edges may blend into the colour key exactly, which would
    // show the window below through a letter.
    AvoidColourKey(bmpCache);
    // Comes last, after the colour key has been cleared from the finished bitmap.
    dc->BitBlt(rect, bmpCache, QPoint(0, 0));
}

}  // namespace crest::ink
