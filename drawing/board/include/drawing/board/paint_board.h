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
#include <string>
#include <vector>

#include "drawing/board/board.h"
#include "drawing/board/board_background.h"
#include "drawing/board/board_canvas.h"
#include "drawing/board/board_host.h"
#include "drawing/board/draw_doc.h"
#include "drawing/board/owner_state.h"
#include "drawing/board/question_records.h"
#include "drawing/board/rect_tracker.h"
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

// The board's size without a background.
inline constexpr Size kBoardSizeWithoutBackground{800, 560};
inline constexpr const char* kBackgroundFileName = "WallPaper2.bmp";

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
    // stretched, or the page strip.
    void OnPaint();
    // What the window shows (client size; pixels of the colour key show the
    // window below).
    const QImage& Frame() const { return frame_; }
    const QImage& CanvasImage() const { return canvas_.Image(); }
    const BoardCanvas& Canvas() const { return canvas_; }
    // The page strip painter: the visible pages with their bands, then the
    // entities over them, the client-sized part at the scroll position into dc.
    void PaintPages(gfx::Canvas& dc, const QRect& client);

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
    CEntityList m_redoList;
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
    std::optional<gfx::Font> m_pTiMuFont, m_pBlankFont, m_pTitleFont;
    std::string m_strImagDir;

  private:
    // The page painter's back-off when its bitmap cannot be made: one zoom
    // step out; false when the zoom cannot go further out.
    bool ZoomOutForPaint();
    void PaintPageMode();
    void SyncCanvasBase();
    void HandScaleFactors();
    void ShowCanvas(const QRegion& changed);
    void TakeSnapshot();
    void DrawEditorTracker();
    void EnsureFrame();
    QRect ClientRect() const;
    void PruneTail();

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
};

}  // namespace crest::ink
