#pragma once
// A skinned window: a window of platform/win whose look comes from a skin
// XML file and whose controls are addressed by name. How a window of the
// suite is put together (logic apart, controls bound, handlers as rows) is
// written up in platform/ui/ui.h; this is the base it derives from.
//
// Messages reach Handle on the window's thread (the GUI thread): the message
// filters first, then the base's own handling, the table's message rows,
// mouse and key input, HandleCustomMessage and DefWindowProc.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bindings.h"
#include "platform/ui/control.h"
#include "platform/ui/control_host.h"
#include "platform/ui/cursor.h"
#include "platform/ui/input.h"
#include "platform/ui/notify.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/message.h"
#include "platform/win/types.h"
#include "platform/win/window_proc.h"

class QTimer;

namespace crest::ui {

class Backdrop;
class TouchToMouse;
class SkinWidget;
struct UnblendedState;

struct WindowOptions {
    win::Rect rect{};  // empty: the skin's size, placed at 0,0
    bool visible = false;
    bool topmost = false;
    bool child = false;    // a child of `owner` rather than owned by it
    bool layered = false;  // per-pixel alpha from the start
    bool tool = false;     // a tool window: no task-bar button
    // With `child`: drawn inside the owner's window (a skinned window of
    // this process), at a place in its coordinates, as a child window is;
    // disabled, it lets the mouse through to the owner.
    bool embedded = false;
    // Pixels of this colour are not drawn and let clicks through.
    std::optional<QColor> colourKey = std::nullopt;
    // Takes no input anywhere: every click goes to what lies below, drawn
    // pixels included (the layered window that only shows a picture).
    bool inputTransparent = false;
};

enum class HitArea { kNowhere, kClient, kCaption };

struct TouchPoint {
    // What this contact did in the event: went down, moved, stayed, lifted.
    enum State { kPressed, kMoved, kStationary, kReleased };
    int id = 0;
    QPoint pos;  // window coordinates
    State state = kMoved;
};
struct TouchEventInfo {
    enum Phase { kBegin, kUpdate, kEnd } phase = kBegin;
    std::vector<TouchPoint> points;
};
struct PinchEventInfo {
    enum Phase { kBegin, kUpdate, kEnd } phase = kBegin;
    double scale = 1.0;      // since the pinch began
    double stepScale = 1.0;  // since the last update
    QPoint centre;           // window coordinates
};

class SkinnedWindow : public win::WindowProc, public ControlHost {
  public:
    SkinnedWindow();
    ~SkinnedWindow() override;
    SkinnedWindow(const SkinnedWindow&) = delete;
    SkinnedWindow& operator=(const SkinnedWindow&) = delete;

    // --- what a window says about itself
    // Its table of bound controls and handler rows (see bindings.h); the
    // defaults below read class, skin, folder and control factory from it.
    virtual const BindingTable* GetBindings() const { return nullptr; }
    virtual std::string GetWindowClassName() const;
    virtual std::string GetSkinFile();
    // The folder of the skin files; "" for the program's "skin" folder.
    virtual std::string GetSkinFolder();
    // A zip of the skin tree to read instead of the folder; "" for none.
    virtual std::string GetZipFile() { return ""; }
    // A zip of the skin tree in memory to read instead of both; null for none.
    virtual std::shared_ptr<const QByteArray> GetZipBytes() { return nullptr; }
    // Controls of classes the builder does not know.
    virtual std::unique_ptr<Control> CreateControl(const std::string& className);

    // --- what happens to it
    // After the skin is built and the controls bound, before the window is
    // first shown.
    virtual void InitWindow() {}
    // Notifications that no row of the table took.
    virtual void Notify(NotifyMsg& msg) {}
    // Every message; the base handles show, move, text, timers and close.
    virtual win::Lresult HandleMessage(win::Message& m);
    virtual win::Lresult HandleCustomMessage(win::Message& m, bool& handled);
    // The window's own clean-up, when its window is destroyed (by Close,
    // DestroyWindow, its owner's end or the end of its modal loop): the
    // object is whole here, and the base's clean-up comes after. Nothing of
    // the window (filters, rows, hooks) runs once it returns.
    virtual void OnDestroy() {}
    // The window is gone. Overrides call this first.
    void OnFinalMessage(win::Hwnd hwnd) override;
    virtual void OnTimer(win::TimerId id) {}
    // Every mouse input (from the screen or a posted mouse message), window
    // coordinates; true swallows it. The left-button hooks below come after.
    virtual bool OnMouse(const MouseInput& e) { return false; }
    virtual bool OnLButtonDown(QPoint pt) { return false; }
    virtual bool OnLButtonUp(QPoint pt) { return false; }
    virtual bool OnLButtonDblClk(QPoint pt) { return false; }
    virtual bool OnMouseMove(QPoint pt) { return false; }
    // Every key down and up (from the screen or a posted key message); true
    // swallows it. OnKeyDown comes after for keys down.
    virtual bool OnKey(const KeyInput& e) { return false; }
    virtual bool OnKeyDown(int qtKey) { return false; }
    // Another window took the mouse capture, or it was released.
    virtual void OnCaptureLost() {}
    virtual void OnKillFocus() {}
    virtual void OnTouch(const TouchEventInfo& e) {}
    virtual void OnPinch(const PinchEventInfo& e) {}
    // Caption where the skin's caption rectangle holds the point and no
    // button lies under it; else client.
    virtual HitArea HitTest(QPoint pt);

    // --- what a caller does with it
    // Creates the window on the calling (GUI) thread, owned by `owner` (a
    // window handle or 0), titled `title`; builds the skin. 0 on failure.
    win::Hwnd Create(win::Hwnd owner, const std::string& title, const WindowOptions& options = {});
    win::Hwnd GetHWND() const { return hwnd_; }
    // Shows the window and runs its modal loop; returns the Close result.
    // The window is destroyed when it returns.
    int ShowModal();
    // Destroys the window now (its OnDestroy runs); nothing when it has none.
    void Destroy();
    // The window follows the pointer from this window point until the left
    // button goes up, as a press on the caption makes it do; the moves and
    // the release meanwhile reach no hook or control.
    void BeginDrag(QPoint pt);
    bool IsDragging() const { return dragging_; }
    // Ends the modal loop with `result` (when one runs) and closes the window.
    void Close(int result = 1);
    void ShowWindow(bool show = true);
    bool IsVisible() const;
    void CenterWindow();
    void MoveWindow(int x, int y);
    void ResizeClient(int w, int h);
    win::Rect GetRect() const;
    void SetTopmost(bool topmost);
    bool IsTopmost() const;
    bool IsToolWindow() const { return tool_; }
    // Makes it a tool window (no task-bar button) or an ordinary one again.
    void SetToolWindow(bool tool);
    std::string GetTitle() const;
    // Gives the window the keyboard (raises and activates it).
    void Activate();
    // Minimises the window to the task bar (the desktop restores it); it
    // stays shown as far as the window table is concerned.
    void Minimize();
    bool IsMinimized() const;
    // Paints the damaged parts now rather than on the next loop turn.
    void Repaint();

    // --- mouse capture and cursor
    // Every mouse input goes to this window until ReleaseCapture, also
    // presses outside it (window coordinates then lie outside). The window
    // that had the capture gets OnCaptureLost.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    void SetCursor(CursorShape shape);
    // A cursor drawn from a picture of the skin, with its hot spot.
    void SetCursorImage(const std::string& image, QPoint hotSpot);
    CursorShape GetCursor() const { return cursor_.shape; }

    Control* FindControl(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        return dynamic_cast<T*>(FindControl(name));
    }
    Control* FindControlAt(QPoint pt) const;
    Control* Root() const override { return root_.get(); }
    // Replaces the root with the controls of another skin file.
    bool LoadSkin(const std::string& file, std::string* error = nullptr);

    // --- layered windows
    // Constant alpha 0..255 of the whole window; 0 lets clicks through, any
    // other takes them over the whole window, see-through pixels included.
    void SetLayeredAlpha(int alpha);
    int GetLayeredAlpha() const { return alpha_; }
    // Pixels of this colour are not drawn and let clicks through.
    void SetColourKey(std::optional<QColor> key);
    // Per-pixel alpha: what the skin leaves transparent lets clicks through.
    void SetPerPixelAlpha(bool on);
    bool IsPerPixelAlpha() const { return perPixel_; }
    // Every click passes to what lies below, whatever the pixels (see
    // WindowOptions::inputTransparent).
    void SetInputTransparent(bool on);
    bool IsInputTransparent() const { return inputTransparent_; }
    // True when a click at this window point passes to what lies below.
    bool IsClickThrough(QPoint pt);
    // The pixels that take clicks (the input shape under X11).
    QRegion InputRegion();
    // Shown, it takes the pointer over the whole screen, but is off the
    // screen until its picture of the screen below is taken (see
    // pointer_hold.h).
    bool WaitsForBackdropOverScreen() const;
    // What is to be composed again before the next paint or hit test.
    const QRegion& DamagedRegion() const { return dirty_; }
    QSize GetRoundCorner() const { return roundCorner_; }
    QRect GetCaptionRect() const;

    // A filter sees every message first; returning true stops it with `result`.
    using MessageFilter = std::function<bool(win::Message& m, win::Lresult& result)>;
    void AddMessageFilter(MessageFilter filter);
    // Runs after the base's clean-up of the final message (the layer frees
    // the windows it owns from here).
    void AddFinalHook(std::function<void()> hook) { finalHooks_.push_back(std::move(hook)); }

    // The window as it is drawn now (with its layered alpha and round corners applied).
    QImage Render();
    // The widget that shows the window: for the layer and its tests only;
    // windows use the calls above.
    QWidget* Widget() const;
    const SkinWindowInfo& SkinInfo() const { return info_; }
    // Drops a picture the window has read for its controls, so that the
    // next use reads the file again (a picture file that was replaced, or
    // one no control shows any more). Nothing when it was never read.
    void ForgetImage(const std::string& file);
    const SkinResources& Resources() const { return resources_; }

    // --- input (the widget and the test helpers come in here)
    // Mouse and key input take one path: each goes to Handle as its message
    // (kWmLButtonDown, kWmKeyDown, ...; the record rides along), so filters,
    // message rows and hooks see screen input and posted messages alike.
    void InputMouse(const MouseInput& e);
    void InputKey(const KeyInput& e);
    // Left-button shorthand: kMouseDown, kMouseUp, kMouseMove, kDoubleClick, kMouseLeave.
    void InputMouse(ControlEvent::Kind kind, QPoint pt);
    void InputKey(int qtKey, const std::string& text);
    void InputWheel(QPoint pt, int delta);
    // OnTouch, then the mouse input its primary contact stands for (as the
    // system gives every window), to the window holding the capture if any.
    void InputTouch(const TouchEventInfo& e);
    void InputPinch(const PinchEventInfo& e) { OnPinch(e); }
    void PaintTo(QPainter& p, const QRect& clip);

    // ControlHost
    void SendNotify(Control* sender, const std::string& type, std::uintptr_t wparam = 0,
                    std::intptr_t lparam = 0) override;
    QFont GetFont(int id) const override;
    const QImage* GetImage(const std::string& file) override;
    void Invalidate() override;
    void InvalidateRect(const QRect& rect) override;
    void NeedLayout() override;
    void SetFocus(Control* control) override;
    Control* GetFocus() const override { return focus_; }
    QWidget* HostWidget() const override;
    void ControlRemoved(Control* control) override;
    void DeferDelete(std::unique_ptr<Control> control) override;
    // ui::WindowProc entry: filters, then HandleMessage.
    win::Lresult Handle(win::Message& m) override;

  private:
    friend class SkinWidget;
    friend class Backdrop;
    friend void NativeWindowMapped(SkinnedWindow& w);
    bool BuildSkin(std::string* error);
    bool BindControls(Control* root, const std::string& skin, std::string* error);
    // The input once it reached the window's messages.
    void DispatchMouse(const MouseInput& e);
    void DispatchKey(const KeyInput& e);
    void LeftButton(ControlEvent::Kind kind, QPoint pt);
    void ScrollAt(QPoint pt, int delta);
    void ApplyWindowKind();
    // Sets the Qt flags that say how the window is stacked: topmost, and out
    // of the window manager's hands (StackedByLayer). True when the window
    // was shown and went off the screen and back for it.
    bool ApplyStackingFlags();
    void ApplyCursor();
    // The picture before the constant alpha is applied.
    QImage RenderContent();
    // The composed picture of a layered, colour-keyed or rounded window,
    // brought up to date where it was damaged.
    const QImage& Composed();
    bool IsComposed() const;
    // True when some pixels may let clicks through.
    bool IsShaped() const;
    void ClearCorners(QPainter& p, const QRect& area);
    void KeyOut(const QRect& area);
    // Brings the region of pixels that take clicks up to date in `area`;
    // true when it changed.
    bool UpdateOpaque(const QRect& area);
    void ApplyInputShape();
    // ApplyInputShape once the pixels have stopped changing for a moment (a
    // stroke's run of paints): a compositor repaints all of a window whose
    // input shape changes. Our own hit test reads the pixels at once.
    void ScheduleInputShape();
    // On a screen that cannot blend (see unblended_look.h): the X bounding
    // shape from the alpha and the drawn pixels, and the backdrop's take.
    void ApplyBounding();
    UnblendedState UnblendedNow() const;
    bool TracksDrawnPixels() const;
    // Its native window has an alpha channel (WA_TranslucentBackground).
    bool WantsAlphaChannel() const;
    void TakeBackdropIfWanted();
    // Off the screen for a moment while a window below takes its backdrop.
    void SetVeiled(bool veiled);
    void BackdropTaken();
    // The widget is being shown, or Qt made its native window anew (as some
    // flag changes do): the shapes go on the native window again.
    void NativeWindowShown();
    // The platform's "no input here" flags from the alpha and inputTransparent_.
    void ApplyInputPassing();
    void ApplyWindowAttributes();
    void SyncGeometry();
    void UpdateMask();
    void Layout();
    void SetHot(Control* c);

    win::Hwnd hwnd_ = 0;
    SkinResources resources_;
    SkinWindowInfo info_;
    std::unique_ptr<Control> root_;
    std::unique_ptr<SkinWidget> widget_;
    std::map<std::string, std::unique_ptr<QImage>> images_;
    std::vector<MessageFilter> filters_;
    std::vector<std::function<void()>> finalHooks_;
    Control* hot_ = nullptr;
    Control* pushed_ = nullptr;
    Control* focus_ = nullptr;
    bool inited_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    win::Rect dragRect_;
    int alpha_ = 255;
    std::optional<QColor> colourKey_;
    bool perPixel_ = false;
    bool wholeAlpha_ = false;  // SetLayeredAlpha: the pixels no longer shape input
    bool inputTransparent_ = false;
    // The screen blends the window's alpha (a compositor, or not X11); else
    // see unblended_look.h. Decided as the window is made.
    bool blends_ = true;
    int veils_ = 0;  // see SetVeiled
    bool applyingBounding_ = false;
    std::unique_ptr<Backdrop> backdrop_;
    std::unique_ptr<QTimer> inputShapeTimer_;  // see ScheduleInputShape
    std::unique_ptr<TouchToMouse> touchMouse_;
    QSize roundCorner_;
    QSize size_;
    bool inLayout_ = false;
    bool tool_ = false;
    bool embedded_ = false;  // the widget is a child of the parent's widget
    // Set from kWmDestroy (and by the destructor): no filter, row or hook
    // of the window runs any more.
    bool ending_ = false;
    bool created_ = false;  // kWmCreate succeeded and kWmDestroy has not come
    Cursor cursor_;
    QImage composed_;  // see Composed()
    QRegion dirty_;    // what changed since composed_ was brought up to date
    // Pixels of composed_ that are not fully transparent: they take clicks,
    // and they are what shows where the screen cannot blend.
    QRegion opaque_;
    // Those of them that are not fully opaque either.
    QRegion faint_;
    std::vector<std::unique_ptr<Control>> graveyard_;
};

// The layer's own, for its watch of the X server: the window's native
// window was mapped (Qt may have made it anew without a word to the widget),
// so its shapes go on it again.
void NativeWindowMapped(SkinnedWindow& w);

}  // namespace crest::ui
