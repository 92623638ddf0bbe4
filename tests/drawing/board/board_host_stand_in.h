/*
 * Takes the place of the real window with plain in-memory state, so a test sets public fields,
 * runs the board, and reads the same fields back. Requests that change something land in a field,
 * a counter or a list, and questions are answered from those fields at the moment of asking, so a
 * test may alter them between two board calls. The editor, the two bars and the blank box live
 * inside the host and are handed out by reference or pointer, so the host has to outlive the board
 * that uses them. Sent and posted messages share one list in call order, told apart by a flag.
 */
#pragma once
// A window for the board's logic in tests: its client size and screen
// height are set, what the board asks of it (paints, messages to the
// parent, timers, capture, cursors, the eraser window) is recorded, its text
// editor is a plain record, and a pointer drag is a scripted list of points.

#include <QImage>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "drawing/board/board_host.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/scroll_bar_model.h"
#include "platform/win/payload.h"

namespace crest::ink::testing {

class EditorStandIn : public BoardEditor {
  public:
    bool IsVisible() const override { return visible; }
    Rect GetRect() const override { return rect; }
    // Text and focus stay as they were, so a test can tell whether the board set them itself.
    void ShowAt(const Rect& r) override { rect = r, visible = true; }
    void Hide() override { visible = false; }
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void Focus() override { focused = true; }
    // Sets the same flag as Focus(), so a test cannot tell the two calls apart.
    void FocusAtEnd() override { focused = true; }
    bool Ended() const override { return ended; }
    void SetEnded(bool e) override { ended = e; }
    LogFont Font() const override { return font; }
    gfx::ColorRef TextColour() const override { return colour; }
    void SetFontSize(int size) override { font.lfHeight = size; }
    void SetTextColor(gfx::ColorRef c) override { colour = c; }

    bool visible = false;
    Rect rect;
    std::string text;
    bool focused = false;
    // True while no entry is under way: the text entry test sees it go false when the editor opens
    // and true again after the commit.
    bool ended = true;
    // The height of 20 is what the text entry test later finds as the finished text's m_nWidth.
    LogFont font = [] {
        LogFont f;
        f.lfHeight = 20;
        f.lfWeight = 400;
        return f;
    }();
    gfx::ColorRef colour = 0x0000FF;
};

// A bitmap scroll bar: the model, shown or hidden, and where it was placed;
// its line steps reach `onScroll` (the board's scroll handler) as the bar's
// scroll messages do.
class ScrollBarStandIn : public BoardScrollBar {
  public:
    // The model takes the opposite flag: a vertical bar passes false.
    explicit ScrollBarStandIn(bool vertical) : model(!vertical) {}
    bool IsVisible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void SetScrollRange(int min, int max, bool) override { model.SetScrollRange(min, max); }
    int GetScrollPos() const override { return model.Pos(); }
    int SetScrollPos(int pos, bool) override { return model.SetScrollPos(pos); }
    int GetScrollMax() const override { return model.Max(); }
    bool SetStep(int step) override { return model.SetStep(step); }
    // The parameter hides the field of the same name, so this changes the thumb and leaves the bar
    // shown or hidden as it was.
    void UpdateThumb(int visible, int total) override { model.UpdateThumb(visible, total); }
    // The model moves first and the handler then gets the new position, with code 0 for up and 1
    // for down.
    void LineUp() override { Notify(0, model.LineUp()); }
    void LineDown() override { Notify(1, model.LineDown()); }
    // The model gets the size alone, with its origin at 0, 0. A bar placed at {789, 0, 800, 600}
    // is laid out as 11 by 600, and only `placed` remembers where it stands.
    void Place(const Rect& r) override {
        placed = r;
        model.Layout(QRect(0, 0, r.Width(), r.Height()));
    }
    int Thickness() const override { return ScrollBarModel::kThickness; }
    // With no handler set the model has still moved, but the board is not told.
    void Notify(int code, int pos) {
        if (onScroll) onScroll(code, pos);
    }

    ScrollBarModel model;
    bool visible = true;
    Rect placed;
    std::function<void(int code, int pos)> onScroll;
};

// The blank box: what the board set, and how often it was closed.
class BlankBoxStandIn : public BoardBlankBox {
  public:
    void Init(Point s, int q, int b, int w) override {
        screen = s, question = q, blank = b, width = w;
    }
    int Question() const override { return question; }
    int Blank() const override { return blank; }
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void Show() override { shown = true; }
    void Close() override { ++closed; }

    Point screen;
    int question = -1;
    int blank = 0;
    int width = 0;
    std::string text;
    bool shown = false;
    // A count, so a second close is visible; anything above 0 makes the host stop handing out the
    // box.
    int closed = 0;
};

class BoardHostStandIn : public BoardHost {
  public:
    // Equality covers all four fields, so an expected message must match in its parameters and in
    // sent versus posted as well.
    struct Message {
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool posted;
        friend bool operator==(const Message&, const Message&) = default;
    };

    Size ClientSize() const override { return client; }
    int ScreenHeight() const override { return screenHeight; }
    // The rectangle is dropped; tests can see how often a paint was asked for, not where.
    void RequestPaint(const Rect*) override { ++paintRequests; }
    bool HasParent() const override { return hasParent; }
    // Records even when hasParent is false, unlike PostToParent. A test without a parent therefore
    // shows whether the board itself checked before sending.
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        messages.push_back({msg, w, l, false});
        return 0;
    }
    void PostToParent(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        if (hasParent) messages.push_back({msg, w, l, true});
    }
    // A UM_LOAD_COMPELETE's record is kept as it stood when it went.
    std::intptr_t SendToParentWith(std::uint32_t msg, std::uintptr_t w,
                                   win::Payload* borrowed) override {
        // The payload is not put in lParam, which stays 0, so an expected message can be written
        // down without knowing an address.
        messages.push_back({msg, w, 0, false});
        Keep(win::PayloadAs<AnswerReport>(borrowed));
        return 0;
    }
    void PostToParentWith(std::uint32_t msg, std::uintptr_t w,
                          std::unique_ptr<win::Payload> payload) override {
        // The payload is destroyed on this early return too, since the parameter owns it.
        if (!hasParent) return;
        messages.push_back({msg, w, 0, true});
        Keep(win::PayloadAs<AnswerReport>(payload.get()));
    }
    // Copies the record, because a posted payload dies when the call returns. A null report or one
    // without a record adds to neither list, so answers[i] and answerOwned[i] belong together.
    void Keep(const AnswerReport* report) {
        if (report == nullptr || report->record == nullptr) return;
        answers.push_back(*report->record);
        answerOwned.push_back(report->owned != nullptr);
    }
    void SendInputDone(const std::string& text, const Rect& rect) override {
        if (!hasParent) return;
        inputDone.push_back({text, rect});
        // The text and rectangle go to inputDone; this entry keeps the notice's place among the
        // other messages.
        messages.push_back({3045, 0, 0, false});
    }
    void SendImagePasted(const std::string& path) override {
        if (!hasParent) return;
        pasted.push_back(path);
        messages.push_back({2827, 0, 0, false});
    }
    // Each dialog takes the oldest answer queued (nullopt: cancelled); with
    // none left it is cancelled.
    std::optional<std::string> ChooseSavePath(SaveDialogKind kind) override {
        // Noted before an answer is looked for, so a cancelled dialog is counted too.
        dialogs.push_back(kind);
        if (dialogAnswers.empty()) return std::nullopt;
        auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { shownMessages.push_back(text); }
    QImage ClipboardImage() const override { return clipboard; }
    // Nothing fires here: a test calls the board's OnTimer itself. Setting an id again replaces
    // its period, and killing an unknown id does nothing.
    void SetTimer(int id, int periodMs) override { timers[id] = periodMs; }
    void KillTimer(int id) override { timers.erase(id); }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void FocusBoard() override { ++focusTaken; }
    Point PointerPosition() const override { return pointer; }
    // With the default origin, client point (10, 20) becomes (110, 70).
    Point ClientToScreen(Point pt) const override { return pt + screenOrigin; }
    // emplace destroys the earlier box and builds the new one in the same place, so what the old
    // one recorded is lost and boxesMade is the trace that it existed.
    BoardBlankBox* CreateBlankBox() override {
        ++boxesMade;
        box.emplace();
        return &*box;
    }
    // A closed box is gone.
    BoardBlankBox* BlankBox() override { return box && box->closed == 0 ? &*box : nullptr; }
    void OpenQuestionMenu(Point screen) override { menus.push_back(screen); }
    // Plays the whole drag inside this one call, so dragPath must be filled before the press that
    // starts it. The callback must not change dragPath while the loop walks it. The path is used
    // up, so a second drag without new points gets no moves.
    bool TrackPointer(const std::function<void(Point)>& onMove) override {
        ++tracks;
        for (const Point& p : dragPath) onMove(p);
        dragPath.clear();
        return dragReleased;
    }
    void SetCursorResource(int id) override { cursor = id; }
    // Zeroes the resource id so that an older one is not taken for the current cursor;
    // SetCursorResource leaves `shape` alone.
    void SetCursor(BoardCursor c) override { cursor = 0, shape = c; }
    void PlaceEraserWindow(Point centre, int side) override { eraser = {centre, side, true}; }
    // The last centre and side stay readable after hiding.
    void HideEraserWindow() override { eraser.shown = false; }
    BoardEditor& Editor() override { return editor; }
    BoardScrollBar* ScrollBar(bool vertical) override {
        if (!withBars) return nullptr;
        return vertical ? &vbar : &hbar;
    }
    StandardScroll GetStandardScroll(bool vertical) const override {
        return vertical ? vstandard : hstandard;
    }
    void SetStandardScroll(bool vertical, const StandardScroll& s) override {
        (vertical ? vstandard : hstandard) = s;
    }
    void StartPageCapture(const std::string& url) override { captures.push_back(url); }

    Size client{800, 560};
    int screenHeight = 1080;
    bool hasParent = true;
    int paintRequests = 0;
    std::vector<Message> messages;
    struct Input {
        std::string text;
        Rect rect;
    };
    std::vector<Input> inputDone;
    std::vector<std::string> pasted;
    std::vector<SaveDialogKind> dialogs;
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<std::string> shownMessages;
    QImage clipboard;
    std::map<int, int> timers;
    bool captured = false;
    int focusTaken = 0;
    Point pointer;
    std::vector<Point> dragPath;
    bool dragReleased = true;
    int tracks = 0;
    int cursor = -1;
    BoardCursor shape = BoardCursor::kSystem;
    struct Eraser {
        Point centre;
        int side = 0;
        bool shown = false;
    } eraser;
    EditorStandIn editor;
    bool withBars = true;
    ScrollBarStandIn vbar{true};
    ScrollBarStandIn hbar{false};
    StandardScroll hstandard, vstandard;
    std::vector<std::string> captures;
    Point screenOrigin{100, 50};
    std::optional<BlankBoxStandIn> box;
    int boxesMade = 0;
    std::vector<Point> menus;
    std::vector<TIMU> answers;
    std::vector<bool> answerOwned;
};

}  // namespace crest::ink::testing
