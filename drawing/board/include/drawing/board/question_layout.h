#pragma once
// How the board lays its questions out as pages: a header page, then one
// page per question, each made of text runs and pictures placed line by
// line in page pixels. Two presentations: mode 0, the self-made questions
// ("第%d题．%s", roomy), and mode 1, the answer card ("%d．%s", compact, the
// explain button after the last option); other modes give an empty header
// and empty stems.
//
// Markup in the texts: "[imag]path<sizing,w,h>[\imag]" places a picture
// (sizing 4: w and h are percentages of its natural size, 0 for the natural
// size; any other sizing: pixels), "[blank]answer[\blank]" a blank of the
// stem. A tag left open lays the rest out as text.
//
//   TiMuLayout layout({0, 0, 800, 530}, 1, flags, imagDir);
//   layout.SetFonts(&textFont, &titleFont);
//   auto pages = layout.LayoutTiMus(records);

#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/board/geometry.h"
#include "drawing/board/question_records.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {

// What the questions show, as SetTiMus hands it over.
struct TiMuFlags {
    bool bDo = false;
    bool bShowRightAnser = false;
    bool bShowSolve = false;
    bool bShowExplain = false;
    bool bShowAnalyInfo = false;
    bool bShowRightWrong = false;
};

// A picture's natural size; nullopt when it does not load.
using PictureSizer = std::function<std::optional<QSize>(const std::string& path)>;
std::optional<QSize> PictureFileSize(const std::string& path);

// The option pictures of the "imag" folder, named after the folder.
inline constexpr const char* kRadioNormal = "/radiobox_normal.png";
inline constexpr const char* kRadioHot = "/radiobox_hot.png";
inline constexpr const char* kRadioSelected = "/radiobox_selected.png";
inline constexpr const char* kCheckNormal = "/checkbox_dis.png";
inline constexpr const char* kCheckHot = "/checkbox_norma.png";
inline constexpr const char* kCheckSelected = "/checkbox_select.png";
inline constexpr const char* kExplainPicture = "/explain_normal.png";
// A picture unit whose path holds this is an explain button.
inline constexpr const char* kExplainMark = "explain_";
// No side of a placed picture is longer.
inline constexpr int kMaxPictureSide = 8192;

// A score as the statistics show it: two decimals, trailing zeros and then
// a trailing point dropped (85.5, 90).
std::string FormatScore(float score);
// The position of `option` among the chosen options of q; -1 when it is not
// chosen (and for -1).
int FindSelected(const DRAWTIMU& q, int option);

class TiMuLayout {
  public:
    // `r` is the layout rectangle (its right edge is where lines wrap).
    TiMuLayout(const Rect& r, int mode, const TiMuFlags& flags, std::string imagDir,
               PictureSizer sizer = PictureFileSize);

    // The question and header fonts (null: the default font).
    void SetFonts(const gfx::Font* text, const gfx::Font* title);

    // The header page (when there is a record) and one page per record, in
    // order; null records are passed over.
    std::vector<std::unique_ptr<PICTUREPAGE>> LayoutTiMus(const std::vector<const TIMU*>& list);

    // One item of q (an option index or a UnitItem) from (x, y) on `line`;
    // all three follow the layout. Blanks of the stem go to q's blank rectangles.
    void LayoutItem(DRAWTIMU& q, int& x, int& y, int& line, int item);
    // Text of an item; in the stem the blanks are laid out as such, counted
    // on from `blank`.
    void LayoutStemText(DRAWTIMU& q, const std::string& text, int& x, int& y, int& line, int item,
                        int& blank);
    // Text runs: a word of ASCII letters is one run, every other character
    // one; a run that does not fit starts a new line.
    void LayoutText(DRAWTIMU& q, const std::string& text, int& x, int& y, int& line, int item);

    int m_nLineHeight = 0;
    int m_nHalfLine = 0;
    // The units of the question being laid out.
    std::vector<std::shared_ptr<TIMUSHOWUNIT>> m_unitList;

  private:
    std::unique_ptr<PICTUREPAGE> LayoutHeader();
    std::unique_ptr<PICTUREPAGE> LayoutQuestion(const TIMU& t, std::size_t i);
    std::unique_ptr<PICTUREPAGE> MakePage(const DRAWTIMU& q) const;
    // The text of an item before its pictures are placed.
    std::string ItemText(const DRAWTIMU& q, int item) const;
    void LayoutStatistics(DRAWTIMU& q, int& x, int& y, int& line);
    void PlacePicture(DRAWTIMU& q, std::string path, bool centreable, int& x, int& y, int& line,
                      int item, std::map<int, int>& tallest);
    TIMUSHOWUNIT& AddUnit(const DRAWTIMU& q, int x, int y, int cx, int cy, int line, int item,
                          bool picture, std::string text);
    // The bottom of the last unit; `fallback` without one.
    int LastBottom(int fallback) const;
    // The right edge of a block that began on `startLine`.
    int RightEdge(int x, int line, int startLine) const;
    QSize Measure(const std::string& run) const;

    Rect r_;
    int mode_;
    TiMuFlags flags_;
    std::string imagDir_;
    PictureSizer sizer_;
    std::optional<gfx::Font> textFont_;
    std::optional<gfx::Font> titleFont_;
    QImage measureTarget_;
    gfx::Canvas measure_;
};

}  // namespace crest::ink
