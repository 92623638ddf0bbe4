#pragma once
// The drawing board's logic: its background and canvas, its drawing, its
// tool and pen settings, its pages and questions, and what it shows. It has
// no widget; the board window (PaintDlg) hands it the window's events and
// shows the picture it keeps (Frame), and it reaches the window through
// BoardHost. It is the IDrawBoard its entities see.
//
// Coordinates: window coordinates are client coordinates of the board;
// board coordinates add the scroll origin while page content is shown.
//
// What it shows: the canvas (background, writing grid and the live
// entities, kept between paints by BoardCanvas) copied 1:1 into the frame,
// or stretched while the board does not draw, or the page strip in page
// mode; drag feedback and trackers go into the frame only.

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "drawing/board/board.h"
#include "drawing/board/board_background.h"
#include "drawing/board/board_canvas.h"
#include "drawing/board/board_host.h"
#include "drawing/board/board_primitives.h"
#include "drawing/board/draw_doc.h"
#include "drawing/board/owner_state.h"
#include "drawing/board/page_thumbnails.h"
#include "drawing/board/polygons.h"
#include "drawing/board/question_layout.h"
#include "drawing/board/question_records.h"
#include "drawing/board/rect_tracker.h"
#include "drawing/board/shape_recogniser.h"
#include "platform/gfx/pen.h"

namespace crest::ink {

// Where the board finds its files: the data folder holds "WallPaper2.bmp",
// the program folder the "imag" pictures.
struct BoardFolders {
    std::string data;
    std::string program;
    // The data and program folders of the running program.
    static BoardFolders OfProgram();
};

// One press, move or release of the pointer as the board takes it.
struct BoardPointer {
    Point pt;              // window coordinates
    unsigned buttons = 0;  // kButtonLeft | kButtonRight, as held
    bool shift = false;
    bool control = false;
    static constexpr unsigned kButtonLeft = 1;
    static constexpr unsigned kButtonRight = 2;
};

// One undone step: an entity taken off the drawing, or an erase or clear
// that undo took back (redo does it again).
struct RedoStep {
    enum Kind { kDrawing, kErase, kClear };
    Kind kind = kDrawing;
    std::shared_ptr<CEntity> entity;
};

// Set by the host's pen method: 2 shows no tool cursor.
extern int g_nPenCursorMode;

// The board's size without a background.
inline constexpr Size kBoardSizeWithoutBackground{800, 560};
inline constexpr const char* kBackgroundFileName = "WallPaper2.bmp";

class CText;

class PaintBoard final : public IDrawBoard {
  public:
    // Loads the background of the data folder (a board of 800 x 560 without
    // a picture when it is missing) and makes the question fonts.
    PaintBoard(BoardHost& host, const BoardFolders& folders);
    ~PaintBoard() override;
    PaintBoard(const PaintBoard&) = delete;
    PaintBoard& operator=(const PaintBoard&) = delete;

    // --- life
    // Empties the drawing, makes the canvas, starts the tail timer and
    // answers where the window goes (screen coordinates).
    Rect OnInitDialog();
    // WM_CLOSE: reports 0 to the owner and stops the tail timer; the window
    // is destroyed after.
    void OnClose();
    void OnTimer(int id);
    void SetOwnerState(OwnerStateCell cell) { m_pOwnerState = std::move(cell); }
    const OwnerStateCell& OwnerStateOf() const { return m_pOwnerState; }

    // --- background and canvas
    // A BMP file as background; a file that does not load gives a board of
    // 800 x 560 without picture. The board is repainted whole.
    void LoadBackground(const std::string& path);
    // (Re)makes the canvas at m_nCanvasWidth x m_nCanvasHeight.
    void CreateCanvas();
    // Rebuilds the whole canvas now, the reference the cached canvas equals.
    void RefreshWhiteBoard();
    // Stores the size the canvas is stretched to while the board does not draw.
    void SetScale(int width, int height);

    // --- painting
    // Brings the frame up to date: the canvas copied where it changed, or
    // stretched, or the page strip. Answers the frame area that changed.
    QRegion OnPaint();
    // What the window shows (client size; pixels of the colour key show the
    // window below).
    const QImage& Frame() const { return frame_; }
    const QImage& CanvasImage() const { return canvas_.Image(); }
    const BoardCanvas& Canvas() const { return canvas_; }
    const BoardCanvas& PageView() const { return pageView_; }
    // The page strip painter: the visible pages with their bands, then the
    // entities over them, the client-sized part at the scroll position into dc.
    void PaintPages(gfx::Canvas& dc, const QRect& client);

    // --- pointer input (window coordinates; the window hands over every
    // press, move and release, from the screen or posted to its handle)
    void OnLButtonDown(const BoardPointer& e);
    void OnMouseMove(const BoardPointer& e);
    void OnLButtonUp(const BoardPointer& e);
    void OnLButtonDblClk(const BoardPointer& e);
    void OnRButtonDown(const BoardPointer& e);
    // The cursor for the pointer at `pt` (set only when it changes).
    void OnSetCursor(Point pt);
    // Ends a text entry: the text (none with `discard`) becomes a text entity.
    void EndTextInput(bool discard);

    // --- keys and small handlers
    // A key down: `leftControl` when the left Ctrl key is held.
    void OnKeyDown(int qtKey, bool leftControl);
    // The question menu's commands, posted on to the parent with m_nSelTiMu.
    void OnCommand(std::uint32_t id);
    void OnSetEraserSize(std::intptr_t side) { m_nEraserSize = static_cast<int>(side); }
    // A stroke fed by the host: style 1 adds a point, style 0 ends the stroke.
    void SetWisdomPenPoint(int style, int x, int y);
    // Enter: the open blank's answer is committed and its box closed.
    // Ends the re-editing of a text entity, giving it the editor's text.
    void CommitTextReedit();
    // The cube of the corners p1, p2 leaves room for its back face on the canvas.
    bool FitsCube(Point p1, Point p2) const;

    // --- files, pictures and paste (the host's save, open and insert methods)
    // Writes the drawing as a ".crd" document (".crd" is added unless the
    // path ends so, case-sensitively); an empty path asks with the save
    // dialog. The file is replaced only when written whole; false (after the
    // message "无法创建文件！") when it cannot be.
    bool SaveDocument(std::string path);
    // Reads a ".crd" document (the same rule for the name) in place of the
    // drawing. A file that cannot be opened or read whole shows "无法打开文件！"
    // and changes nothing; false then.
    bool OpenDocument(std::string path);
    // Writes what the board shows: in page mode the canvas' size of the page
    // strip, otherwise the background's size of the canvas. BMP for ".bmp",
    // JPEG for ".jpg" and ".jpeg" (any case), PNG for anything else; an empty
    // path asks with the save dialog. False when nothing was written.
    bool SaveImage(std::string path);
    // Writes the top-left width x height of the canvas as a BMP file whatever
    // the path's extension. False when nothing was written.
    bool SavePortionBmp(std::string path, int width, int height);
    // The clipboard's picture at a window point (plus the scroll origin) at
    // its natural size, through "StuImage.jpg" of the data folder, and
    // UM_IMAGE_PASTED to the parent. Nothing without a picture (left Ctrl+A
    // comes here too).
    void PasteFromClipboard(Point at);
    // A picture file at (x, y), at its natural size (cx, cy name the box the
    // host asked for); nothing when the file does not load.
    void InsertImgToScene(const std::string& path, int x, int y, int cx, int cy);
    // The text as a text entity in `rect`, in the editor's font and colour.
    void GetDrawText(const std::string& text, const Rect& rect);
    // Repaints the whole board.
    void ClearImage();

    // --- page content and scrolling (the host's messages to the board)
    // UM_DRAW_DONE: page mode; pages and drawing go; with an address the
    // page capture starts. 1 without an address, else 0.
    int OnDrawDone(const std::string* url);
    // UM_PAGE_PART: a captured page, now the board's, placed after the last
    // picture page (before the question pages). A null page is ignored.
    void OnPagePart(std::unique_ptr<PICTUREPAGE> page);
    // UM_PAGES_DONE: the strip's size from its pages, scrolled to the top,
    // and the owner told the content is ready.
    void OnPagesDone();
    // UM_OPEN_PICTURES: page mode with one page per picture of the
    // "|"-separated UTF-8 list (pictures that do not load are skipped).
    // 1 when the list is absent or empty, else 0.
    int OnOpenPictures(const std::string* list);
    // WM_SIZE: in page mode the canvas, page-turn pages and bars follow the client.
    void OnSize();
    // WM_HSCROLL / WM_VSCROLL (code, thumb position): the strip's scroll in
    // page mode, else the plain scroll bars in units of 10 pixels.
    void OnHScroll(int code, int thumb);
    void OnVScroll(int code, int thumb);
    // WM_MOUSEWHEEL: delta 120 a notch, positive away from the user.
    void OnMouseWheel(int delta, bool shift, bool control);
    // Sets a plain scroll bar (the host's capture session sizes them) and
    // shows the content from its position.
    void SetStandardScroll(bool vertical, const StandardScroll& scroll);

    // --- the page model
    // The pages that meet the view, from m_nScrollY; then the page area is
    // invalidated.
    void ComputeVisiblePages();
    // One zoom step in (x 1.1, up to 5) or out (x 0.9, down to 0.2); picture
    // pages take the new size and the scroll position keeps what was shown
    // at the top.
    void Zoom(bool in);
    // Shows, ranges and places the bitmap bars for the strip's size, clamps
    // the scroll position, then ComputeVisiblePages.
    void UpdateScrollBars();
    // Page turning (page-turn mode only): the page before or after the one shown.
    void PrevPage();
    void NextPage();
    // Scrolls to the first question page (to the top without one).
    void ScrollToShiTi();
    // The bars start hidden; PlaceScrollBars puts them along the client's
    // right and bottom edges.
    void CreateScrollBars();
    void PlaceScrollBars();
    // Repaints the client less the visible bars.
    void InvalidatePages(bool erase);
    // Strip geometry: what page i takes (its shown height and, under a
    // picture page outside page-turn mode, the 5-pixel gap), where it
    // starts, and the whole.
    int PageExtent(std::size_t i) const;
    int PageTop(std::size_t i) const;
    int StripHeight() const;
    int StripWidth() const;

    // --- questions
    // Takes copies of the host's questions (null ones passed over), the mode
    // (0 self-made, 1 answer card) and what they show, and lays them out.
    void SetTiMus(int eMode, const std::vector<const TIMU*>& questions, const TiMuFlags& flags);
    // Replaces the question pages with a new layout of m_timuList.
    void LayoutTiMus();
    // The open blank box's text, padded with three spaces each side, becomes
    // its blank's content in the question, the parent gets UM_LOAD_COMPELETE
    // and the questions are laid out again. Nothing without a box, or for a
    // box whose question or blank is gone.
    void CommitBlankAnswer();
    // The open box shows its blank's content, trimmed.
    void PrefillBlankBox();
    // Ends the open blank box: its answer is committed, then it is closed.
    // False when none is open.
    bool CloseBlankBox();
    // UM_INPUT_DONE from the box or the host: the box ends. 0.
    int OnInputDone();
    // WM_SHOWWINDOW: a board that is hidden ends its blank box and lets go
    // of what its pictures keep beside them (checkpoints).
    void OnShowWindow(bool shown);
    TiMuFlags Flags() const;

    // --- history (the host's undo, redo, clear, step save and replay)
    // Undoes the newest step; false only after undoing a step block.
    bool Undo();
    // Redoes the newest undone step: an undone drawing comes back, an
    // undone erase or clear is done again.
    bool Redo();
    bool HasRedo() const { return !m_redoList.empty(); }
    // Hides the pos-th live entity (1 is the newest) as the eraser does.
    void EraseSelect(short pos);
    // Freezes the strokes since the last save into a coloured block.
    bool StepSave();
    // Rescales the drawing, its steps and blocks by (h, v).
    void SetEditingLarge(float h, float v);
    // Replays one operation record; m_strokePoints holds its points from
    // position 2 on, (x, y) is its position 1.
    void ApplyOperation(int code, int lineId, int x, int y);
    // The board's part of the host's clear: every entity hidden (undoably up
    // to 1000), the blocks and step points dropped.
    void Clear();

    // --- IDrawBoard
    Point ScrollOrigin() const override { return {m_nScrollX, m_nScrollY}; }
    bool PageMode() const override { return m_bPageMode; }
    bool RescalePending() const override { return m_bRescale; }
    Size ContentSize() const override { return {m_nContentWidth, m_nContentHeight}; }
    Size ClientSize() const override { return host_.ClientSize(); }
    bool RecordOpPending() const override { return m_bRecordOp; }
    void ClearRecordOp() override { m_bRecordOp = false; }
    std::vector<OpPair>& OpPoints() override { return m_opPoints; }
    void Invalidate(const Rect* area, bool erase) override;
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    std::unique_ptr<gfx::Canvas> WindowDC() override;
    bool TrackPointer(const std::function<void(Point)>& onMove) override;
    void SetCursorResource(int id) override { host_.SetCursorResource(id); }

    CEntityList& Drawing() { return m_doc.m_entities; }

    // --- background and canvas fields
    int m_nScreenCy = 0;
    BoardBackground m_bmBackground;
    bool m_bHasBackground = false;
    Rect m_rcBoard;
    int m_nCanvasWidth = 0;
    int m_nCanvasHeight = 0;
    int m_nPyMode = -1;
    bool m_bSnapshotPending = true;
    // The board window has no frame or caption of its own.
    int m_nBorder = 0;
    int m_nCaption = 0;
    bool m_bTallerThanScreen = false;

    // --- drawing and tools
    CDrawDoc m_doc;
    // Undone steps, newest last.
    std::vector<RedoStep> m_redoList;
    std::int16_t m_nTool = 0;
    gfx::ColorRef m_crPen = gfx::Rgb(255, 0, 0);
    gfx::ColorRef m_crFill = gfx::Rgb(255, 255, 255);
    std::uint8_t m_nLineWidth = 3;
    bool m_bMaskPen = true;
    std::uint8_t m_nFontSize = 20;
    bool m_bSmartPen = false;
    std::vector<Point> m_strokePoints;
    Point m_ptStart, m_ptPrev, m_ptMouse;
    bool m_bDrawing = false;
    bool m_bIsDrawing = false;
    bool m_bMouseDown = false;
    bool m_bStrokeAllowed = false;
    bool m_bEraserHit = true;
    int m_nEraserSize = 64;
    // The tracker around the text editor (hatched border, resize outside).
    RectTracker m_tracker;
    bool m_bEditorLostFocus = true;
    bool m_bEditing = true;
    float m_fShowWidth = 400.0f;
    float m_fShowHeight = 380.0f;

    CCR_ZNB m_recognizer;
    int m_nRecognizedShape = 0;
    std::vector<Point> m_recognizedPoints;
    // The polygon being built.
    std::unique_ptr<CPolygons> m_pCurPolygon;
    // Points fed by the host's stroke method.
    std::vector<Point> m_wisdomPoints;
    // The question page whose explain button was clicked last.
    int m_nSelTiMu = -1;

    // --- undo, steps and operation records
    std::vector<Point> m_stepPoints;
    Point m_ptStepMin{-1, -1}, m_ptStepMax{-1, -1};
    std::vector<Rect> m_savedBlocks;
    std::vector<OpPair> m_opPoints;
    int m_nLineId = 0;
    int m_nTailMark = -1;
    bool m_bRecordOp = false;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    bool m_bRescale = false;
    Point m_ptLastValid{-1, -1};
    // Replay: the entity a replayed move applies to (1-based), the picture
    // of a replayed picture step.
    int m_nPickedPos = 0;
    std::string m_strSavePicPath;

    // --- pen tail: stored for the host; no board operation adds points
    bool m_bTail = false;
    int m_nTailLength = 20;
    int m_nTimerInterval = 15;
    std::vector<Point> m_tailPoints;

    // --- pages and questions
    std::vector<std::unique_ptr<PICTUREPAGE>> m_pageList;
    std::vector<PICTUREPAGE*> m_currentshowarray;
    int m_nScrollX = 0, m_nScrollY = 0;
    int m_nTopOffset = 0;
    int m_nShowHeight = 0;
    int m_nContentWidth = 0, m_nContentHeight = 0;
    bool m_bPageMode = false;
    bool m_bPPT = false;
    float m_fZoom = 1.0f;
    std::vector<std::unique_ptr<TIMU>> m_timuList;
    int m_nTiMuMode = 0;
    bool m_bDo = false;
    bool m_bShowRightAnser = false;
    bool m_bShowRightWrong = false;
    bool m_bShowSolve = false;
    bool m_bShowExplain = false;
    bool m_bShowAnalyInfo = false;
    // Measured by the last layout.
    int m_nLineHeight = 0;
    int m_nHalfLine = 0;
    std::optional<gfx::Font> m_pTiMuFont, m_pBlankFont, m_pTitleFont;
    std::string m_strImagDir;
    // Where a pasted picture is kept ("StuImage.jpg" of the data folder).
    std::string m_strPastePath;

    // --- what the tools use
    // The point kept inside the client area (x 0..w-2, y 1..h-2).
    Point Clamp(Point pt) const;
    bool InSavedBlock(Point pt) const;
    bool MeetsSavedBlock(const Rect& r) const;
    void Record(std::int32_t a, std::int32_t b) { m_opPoints.push_back({a, b}); }
    void Record(Point pt) { Record(pt.x, pt.y); }
    // Entity points are window points plus the scroll origin (the strip's in
    // page mode, the plain scroll bars' otherwise).
    Point Origin() const { return ScrollOrigin(); }
    // A fresh id no entity of the drawing has.
    std::int32_t NewSerial();
    // Gives a new entity a fresh id, the board and the pen, adds it at the
    // head of the drawing and lets the window show it.
    CEntity* AddNew(std::unique_ptr<CEntity> e, bool withPen = true);
    // Repaints an entity whose look changed in place (its area was `before`).
    void RedrawEntity(CEntity& e, const QRect& before);
    ShapePen Pen() const { return {m_bMaskPen, m_crPen, m_nLineWidth}; }
    // Drag feedback: `draw` paints into the window's picture over `area`.
    void Feedback(const Rect& area, const std::function<void(gfx::Canvas&)>& draw);
    // The window shows the canvas again over `area`.
    void RestoreWindow(const Rect& area);
    // Feedback of a shape drawn over the canvas: the last shape's area is
    // restored, then `draw` paints the new one over `area`.
    void RubberBand(const Rect& area, const std::function<void(gfx::Canvas&)>& draw);
    BoardHost& Host() { return host_; }
    const BoardHost& Host() const { return host_; }

  private:
    // A visible page, where it starts in the window's strip of visible pages
    // and its position among the question pages (-1 before the first).
    struct ShownPage {
        PICTUREPAGE* page;
        int top;
        int question;
    };
    std::vector<ShownPage> ShownPages() const;
    // A page rectangle on the window, for the page starting at `top`.
    QRect OnWindow(const QRect& r, int top) const;
    // Answer mode: the pointer chooses options, opens blank boxes and the
    // explain menu, and turns pages.
    void AnswerButtonDown(const BoardPointer& e);
    void AnswerMouseMove(const BoardPointer& e);
    void AnswerCursor(Point pt);
    // A click on an option of page s; true once a picture changed.
    bool ChooseOption(const ShownPage& s, Point pt);
    // A click into a blank of page s opens the box over it; true when it hit one.
    bool OpenBlankBoxAt(const ShownPage& s, Point pt);
    // A picture unit whose path names m_strImagDir + from takes `to` instead.
    bool ChangePicture(TIMUSHOWUNIT& unit, const char* from, const char* to) const;
    void PostAnswer(int question);

    // The page painter's back-off when its bitmap cannot be made: one zoom
    // step out; false when the zoom cannot go further out.
    bool ZoomOutForPaint();
    QRegion PaintPageMode();
    // The pages of the page view's rows from `top` on into `rows` (as many
    // as it holds), the strip at the scroll position: the base the view's
    // entities lie on.
    void RenderPageRows(QImage& rows, int top);
    // The strip's column the view starts at.
    int ViewLeft() const;
    void DrawPageAt(gfx::Canvas& mem, std::size_t index, int y, const QRect& client);
    // Every live entity, oldest first, shifted by shiftY.
    void DrawEntitiesOnStrip(gfx::Canvas& mem, float shiftY);
    void InsertPage(std::unique_ptr<PICTUREPAGE> page);
    void ClearPages();
    void ScrollStandard(bool vertical, int code, int thumb);
    void TurnPage(bool forward);
    // The page model changed in a way a scroll of the view cannot show.
    void PagesChanged() { viewValid_ = false; }
    void SyncCanvasBase();
    void HandScaleFactors();
    QRegion ShowCanvas(const QRegion& changed);
    void TakeSnapshot();
    QRegion DrawEditorTracker();
    void EnsureFrame();
    QRect ClientRect() const;
    void PruneTail();
    void TextToolDown(Point pt);
    void RemoveHeadOrNothing();
    void FinishStep(int effectiveTool, bool earlyEnd);
    void ApplyCursor(int resource, BoardCursor shape);
    // The text entity being re-edited while it is still in the drawing.
    CText* ReeditedText() const;

    BoardHost& host_;
    OwnerStateCell m_pOwnerState;
    BoardCanvas canvas_;
    // Names the background picture for the canvas's base.
    std::uint64_t backgroundSerial_ = 0;
    QImage frame_;
    // Where the frame differs from the canvas: feedback, trackers and what
    // was drawn through WindowDC; an invalidation of the whole window
    // copies the canvas back there.
    QRegion overlay_;
    // Window areas to take from the canvas at the next paint.
    QRegion frameDirty_;
    // The page view: the client-sized picture of the strip at the scroll
    // position with the entities over it, kept between paints like the
    // canvas (drag feedback restores from it).
    BoardCanvas pageView_;
    // Names the pages' picture for the view's base.
    std::uint64_t pagesSerial_ = 0;
    // The picture pages at their shown size.
    PageThumbnails thumbnails_;
    // The whole-strip painter's picture of the visible pages.
    QImage strip_;
    bool viewValid_ = false;
    // The strip's column and row the view showed from at the last paint.
    Point viewScroll_;
    // Window areas of the page view to draw again at the next paint.
    QRegion pageDamage_;
    // Where the frame is white under the bars of the page strip.
    QRegion underBars_;
    // Where the last rubber band was drawn.
    std::optional<Rect> rubberArea_;
    // The text entity being re-edited (kept only while it is in the drawing).
    std::weak_ptr<CEntity> reedit_;
    std::mt19937 serials_;
    // The blank box is being ended (a nested end does nothing).
    bool closingBox_ = false;
    // The cursor set last: a resource id, or 0 with a shape.
    std::pair<int, BoardCursor> cursor_{-1, BoardCursor::kSystem};
};

}  // namespace crest::ink
