#pragma once
// A skinned window: a window of platform/win whose look comes from a skin
// XML file and whose controls are addressed by name.
//
//   class CPromptWnd : public crest::ui::SkinnedWindow {
//       std::string GetWindowClassName() const override { return "GenericPromptWnd"; }
//       std::string GetSkinFile() override { return "GenericPromptWnd.xml"; }
//       void Notify(crest::ui::NotifyMsg& msg) override {
//           if (msg.type == "click" && msg.senderName == "comfirmBtn") Close(1);
//       }
//   };
//   CPromptWnd w;
//   w.Create(owner, "GenericPromptWnd");
//   int result = w.ShowModal();
//
// Messages reach HandleMessage on the window's thread (the GUI thread); what
// it does not handle goes to HandleCustomMessage and then DefWindowProc.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/control_host.h"
#include "platform/ui/notify.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/message.h"
#include "platform/win/types.h"
#include "platform/win/window_proc.h"

namespace crest::ui {

class SkinWidget;

struct WindowOptions {
    win::Rect rect;  // empty: the skin's size, placed at 0,0
    bool visible = false;
    bool topmost = false;
    bool child = false;    // a child of `owner` rather than owned by it
    bool layered = false;  // per-pixel alpha from the start
};

enum class HitArea { kNowhere, kClient, kCaption };

struct TouchPoint {
    int id = 0;
    QPoint pos;  // window coordinates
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
    virtual std::string GetWindowClassName() const = 0;
    virtual std::string GetSkinFile() = 0;
    // The folder of the skin files; "" for the program's "skin" folder.
    virtual std::string GetSkinFolder() { return ""; }
    // A zip of the skin tree to read instead of the folder; "" for none.
    virtual std::string GetZipFile() { return ""; }
    // Controls of classes the builder does not know.
    virtual std::unique_ptr<Control> CreateControl(const std::string& className) { return nullptr; }

    // --- what happens to it
    // After the skin is built, before the window is first shown.
    virtual void InitWindow() {}
    virtual void Notify(NotifyMsg& msg) {}
    // Every message; the base handles show, move, text, timers and close.
    virtual win::Lresult HandleMessage(win::Message& m);
    virtual win::Lresult HandleCustomMessage(win::Message& m, bool& handled);
    // The window is gone. Overrides call this first; a window that owns
    // itself then deletes itself.
    void OnFinalMessage(win::Hwnd hwnd) override;
    virtual void OnTimer(win::TimerId id) {}
    // Mouse and key hooks, window coordinates; true swallows the input.
    virtual bool OnLButtonDown(QPoint pt) { return false; }
    virtual bool OnLButtonUp(QPoint pt) { return false; }
    virtual bool OnLButtonDblClk(QPoint pt) { return false; }
    virtual bool OnMouseMove(QPoint pt) { return false; }
    virtual bool OnKeyDown(int qtKey) { return false; }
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
    std::string GetTitle() const;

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
    // Constant alpha 0..255 of the whole window; 0 lets clicks through.
    void SetLayeredAlpha(int alpha);
    int GetLayeredAlpha() const { return alpha_; }
    // Pixels of this colour are not drawn and let clicks through.
    void SetColourKey(std::optional<QColor> key);
    // Per-pixel alpha: what the skin leaves transparent lets clicks through.
    void SetPerPixelAlpha(bool on);
    bool IsPerPixelAlpha() const { return perPixel_; }
    // True when a click at this window point passes to what lies below.
    bool IsClickThrough(QPoint pt);
    QSize GetRoundCorner() const { return roundCorner_; }
    QRect GetCaptionRect() const;

    // A filter sees every message first; returning true stops it with `result`.
    using MessageFilter = std::function<bool(win::Message& m, win::Lresult& result)>;
    void AddMessageFilter(MessageFilter filter);

    // The window as it is drawn now (with its layered alpha and round corners applied).
    QImage Render();
    QWidget* Widget() const;
    const SkinWindowInfo& SkinInfo() const { return info_; }
    const SkinResources& Resources() const { return resources_; }

    // --- input (the widget and the test helpers come in here)
    void InputMouse(ControlEvent::Kind kind, QPoint pt);
    void InputKey(int qtKey, const std::string& text);
    void InputWheel(QPoint pt, int delta);
    void InputTouch(const TouchEventInfo& e) { OnTouch(e); }
    void InputPinch(const PinchEventInfo& e) { OnPinch(e); }
    void PaintTo(QPainter& p, const QRect& clip);

    // ControlHost
    void SendNotify(Control* sender, const std::string& type, std::uintptr_t wparam = 0,
                    std::intptr_t lparam = 0) override;
    QFont GetFont(int id) const override;
    const QImage* GetImage(const std::string& file) override;
    void Invalidate() override;
    void NeedLayout() override;
    void SetFocus(Control* control) override;
    Control* GetFocus() const override { return focus_; }
    QWidget* HostWidget() const override;
    void ControlRemoved(Control* control) override;
    void DeferDelete(std::unique_ptr<Control> control) override;
    // ui::WindowProc entry: filters, then HandleMessage.
    win::Lresult Handle(win::Message& m) override;

  private:
    bool BuildSkin(std::string* error);
    // The picture before the constant alpha is applied.
    QImage RenderContent();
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
    QSize roundCorner_;
    QSize size_;
    bool inLayout_ = false;
    std::vector<std::unique_ptr<Control>> graveyard_;
};

}  // namespace crest::ui
