#pragma once
// The capture session: the object behind every method of the drawing
// control. It owns at most one drawing board at a time, creates it on
// demand (over a captured screen area, around an opened document or
// picture, for a page list, for questions), captures screen areas and
// windows into the background file, places and sizes the board, keeps the
// state that gates the drawing methods and starts the web uploads.
//
// The board deletes itself when its window goes (Escape, its owner's end):
// the session holds it by its window handle, which then names no window,
// so the methods that need a board do nothing and the state reads 0. Each
// board reports to a state cell of its own, so a board still closing can
// never close the next one. Destroying the session leaves a board open (it
// stays until its owner goes or the user closes it) and lets running
// uploads finish.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/board/owner_state.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/question_records.h"
#include "drawing/control/session_geometry.h"
#include "drawing/control/transfer_settings.h"
#include "drawing/control/web_uploads.h"
#include "platform/win/types.h"

namespace crest::ink {

class PaintDlg;

// Where the session reads and writes, and the limits of its transfers.
struct SessionEnvironment {
    // The data folder holds the background file the board loads.
    BoardFolders folders = BoardFolders::OfProgram();
    // The folder of the window capture and the writing-grid background;
    // the process's current folder unless set.
    std::function<std::string()> currentFolder;
    TransferSettings transfers = TransferSettings::Load();
};

// The flags of the question mode, in the order the host gives them.
using QuestionFlags = TiMuFlags;

class CCaptureSession {
  public:
    explicit CCaptureSession(SessionEnvironment environment = {});
    ~CCaptureSession();
    CCaptureSession(const CCaptureSession&) = delete;
    CCaptureSession& operator=(const CCaptureSession&) = delete;

    // --- state
    // 1 while a board made by the session may be drawn on, else 0.
    std::uint8_t GetState() const;
    // The board's window, 0 without one.
    win::Hwnd BoardWindow() const;
    // The live board, or null.
    PaintDlg* Board() const;
    const std::string& BackgroundFile() const { return backgroundFile_; }

    // --- tools (refused with kUseCaptureFirst unless open)
    std::string DrawPen(int paint);
    std::string SolidDrawPen();
    std::string DrawZNB();
    // Selects a tool: focus, a pending text entry ended, the tool set.
    std::string SelectTool(int code);
    std::string DrawMyText();
    std::string DrawCube(int type);
    std::string DrawPolyGons(int corners);
    std::string SetColor(int red, int green, int blue);
    std::string SetLineSize(int width);
    std::string SetFontSize(int size);
    std::string SetColorAlpha(bool on);
    std::string SetTail(bool on);
    std::string SetTimeSpan(int period);
    std::string SetTailLength(int length);

    // --- capture and placement
    std::string CaptureImageFromPoint(const SessionRect& r);
    std::string CaptureImageFromHandle(win::Hwnd window);
    std::string MoveImage(const SessionRect& r);
    // Stores the rectangle and writes the screen area into the background file.
    bool CaptureScreenRect(const SessionRect& r);
    // The session's scroll bars sized for the board's background.
    void UpdateScrollBars();
    const ScrollBarsOut& ScrollBars() const { return scroll_; }

    // --- drawing
    std::string Clear();
    std::string Undo();
    std::string Redo();
    std::string StepSave();
    std::string Close();
    std::string IsDrawing() const;
    bool HandWritingIsExist() const;

    // --- files
    std::string Open();
    std::string OpenWithPath(const std::string& path);
    std::string OpenImage();
    std::string OpenImageWithPath(const std::string& path);
    std::string OpenWithWeb(const std::string& url);
    std::string OpenImageWithWeb(const std::string& url);
    std::string Save();
    std::string SaveToImage();
    std::string SaveWithPath(const std::string& path);
    // `written` is false when no picture was written.
    std::string SaveToImageWithPath(const std::string& path, bool* written);
    std::string SaveWithWeb(const std::string& url);
    std::string SaveToImageWithWeb(const std::string& url);
    // False when the document could not be written (cancel counts as done).
    bool SaveHandwriting(const std::string& path);
    void OpenHandwriting(const std::string& path);
    void OpenWidthChinesePY(int type);
    const WebUploads& Uploads() const { return *uploads_; }

    // --- parents and page modes
    // Refused while open; else the next board's parent (nullopt: the
    // host passed no handle, which leaves the parent as it was).
    std::string SetParentWnd(std::optional<win::Hwnd> parent);
    std::string SetParentHwnd(std::optional<win::Hwnd> parent);
    std::string OpenWidthPictures(const std::string& list, int ppt);
    std::string OpenWidthUrl(const std::string& url);
    void SetTiMus(int mode, const std::vector<TIMU>& questions, const QuestionFlags& flags);

    // --- the board's window and view (nothing without a board)
    void SetScale(float h, float v);
    void SetEditing(bool on);
    void SetEditingLarge(float h, float v);
    void SetEnable(bool on);
    void SetHide(bool show);
    void SetTopMost(bool top);

    // --- what the board does (nothing without a board)
    void SavePortionBmp(const std::string& path, int width, int height);
    void CopyFromClipBoard(int left, int top);
    void InsertImgToScene(const std::string& path, int x, int y, int cx, int cy);
    void ClearImage(bool clear);
    void EraseSelect(int pos);
    void DoBlankShiTiOver();
    void ScrollToShiTi();
    void GetDrawText(const std::string& text, const Rect& rect);
    void SelectPyMode(int mode);
    void SetWisdomPenPoint(int style, int x, int y);
    void GetPickedGraphic(int serial);
    void GetSavePicPath(const std::string& path);
    // The board's operation record as (x, y) pairs into `points` (only as
    // many as it holds); `count` receives the record's size. Nothing when
    // the record is empty.
    void SavePoint(std::span<std::int32_t> points, std::int32_t* count);
    // Replays a record of `count` pairs (cut to `points`): the first two
    // pairs are the operation, the rest its points.
    void GetPoint(std::span<const std::int32_t> points, std::int32_t count);

    // Fields as the methods leave them (read by tests and the control).
    bool pageMode() const { return m_bPageMode; }
    bool desktopParent() const { return m_bDesktopParent; }
    win::Hwnd parent() const { return m_pParent; }
    SessionRect rect() const { return {m_nLeft, m_nTop, m_nRight, m_nBottom}; }
    float scaleH() const { return m_fScaleH; }
    float scaleV() const { return m_fScaleV; }
    bool editing() const { return m_bEditing; }

  private:
    enum class Form { kDefault, kRectangle, kPictures, kWebPage, kQuestions };
    // Makes a board (the earlier one is forgotten); false when it could not be.
    bool CreateBoard(Form form, const SessionRect& r = {}, bool ppt = false);
    // Board creation for the openers: the default form unless open.
    bool EnsureBoard();
    void Centre(Centring how, bool topmost, bool scrollBars);
    std::string OpenDocumentInto(const std::string& path, Centring how, bool created);
    std::string OpenPictureInto(const std::string& path, Centring how, bool topmost,
                                bool scrollBars);
    // The shared check of the "open" methods: the board, or null with the text.
    PaintDlg* OpenBoard(std::string* refusal) const;
    // Applies a setting to the open board: "" then, else the refusal.
    std::string OnOpenBoard(const std::function<void(PaintDlg&)>& apply);
    // Save and SaveToImage: the board's own save dialog, the board below it.
    std::string SaveThroughDialog(bool picture);
    bool SaveWindowPicture(const QImage& picture, const std::string& path);
    std::string CurrentFolder() const;
    // A document opened into a board made for it shows the document's picture.
    void TakeDocumentPicture(PaintDlg& dlg);

    SessionEnvironment env_;
    std::string backgroundFile_;
    win::Hwnd board_ = 0;
    OwnerStateCell state_;
    ScrollBarsOut scroll_;
    int m_nHScrollHeight = 0;
    int m_nVScrollWidth = 0;
    int m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0;
    bool m_bDesktopParent = true;
    win::Hwnd m_pParent = 0;
    bool m_bPageMode = false;
    bool m_bEditing = true;
    float m_fScaleH = 1.0f, m_fScaleV = 1.0f;
    std::shared_ptr<WebUploads> uploads_;
};

}  // namespace crest::ink
