/*
 * Runs a skinned window by joining three things: a handle of the win layer, a tree of controls
 * built from a skin, and a Qt widget. Input from the widget is sent to the handle as messages,
 * comes back in Handle, and passes filters and binding tables before it reaches a control. Damage
 * gathers in dirty_ and is drawn into composed_ on demand; the alpha of those pixels can shape
 * where the window takes clicks and, without a compositor, what of it shows. Create starts a
 * window's life, and ending_ stops messages and notifications at its end.
 */
#include "platform/ui/skinned_window.h"

#include <spdlog/spdlog.h>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include "backdrop.h"
#include "native_window_tracker.h"
#include "platform/gfx/image_codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/list.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/modal.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "pointer_hold.h"
#include "press_activation.h"
#include "skin_widget.h"
#include "touch_to_mouse.h"
#include "unblended_look.h"
#include "x11_window.h"

namespace crest::ui {
namespace {

// How long the pixels stay unchanged before the X input shape follows them.
constexpr int kInputShapeSettleMs = 100;

}  // namespace

SkinnedWindow::SkinnedWindow() = default;

SkinnedWindow::~SkinnedWindow() {
    // The derived part is gone: nothing of it (filters, rows, hooks) may run
    // while the base destroys a window that is still open.
    ending_ = true;
    filters_.clear();
    if (hwnd_ != 0 && win::IsWindow(hwnd_)) {
        spdlog::warn(
            "window \"{}\" ended with its window open, so its own clean-up did not run; destroy "
            "the window first (ui::Owned does)",
            GetTitle());
        win::DestroyWindow(hwnd_);
    }
    DropCapture(this);
    UnregisterWindow(this);
    backdrop_.reset();
    // The destructor may run inside one of the widget's own event handlers, so the widget is
    // detached and left to the event loop to delete.
    if (widget_) {
        widget_->Detach();
        widget_.release()->deleteLater();
    }
    UpdatePointerHold();
    focus_ = hot_ = pushed_ = nullptr;
    // The tree loses its host while this object's members are still whole; root_ itself is
    // destroyed after this body.
    if (root_) root_->SetHost(nullptr, nullptr);
}

std::string SkinnedWindow::GetWindowClassName() const {
    const BindingTable* table = GetBindings();
    return table ? table->className : std::string();
}

std::string SkinnedWindow::GetSkinFile() {
    const BindingTable* table = GetBindings();
    return table && !table->skins.empty() ? table->skins.front() : std::string();
}

std::string SkinnedWindow::GetSkinFolder() {
    const BindingTable* table = GetBindings();
    return table == nullptr || table->skinFolder.empty() ? "" : table->SkinFolderPath();
}

std::unique_ptr<Control> SkinnedWindow::CreateControl(const std::string& className) {
    const BindingTable* table = GetBindings();
    return table && table->factory ? table->factory(className) : nullptr;
}

// Makes the window hidden, then places it and shows it if asked. win::CreateWindow brings
// kWmCreate, which builds the skin, so the resources, the flags and blends_ must be set before it.
// While a window is open, a further call returns its handle and ignores the arguments. Returns 0
// without a QApplication, off the GUI thread or when creation fails.
win::Hwnd SkinnedWindow::Create(win::Hwnd owner, const std::string& title,
                                const WindowOptions& options) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        spdlog::error("skinned window {}: no QApplication", title);
        return 0;
    }
    if (!IsGuiThread()) {
        spdlog::error("skinned window {} not created: windows are made on the GUI thread", title);
        return 0;
    }
    if (hwnd_ != 0) return hwnd_;
    // An object may make a new window once its last one is gone: nothing of
    // that window's input state carries over, and the new one starts anew.
    inited_ = false;
    hot_ = pushed_ = focus_ = nullptr;
    dragging_ = false;
    static bool screenSet = false;
    // Done once per process, by the first window that gets this far. On the offscreen platform the
    // win layer keeps the screen size it has.
    if (!screenSet && QGuiApplication::platformName() != "offscreen" &&
        QGuiApplication::primaryScreen()) {
        QScreen* screen = QGuiApplication::primaryScreen();
        win::SetScreenSize({screen->size().width(), screen->size().height()});
        // A later change of the screen reaches every window as kWmDisplayChange.
        QObject::connect(screen, &QScreen::geometryChanged, [](const QRect& r) {
            win::SetScreenSize({r.width(), r.height()});
        });
    }
    screenSet = true;
    const std::string folder = GetSkinFolder();
    resources_.SetFolder(folder.empty() ? SkinResources::DefaultFolder() : folder);
    resources_.SetZip(GetZipFile());
    resources_.SetZipBytes(GetZipBytes());
    perPixel_ = options.layered;
    inputTransparent_ = options.inputTransparent;
    tool_ = options.tool;
    // An embedded window's widget can live inside its parent's widget. A child that is not
    // embedded has a parent in the win layer but a top-level widget of its own.
    embedded_ = options.child && options.embedded && owner != 0;
    // A key in the options replaces the current one; without one, a key set before Create stays.
    if (options.colourKey) colourKey_ = options.colourKey;
    wholeAlpha_ = false;
    ending_ = false;
    // With no compositor an alpha channel shows black: such a window is
    // opaque and shaped instead (see unblended_look.h).
    blends_ = !OnX11() || CompositorRunning();
    veils_ = 0;
    backdrop_.reset();

    win::WindowSpec spec;
    spec.class_name = GetWindowClassName();
    spec.title = title;
    (options.child ? spec.parent : spec.owner) = owner;
    spec.visible = false;
    spec.topmost = options.topmost;
    spec.rect = options.rect;
    const win::Hwnd h = win::CreateWindow(spec, this);
    if (h == 0) {
        spdlog::error("skinned window {}: creation failed (skin {})", title, GetSkinFile());
        // kWmCreate may have set hwnd_ before the creation failed.
        hwnd_ = 0;
        return 0;
    }
    RegisterWindow(this);
    // A rect with no width or height takes its size from the skin: {100, 50, 0, 0} with a skin of
    // 400 by 300 becomes {100, 50, 400, 300}. That move reaches SyncGeometry through
    // kWmWindowPosChanged; a full rect needs no move, so SyncGeometry is called directly.
    if (options.rect.width <= 0 || options.rect.height <= 0)
        win::MoveWindow(h, {options.rect.x, options.rect.y, size_.width(), size_.height()});
    else
        SyncGeometry();
    if (options.visible) ShowWindow(true);
    return h;
}

// Filters run in the order they were added, and the first to return true ends the message with its
// result. Once ending_ is set, messages are answered with 0 and reach neither filters nor the
// derived class.
win::Lresult SkinnedWindow::Handle(win::Message& m) {
    if (ending_) return 0;
    for (auto& f : filters_) {
        win::Lresult r = 0;
        if (f(m, r)) return r;
    }
    return HandleMessage(m);
}

// The cases up to kWmEnable keep the window and its widget in step and do not consult the binding
// tables. A timer goes to its bound row, then HandleCustomMessage, then OnTimer. Other messages go
// to a bound row, then HandleCustomMessage, and then the built-in capture, mouse and key handling.
win::Lresult SkinnedWindow::HandleMessage(win::Message& m) {
    switch (m.id) {
        case win::kWmCreate: {
            // Set before BuildSkin, which reads the title, the parent and the stacking flags
            // through the handle.
            hwnd_ = m.hwnd;
            std::string error;
            if (!BuildSkin(&error)) {
                spdlog::error("window {}: {}", GetWindowClassName(), error);
                hwnd_ = 0;
                // -1 refuses the creation; created_ stays false, so kWmDestroy does not call
                // OnDestroy for it.
                return -1;
            }
            created_ = true;
            InitWindow();
            return 0;
        }
        case win::kWmDestroy:
            // Set before OnDestroy runs, so notifications and input caused by the clean-up are
            // dropped.
            ending_ = true;
            // A window whose creation was refused never began: nothing to clean.
            if (std::exchange(created_, false)) OnDestroy();
            return 0;
        case win::kWmShowWindow:
            if (widget_) {
                // The kind comes before the widget is shown, because changing window flags on a
                // visible widget hides it. The input shape comes after, when there is a native
                // window to put it on.
                if (m.wparam != 0) ApplyWindowKind();
                widget_->setVisible(m.wparam != 0);
                if (m.wparam != 0) ApplyInputShape();
                // A backdrop shows the screen as it was when the window came.
                if (m.wparam == 0 && backdrop_) backdrop_->Drop();
                if (m.wparam != 0) TakeBackdropIfWanted();
                if (m.wparam != 0) RaiseWindow(this);
                if (!embedded_) ScheduleTopmostRestack();
                // A hidden window must not keep the mouse from the other windows.
                if (m.wparam == 0 && HasCapture()) ReleaseCapture();
                UpdatePointerHold();
            }
            // Sent at the first show after Create, which resets inited_; hiding and showing again
            // does not repeat it.
            if (m.wparam != 0 && !inited_) {
                inited_ = true;
                SendNotify(root_.get(), kNotifyWindowInit);
            }
            return 0;
        case win::kWmWindowPosChanged:
            SyncGeometry();
            return 0;
        case win::kWmSetText:
            if (widget_) widget_->setWindowTitle(QString::fromStdString(GetTitle()));
            return 0;
        case win::kWmEnable:
            if (widget_) {
                widget_->setEnabled(m.wparam != 0);
                // Qt passes the mouse events of such a child to what lies beneath it, so clicks on
                // a disabled embedded window go to its parent.
                if (embedded_)
                    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, m.wparam == 0);
            }
            return 0;
        case win::kWmTimer: {
            if (const BindingTable* table = GetBindings()) {
                if (const TimerBinding* row = table->FindTimer(m.wparam)) {
                    row->run(*this, m.wparam);
                    return 0;
                }
            }
            bool handled = false;
            const win::Lresult r = HandleCustomMessage(m, handled);
            if (!handled) OnTimer(m.wparam);
            return r;
        }
        default: {
            // A bound row has the last word: neither HandleCustomMessage nor the built-in input
            // handling sees the message after it.
            if (const BindingTable* table = GetBindings())
                if (const MessageBinding* row = table->FindMessage(m.id)) return row->run(*this, m);
            bool handled = false;
            const win::Lresult r = HandleCustomMessage(m, handled);
            if (handled) return r;
            if (m.id == win::kWmCaptureChanged) {
                OnCaptureLost();
                return 0;
            }
            if (win::IsMouseMessage(m.id) || m.id == win::kWmMouseLeave) {
                // A message from InputMouse carries its whole MouseInput along. One sent with bare
                // parameters has the record rebuilt from them and the window's place on the
                // screen.
                const win::Rect at = GetRect();
                if (const MouseInput* e = m.Data<MouseInput>())
                    DispatchMouse(*e);
                else if (auto e2 = MouseInputFromMessage(m.id, m.wparam, m.lparam, {at.x, at.y}))
                    DispatchMouse(*e2);
                return 0;
            }
            if (m.id == win::kWmKeyDown || m.id == win::kWmKeyUp || m.id == win::kWmChar) {
                if (const KeyInput* k = m.Data<KeyInput>())
                    DispatchKey(*k);
                else if (auto k2 = KeyInputFromMessage(m.id, m.wparam, m.lparam))
                    DispatchKey(*k2);
                return 0;
            }
            return win::DefWindowProc(m);
        }
    }
}

win::Lresult SkinnedWindow::HandleCustomMessage(win::Message&, bool& handled) {
    handled = false;
    return 0;
}

// Takes the window out of the shared state (capture, stack, pointer hold) before the hooks run.
// The hooks are moved out of the object and run last from that temporary, so a hook may destroy
// this object without pulling the list from under the loop.
void SkinnedWindow::OnFinalMessage(win::Hwnd) {
    hwnd_ = 0;
    ending_ = true;
    DropCapture(this);
    UnregisterWindow(this);
    backdrop_.reset();
    if (widget_) {
        widget_->hide();
        widget_->Detach();
        widget_.release()->deleteLater();
    }
    UpdatePointerHold();
    for (auto& hook : std::exchange(finalHooks_, {})) hook();
}

bool SkinnedWindow::BindControls(Control* root, const std::string& skin, std::string* error) {
    const BindingTable* table = GetBindings();
    // A window without a table has nothing to bind, which counts as success.
    return table == nullptr || table->Apply(*this, root, skin, error);
}

// Builds the first control tree and the widget during kWmCreate. The skin's attributes are applied
// before the widget is set up, since WantsAlphaChannel depends on perPixel_ and colourKey_. The
// host is set last but for the layout, once there is a widget to update. On failure `error` tells
// why and no tree is left.
bool SkinnedWindow::BuildSkin(std::string* error) {
    SkinBuilder builder(resources_, [this](const std::string& cls) { return CreateControl(cls); });
    info_ = SkinWindowInfo{};
    const std::string skin = GetSkinFile();
    std::string why;
    root_ = builder.BuildFile(skin, &info_, &why);
    if (!root_) {
        if (error) *error = "skin " + skin + " failed to load: " + why;
        return false;
    }
    if (!BindControls(root_.get(), skin, error)) {
        root_.reset();
        return false;
    }
    ApplyWindowAttributes();
    if (!widget_) {
        // When the parent is not a skinned window there is no widget to live in, and the widget
        // becomes a top-level one.
        SkinnedWindow* parent = embedded_ ? WindowFromHandle(win::GetParent(hwnd_)) : nullptr;
        widget_ = std::make_unique<SkinWidget>(this, parent ? parent->Widget() : nullptr);
        TrackNativeWindow(*widget_, hwnd_);
    }
    // Before anything makes the native window: its visual has an alpha
    // channel or not from the start.
    widget_->setAttribute(Qt::WA_TranslucentBackground, WantsAlphaChannel());
    if (hwnd_ != 0) widget_->setWindowTitle(QString::fromStdString(win::GetWindowText(hwnd_)));
    ApplyWindowKind();
    // A window that takes no input from the start says so before it is shown.
    if (alpha_ == 0 || inputTransparent_) ApplyInputPassing();
    root_->SetHost(this, nullptr);
    Layout();
    return true;
}

// Changes the skin of a living window. The new tree is built and bound while the old one is still
// in place, so a failed load leaves root_ and info_ as they were.
bool SkinnedWindow::LoadSkin(const std::string& file, std::string* error) {
    SkinBuilder builder(resources_, [this](const std::string& cls) { return CreateControl(cls); });
    SkinWindowInfo info;
    auto root = builder.BuildFile(file, &info, error);
    if (!root) return false;
    if (!BindControls(root.get(), file, error)) {
        spdlog::error("window {}: {}", GetWindowClassName(), error ? *error : file);
        return false;
    }
    // These point into the old tree and would dangle once it is deleted.
    focus_ = hot_ = pushed_ = nullptr;
    if (root_) {
        root_->SetHost(nullptr, nullptr);
        // A control of the old tree may be running the handler that asked for the new skin, so the
        // tree is kept aside and not deleted here.
        graveyard_.push_back(std::move(root_));
    }
    info_ = std::move(info);
    root_ = std::move(root);
    ApplyWindowAttributes();
    root_->SetHost(this, nullptr);
    Layout();
    Invalidate();
    return true;
}

// Size and round corners are taken from the skin each time, while alpha, per-pixel alpha and
// colour key change only if the skin names them. A skin can switch per-pixel alpha on but not off.
// An alpha of 300 is clamped to 255.
void SkinnedWindow::ApplyWindowAttributes() {
    auto attr = [&](const char* n) {
        auto it = info_.attrs.find(n);
        return it == info_.attrs.end() ? std::string() : it->second;
    };
    size_ = ParseSize(attr("size"));
    roundCorner_ = ParseSize(attr("roundcorner"));
    if (!attr("alpha").empty()) alpha_ = std::clamp(ParseInt(attr("alpha"), 255), 0, 255);
    if (ParseBool(attr("layered")) || ParseBool(attr("bktrans"))) perPixel_ = true;
    if (!attr("colorkey").empty()) colourKey_ = ParseColour(attr("colorkey"));
}

// Brings the widget in line with the win layer's record of place, size and topmost flag. The flags
// come first, since changing them may hide and show the widget; layout, mask and backdrop follow
// the geometry because they depend on the new size.
void SkinnedWindow::SyncGeometry() {
    if (!widget_ || hwnd_ == 0) return;
    const auto info = win::GetWindowInfo(hwnd_);
    if (!info) return;
    // Its band changes with its topmost flag (and is read again as it shows):
    // a move alone asks nothing of X.
    const bool wasTop = widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    bool restack = wasTop != info->topmost && ApplyStackingFlags();
    // RaiseWindow runs for any topmost window; visibility decides only whether its answer asks for
    // a restack.
    if (info->topmost) restack |= RaiseWindow(this) && widget_->isVisible();
    if (restack && !embedded_) ScheduleTopmostRestack();
    widget_->setGeometry(info->rect.x, info->rect.y, info->rect.width, info->rect.height);
    Layout();
    UpdateMask();
    TakeBackdropIfWanted();
}

void SkinnedWindow::UpdateMask() {
    if (!widget_) return;
    widget_->setAttribute(Qt::WA_TranslucentBackground, WantsAlphaChannel());
    if (!blends_ && !embedded_) {
        // No alpha channel: the bounding shape cuts the corners with the
        // other see-through pixels.
        ApplyBounding();
        return;
    }
    const QSize s = widget_->size();
    // The attribute gives the full width and height of the corner's ellipse, so 10 by 10 makes a
    // radius of 5.
    if (roundCorner_.width() > 0 && roundCorner_.height() > 0 && !s.isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, s.width(), s.height()), roundCorner_.width() / 2.0,
                            roundCorner_.height() / 2.0);
        widget_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        widget_->clearMask();
    }
}

// An embedded window may use alpha even where the screen cannot blend, because Qt paints it over
// its parent within one native window.
bool SkinnedWindow::WantsAlphaChannel() const {
    return (blends_ || embedded_) && (perPixel_ || colourKey_.has_value());
}

// Fits the root control to the window. The size comes from the win layer, else from the widget,
// else from the skin. inLayout_ stops the recursion when placing a control asks for a layout
// through NeedLayout.
void SkinnedWindow::Layout() {
    if (!root_ || inLayout_) return;
    inLayout_ = true;
    QSize s = widget_ ? widget_->size() : size_;
    if (hwnd_) {
        if (auto info = win::GetWindowInfo(hwnd_); info && info->rect.width > 0)
            s = QSize(info->rect.width, info->rect.height);
    }
    if (s.isEmpty()) s = size_;
    root_->SetPos(QRect(QPoint(0, 0), s));
    inLayout_ = false;
}

int SkinnedWindow::ShowModal() {
    // A copy, because this object may be gone when RunModal returns; the code after it uses the
    // copy and no member.
    const win::Hwnd h = hwnd_;
    if (h == 0) return -1;
    if (RaiseWindow(this) && !embedded_) ScheduleTopmostRestack();
    const int result = win::RunModal(h);
    // As a modal dialog ends, its window goes (this object may go with it).
    if (win::IsWindow(h)) win::DestroyWindow(h);
    return result;
}

// The start is kept in screen coordinates, because window coordinates shift with the window as it
// is dragged.
void SkinnedWindow::BeginDrag(QPoint pt) {
    const win::Rect r = GetRect();
    dragging_ = true;
    dragStart_ = pt + QPoint(r.x, r.y);
    dragRect_ = r;
}

void SkinnedWindow::Destroy() {
    if (hwnd_ != 0 && win::IsWindow(hwnd_)) win::DestroyWindow(hwnd_);
}

void SkinnedWindow::Activate() {
    if (!widget_) return;
    RaiseWindow(this);
    widget_->raise();
    // Topmost windows stay above an ordinary window that comes forward, also
    // where no window manager keeps them there.
    if (!embedded_) RestackTopmostBand();
    widget_->activateWindow();
    widget_->setFocus();
}

void SkinnedWindow::Minimize() {
    if (widget_) widget_->showMinimized();
}

bool SkinnedWindow::IsMinimized() const { return widget_ && widget_->isMinimized(); }

void SkinnedWindow::Repaint() {
    // Paints what update() queued (the damaged areas), not the whole window.
    if (widget_ && widget_->isVisible())
        QCoreApplication::sendPostedEvents(widget_.get(), QEvent::UpdateRequest);
}

// The capture changes hands before the old window is told, so its kWmCaptureChanged handler
// already finds the new holder; lparam carries the new window's handle. The old grab is let go
// before the new one is taken. A window that is not visible has the capture without a Qt grab.
void SkinnedWindow::SetCapture() {
    if (hwnd_ == 0 || ending_) return;
    SkinnedWindow* old = TakeCapture(this);
    if (old == this) return;
    if (old != nullptr) {
        if (old->widget_) old->widget_->releaseMouse();
        win::SendMessage(old->hwnd_, win::kWmCaptureChanged, 0, static_cast<win::Lparam>(hwnd_));
    }
    if (widget_ && widget_->isVisible()) widget_->grabMouse();
    UpdatePointerHold();
}

// Does nothing for a window that does not have the capture, so it can be called without asking
// first. An lparam of 0 tells the window that no other one took the capture. A pointer hold put
// aside for the capture may come back at the end.
void SkinnedWindow::ReleaseCapture() {
    if (!DropCapture(this)) return;
    if (widget_) widget_->releaseMouse();
    if (hwnd_ != 0) win::SendMessage(hwnd_, win::kWmCaptureChanged, 0, 0);
    UpdatePointerHold();
}

bool SkinnedWindow::HasCapture() const { return CapturingWindow() == this; }

void SkinnedWindow::SetCursor(CursorShape shape) {
    cursor_ = Cursor{shape, {}, {}};
    ApplyCursor();
}

void SkinnedWindow::SetCursorImage(const std::string& image, QPoint hotSpot) {
    cursor_ = Cursor{CursorShape::kImage, image, hotSpot};
    ApplyCursor();
}

void SkinnedWindow::ApplyCursor() {
    if (!widget_) return;
    Qt::CursorShape qt = Qt::ArrowCursor;
    switch (cursor_.shape) {
        case CursorShape::kArrow:
            qt = Qt::ArrowCursor;
            break;
        case CursorShape::kCross:
            qt = Qt::CrossCursor;
            break;
        case CursorShape::kHand:
            qt = Qt::PointingHandCursor;
            break;
        case CursorShape::kIBeam:
            qt = Qt::IBeamCursor;
            break;
        case CursorShape::kWait:
            qt = Qt::WaitCursor;
            break;
        case CursorShape::kNo:
            qt = Qt::ForbiddenCursor;
            break;
        case CursorShape::kSizeAll:
            qt = Qt::SizeAllCursor;
            break;
        case CursorShape::kSizeNwse:
            qt = Qt::SizeFDiagCursor;
            break;
        case CursorShape::kSizeNesw:
            qt = Qt::SizeBDiagCursor;
            break;
        case CursorShape::kSizeWe:
            qt = Qt::SizeHorCursor;
            break;
        case CursorShape::kSizeNs:
            qt = Qt::SizeVerCursor;
            break;
        case CursorShape::kBlank:
            qt = Qt::BlankCursor;
            break;
        case CursorShape::kImage: {
            // A picture that cannot be loaded leaves `qt` at the arrow, which is set after the
            // switch.
            const QImage* img = GetImage(ParseImage(cursor_.image).file);
            if (img != nullptr) {
                widget_->setCursor(
                    QCursor(QPixmap::fromImage(*img), cursor_.hotSpot.x(), cursor_.hotSpot.y()));
                return;
            }
            spdlog::warn("window {}: cursor picture {} missing, arrow shown", GetWindowClassName(),
                         cursor_.image);
            break;
        }
    }
    widget_->setCursor(QCursor(qt));
}

void SkinnedWindow::SetToolWindow(bool tool) {
    tool_ = tool;
    ApplyWindowKind();
}

void SkinnedWindow::ApplyWindowKind() {
    if (!widget_ || embedded_) return;
    // Qt hides a widget when its window flags change, so a visible one has to be shown again.
    if (widget_->windowFlags().testFlag(Qt::Tool) != tool_) {
        const bool shown = widget_->isVisible();
        widget_->setWindowFlag(Qt::Tool, tool_);
        if (shown) widget_->show();
    }
    ApplyStackingFlags();
    // The task bar reads the window manager's state, which a hidden window
    // loses: mark it again before each show.
    if (tool_) MarkSkipTaskbar(widget_.get());
}

// Sets the topmost and unmanaged flags from the win layer's state. Returns true only when a
// visible widget was taken off the screen and shown again, which loses its place in the stack;
// callers use this to schedule a restack.
bool SkinnedWindow::ApplyStackingFlags() {
    if (!widget_ || hwnd_ == 0) return false;
    const auto info = win::GetWindowInfo(hwnd_);
    if (!info) return false;
    Qt::WindowFlags flags = widget_->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, info->topmost);
    const bool unmanaged = !embedded_ && StackedByLayer(*this);
    flags.setFlag(Qt::X11BypassWindowManagerHint, unmanaged);
    if (unmanaged) ActivateUnmanagedWindowsOnPress();
    if (flags == widget_->windowFlags()) return false;
    // Qt takes a window off the screen to change its flags.
    const bool shown = widget_->isVisible();
    widget_->setWindowFlags(flags);
    if (shown) widget_->show();
    return shown;
}

// The modal loop gets its result first, then the close is posted. Posting lets a click handler
// that calls Close return through its control before the window is destroyed.
void SkinnedWindow::Close(int result) {
    if (hwnd_ == 0) return;
    if (win::IsModal(hwnd_)) win::EndModal(hwnd_, result);
    win::PostMessage(hwnd_, win::kWmClose, static_cast<win::Wparam>(result));
}

void SkinnedWindow::ShowWindow(bool show) {
    if (hwnd_) win::ShowWindow(hwnd_, show);
}

bool SkinnedWindow::IsVisible() const { return hwnd_ != 0 && win::IsWindowVisible(hwnd_); }

win::Rect SkinnedWindow::GetRect() const {
    if (hwnd_ == 0) return {};
    const auto info = win::GetWindowInfo(hwnd_);
    return info ? info->rect : win::Rect{};
}

// Centres over the owner if that is visible, else on the screen. For an owner of 800 by 600 at
// (100, 100) and a window of 200 by 100, x is 100 + 600 / 2 = 400 and y is 100 + 500 / 2 = 350.
void SkinnedWindow::CenterWindow() {
    if (hwnd_ == 0) return;
    const win::Rect r = GetRect();
    win::Rect area{0, 0, win::ScreenSize().width, win::ScreenSize().height};
    const win::Hwnd owner = win::GetOwner(hwnd_);
    if (owner != 0 && win::IsWindowVisible(owner))
        if (auto oi = win::GetWindowInfo(owner)) area = oi->rect;
    win::MoveWindow(hwnd_, {area.x + (area.width - r.width) / 2,
                            area.y + (area.height - r.height) / 2, r.width, r.height});
}

void SkinnedWindow::MoveWindow(int x, int y) {
    const win::Rect r = GetRect();
    if (hwnd_) win::MoveWindow(hwnd_, {x, y, r.width, r.height});
}

void SkinnedWindow::ResizeClient(int w, int h) {
    const win::Rect r = GetRect();
    if (hwnd_) win::MoveWindow(hwnd_, {r.x, r.y, w, h});
}

void SkinnedWindow::SetTopmost(bool topmost) {
    if (hwnd_) win::SetTopmost(hwnd_, topmost);
}

bool SkinnedWindow::IsTopmost() const {
    if (hwnd_ == 0) return false;
    const auto info = win::GetWindowInfo(hwnd_);
    return info && info->topmost;
}

std::string SkinnedWindow::GetTitle() const { return hwnd_ ? win::GetWindowText(hwnd_) : ""; }

Control* SkinnedWindow::FindControl(const std::string& name) const {
    return root_ ? root_->FindControl(name) : nullptr;
}

Control* SkinnedWindow::FindControlAt(QPoint pt) const {
    if (!root_) return nullptr;
    // An open combo box lies over everything else.
    Control* found = nullptr;
    root_->ForEach([&](Control* c) {
        auto* combo = dynamic_cast<Combo*>(c);
        if (!found && combo && combo->IsDropped() && combo->IsShown())
            found = combo->FindControlAt(pt);
    });
    return found ? found : root_->FindControlAt(pt);
}

// The first three values are insets from the left, top and right; the fourth is the bottom edge
// measured from the top. QRect's corner is inclusive, hence the - 1: values 0, 0, 30, 24 in a
// window 400 wide cover x 0 to 369 and y 0 to 23. Without the attribute the rect is empty and
// contains no point.
QRect SkinnedWindow::GetCaptionRect() const {
    auto it = info_.attrs.find("caption");
    if (it == info_.attrs.end()) return QRect();
    const Quad q = ParseQuad(it->second);
    const QSize s = root_ ? root_->GetPos().size() : size_;
    return QRect(QPoint(q.l, q.t), QPoint(s.width() - q.r - 1, q.b - 1));
}

// Tells whether a press drags the window. Controls that use the mouse themselves keep their clicks
// inside the caption strip; labels and plain containers there count as caption.
HitArea SkinnedWindow::HitTest(QPoint pt) {
    if (!GetCaptionRect().contains(pt)) return HitArea::kClient;
    Control* c = FindControlAt(pt);
    if (c && (dynamic_cast<Button*>(c) || dynamic_cast<Edit*>(c) || dynamic_cast<Progress*>(c) ||
              dynamic_cast<Combo*>(c) || dynamic_cast<ListContainerElement*>(c) ||
              dynamic_cast<WndHost*>(c)))
        return HitArea::kClient;
    return HitArea::kCaption;
}

// Sets one alpha for the whole window, clamped to 0..255. It also sets wholeAlpha_, which makes
// IsShaped false until Create clears it, so the steps after that line must see the new value to
// choose the right shapes.
void SkinnedWindow::SetLayeredAlpha(int alpha) {
    const int was = alpha_;
    alpha_ = std::clamp(alpha, 0, 255);
    // A window that showed nothing shows the screen as it is now below it.
    if ((alpha_ == 0 || was == 0) && backdrop_) backdrop_->Drop();
    // A window given one alpha for all of it takes clicks everywhere but at
    // alpha 0, whatever its pixels (the pen canvas at alpha 1, a mask).
    wholeAlpha_ = true;
    ApplyInputShape();
    if (widget_) {
        widget_->setWindowOpacity(alpha_ / 255.0);
        ApplyInputPassing();
    }
    ApplyBounding();
    TakeBackdropIfWanted();
    Invalidate();
}

void SkinnedWindow::SetInputTransparent(bool on) {
    inputTransparent_ = on;
    // While the window took no input the pixel regions may not have been kept (see
    // TracksDrawnPixels), so old ones are not to be relied on.
    if (!on) opaque_ = faint_ = QRegion();
    ApplyInputPassing();
    // The region of pixels that take clicks is kept again from a full compose.
    if (!on) Invalidate();
}

void SkinnedWindow::ApplyInputPassing() {
    if (!widget_) return;
    // Alpha 0, or a window that takes no input, lets input through to the windows below.
    const bool through = alpha_ == 0 || inputTransparent_;
    // On X the input shape says so (ApplyInputShape): Qt's flag for it hides
    // the window and shows it again, which a window manager maps some time
    // later, and which ends a pointer grab on it.
    const bool flag = through && !OnX11();
    if (widget_->windowFlags().testFlag(Qt::WindowTransparentForInput) != flag) {
        const bool shown = widget_->isVisible();
        widget_->setWindowFlag(Qt::WindowTransparentForInput, flag);
        if (shown) widget_->show();
    }
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, through);
    ApplyInputShape();
}

void SkinnedWindow::SetColourKey(std::optional<QColor> key) {
    colourKey_ = key;
    UpdateMask();
    Invalidate();
}

void SkinnedWindow::SetPerPixelAlpha(bool on) {
    perPixel_ = on;
    UpdateMask();
    Invalidate();
}

// Tells PaintTo to go through composed_; when false, the controls paint straight onto the widget.
bool SkinnedWindow::IsComposed() const {
    return perPixel_ || colourKey_.has_value() || alpha_ < 255 || !roundCorner_.isEmpty();
}

// Tells whether the alpha of single pixels decides where clicks land.
bool SkinnedWindow::IsShaped() const {
    return !wholeAlpha_ && (perPixel_ || colourKey_.has_value() || !roundCorner_.isEmpty());
}

bool SkinnedWindow::IsClickThrough(QPoint pt) {
    if (alpha_ == 0 || inputTransparent_) return true;
    if (!IsShaped()) return false;
    // Constant alpha above 0 takes clicks however faint; only the pixels'
    // own transparency lets them through, read from the picture shown.
    const QImage& img = Composed();
    // A point outside the picture belongs to no pixel and lets the click through.
    if (!img.valid(pt)) return true;
    return qAlpha(img.pixel(pt)) == 0;
}

// Gives the picture with the window's alpha applied. The fading is done on a copy, so composed_
// keeps its full strength and PaintTo does not fade it twice.
QImage SkinnedWindow::Render() {
    QImage img = RenderContent();
    if (alpha_ < 255 && !img.isNull()) {
        QImage faded(img.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(alpha_ / 255.0);
        p.drawImage(0, 0, img);
        p.end();
        img = faded;
    }
    return img;
}

QImage SkinnedWindow::RenderContent() { return Composed(); }

// Brings the cached picture up to date and returns it, redrawing just the damaged rectangles. A
// new size starts a new picture with all of it damaged. After drawing, the regions of clickable
// and faint pixels are renewed, and a change in them updates the shapes that depend on them. An
// empty window gives a null image.
const QImage& SkinnedWindow::Composed() {
    Layout();
    const QSize s = root_ ? root_->GetPos().size() : size_;
    if (s.isEmpty()) {
        composed_ = QImage();
        return composed_;
    }
    if (composed_.size() != s) {
        composed_ = QImage(s, QImage::Format_ARGB32_Premultiplied);
        dirty_ = QRegion(composed_.rect());
        opaque_ = faint_ = QRegion();
    }
    dirty_ &= QRegion(composed_.rect());
    if (dirty_.isEmpty()) return composed_;
    // Taken out before painting, so damage that a control reports while it paints is kept for the
    // next call.
    const QRegion damaged = std::exchange(dirty_, QRegion());
    bool shapeChanged = false;
    for (const QRect& r : damaged) {
        {
            QPainter p(&composed_);
            p.setClipRect(r);
            // The old pixels are replaced by transparent ones first; otherwise translucent parts
            // would grow denser with each repaint.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(r, Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (root_) root_->Paint(p, r);
            if (roundCorner_.width() > 0 && roundCorner_.height() > 0) ClearCorners(p, r);
        }
        // The painter's block has ended by now, as KeyOut writes into the picture's memory
        // directly.
        if (colourKey_) KeyOut(r);
        shapeChanged |= UpdateOpaque(r);
    }
    if (shapeChanged) {
        // These steps can come back into Composed. dirty_ was emptied above, so the inner call has
        // no more to draw than what was added since.
        ScheduleInputShape();
        ApplyBounding();
        TakeBackdropIfWanted();
    }
    return composed_;
}

// Each change starts the wait again: with changes at 0, 60 and 120 ms the shape is applied at 220
// ms. This spares the X server a new shape for each step of an animation or stroke.
void SkinnedWindow::ScheduleInputShape() {
    if (!widget_ || !OnX11()) return;
    if (!inputShapeTimer_) {
        inputShapeTimer_ = std::make_unique<QTimer>();
        inputShapeTimer_->setSingleShot(true);
        inputShapeTimer_->setInterval(kInputShapeSettleMs);
        QObject::connect(inputShapeTimer_.get(), &QTimer::timeout, [this] { ApplyInputShape(); });
    }
    inputShapeTimer_->start();  // again from now: the pixels changed once more
}

void SkinnedWindow::ClearCorners(QPainter& p, const QRect& area) {
    const QRect all = composed_.rect();
    const int rw = roundCorner_.width(), rh = roundCorner_.height();
    // Only the four corner squares can hold pixels outside the rounding.
    const QRect corners[] = {QRect(0, 0, rw, rh), QRect(all.width() - rw, 0, rw, rh),
                             QRect(0, all.height() - rh, rw, rh),
                             QRect(all.width() - rw, all.height() - rh, rw, rh)};
    bool touched = false;
    for (const QRect& c : corners) touched |= c.intersects(area);
    if (!touched) return;
    QPainterPath outside;
    outside.addRect(QRectF(all));
    QPainterPath inside;
    inside.addRoundedRect(QRectF(all), rw / 2.0, rh / 2.0);
    // Without antialiasing a pixel is either cleared or left alone, so the rounding adds no
    // half-transparent pixels to the faint region.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(outside.subtracted(inside), Qt::transparent);
}

// Makes pixels of the key colour fully transparent; colourKey_ must be set. Only opaque pixels are
// compared, because the picture is premultiplied and holds the plain colour just at alpha 255.
void SkinnedWindow::KeyOut(const QRect& area) {
    const QRgb key = colourKey_->rgb() & 0xffffff;
    const QRect r = area & composed_.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(composed_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xffffff) == key) line[x] = 0;
    }
}

// Reads the alpha of an area again and returns whether the clickable or faint region changed in
// it. For a row from x = 0 with alphas 0, 255, 128, 128, 255, 0 the clickable run starts at 1 and
// is 4 wide, and the faint run starts at 2 and is 2 wide. The final comparison spares callers a
// new shape when the pixels changed colour but not their kind.
bool SkinnedWindow::UpdateOpaque(const QRect& area) {
    if (!TracksDrawnPixels()) return false;
    const QRect r = area & composed_.rect();
    // The pixels that take clicks, and those of them only partly opaque, as
    // runs of each row.
    QRegion now, faint;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(composed_.constScanLine(y));
        int x = r.left();
        while (x <= r.right()) {
            while (x <= r.right() && qAlpha(line[x]) == 0) ++x;
            const int from = x;
            int faintFrom = -1;
            for (; x <= r.right() && qAlpha(line[x]) != 0; ++x) {
                const bool partly = qAlpha(line[x]) != 255;
                if (partly && faintFrom < 0) faintFrom = x;
                if (!partly && faintFrom >= 0) {
                    faint += QRect(faintFrom, y, x - faintFrom, 1);
                    faintFrom = -1;
                }
            }
            if (faintFrom >= 0) faint += QRect(faintFrom, y, x - faintFrom, 1);
            if (x > from) now += QRect(from, y, x - from, 1);
        }
    }
    const QRegion outside = QRegion(r);
    if ((opaque_ & r) == now && (faint_ & r) == faint) return false;
    // The old runs inside the area are cut out and the new ones put in; the regions beyond it stay
    // as they are.
    opaque_ = opaque_.subtracted(outside).united(now);
    faint_ = faint_.subtracted(outside).united(faint);
    return true;
}

QRegion SkinnedWindow::InputRegion() {
    if (alpha_ == 0 || inputTransparent_) return QRegion();
    // Called even when opaque_ is the answer, since composing is what brings opaque_ up to date.
    const QImage& img = Composed();
    return IsShaped() ? opaque_ : QRegion(img.rect());
}

// An empty region means no input at all, and no shape means input all over. opaque_ is used as it
// stands, without composing first.
void SkinnedWindow::ApplyInputShape() {
    if (!widget_ || !OnX11()) return;
    // The window takes no input at all (see ApplyInputPassing).
    if (alpha_ == 0 || inputTransparent_)
        SetInputShape(widget_.get(), QRegion());
    else if (IsShaped())
        SetInputShape(widget_.get(), opaque_);
    else
        ClearInputShape(widget_.get());
}

void SkinnedWindow::PaintTo(QPainter& p, const QRect& clip) {
    if (IsComposed()) {
        const QImage& img = Composed();
        const QRect r = clip & img.rect();
        if (r.isEmpty()) return;
        // A view of only the damaged part, so that a format the backing
        // store wants is made of those pixels, not of the whole picture.
        const QImage part(img.constScanLine(r.top()) + r.left() * 4, r.width(), r.height(),
                          img.bytesPerLine(), img.format());
        // The window's pixels replace what the backing store holds, transparency included, in
        // place of being blended over the last frame.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (!blends_ && !embedded_) {
            // Opaque: over the screen as it was below (or black where no
            // picture of it is wanted), at the window's alpha.
            p.fillRect(r, Qt::black);
            if (backdrop_ && backdrop_->Taken()) {
                const win::Rect at = GetRect();
                // Turns window coordinates into those of the picture. With the picture taken at
                // (50, 40) and the window now at (60, 40), the offset is (10, 0), and the pixels
                // behind the window's present place are drawn.
                const QPoint offset = QPoint(at.x, at.y) - backdrop_->Area().topLeft();
                p.drawImage(r.topLeft(), backdrop_->Image(), r.translated(offset));
            }
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setOpacity(alpha_ / 255.0);
            p.drawImage(r.topLeft(), part);
            p.setOpacity(1.0);
            return;
        }
        // The constant alpha is the platform's window opacity; the picture
        // itself is drawn as composed.
        p.drawImage(r.topLeft(), part);
        return;
    }
    if (root_) root_->Paint(p, clip);
}

bool SkinnedWindow::TracksDrawnPixels() const {
    // The pixels shape input, unless the window takes none; and they shape
    // what shows where the screen cannot blend.
    return IsShaped() && (!inputTransparent_ || (!blends_ && !embedded_));
}

UnblendedState SkinnedWindow::UnblendedNow() const {
    UnblendedState state;
    state.alpha = alpha_;
    state.inputAllOver = wholeAlpha_;
    state.seeThroughPixels = perPixel_ || colourKey_.has_value() || !roundCorner_.isEmpty();
    state.veiled = veils_ > 0;
    state.haveBackdrop = backdrop_ && backdrop_->Taken();
    // A quarter of the window or more: a thin shadow or smoothed corners are
    // shown as well by a shape.
    const qint64 whole = qint64(composed_.width()) * composed_.height();
    qint64 faint = 0;
    for (const QRect& r : faint_) faint += qint64(r.width()) * r.height();
    // Written without a division: in a window of 200 by 100 pixels, 5000 faint ones reach the
    // quarter (20000 >= 20000) and 4999 do not. An empty picture is not faint.
    state.largelyFaint = whole > 0 && faint * 4 >= whole;
    return state;
}

void SkinnedWindow::ApplyBounding() {
    // A hidden window gets its shape as it is shown: before, its controls
    // may not be all there to compose.
    if (blends_ || embedded_ || !OnX11() || applyingBounding_) return;
    if (!widget_ || !widget_->isVisible()) {
        UpdatePointerHold();
        return;
    }
    // Composed can call this method again when the pixels change; the flag turns that inner call
    // into nothing, and the shape is set once, here.
    applyingBounding_ = true;
    switch (LookOf(UnblendedNow()).bounding) {
        case Bounding::kWhole:
            ClearBoundingShape(widget_.get());
            break;
        case Bounding::kNothing:
            SetBoundingShape(widget_.get(), QRegion());
            break;
        case Bounding::kDrawnPixels:
            Composed();  // brings opaque_ up to date
            SetBoundingShape(widget_.get(), opaque_);
            break;
    }
    applyingBounding_ = false;
    // Off the screen or on it again: the pointer is held for it or let go.
    UpdatePointerHold();
}

// True for a visible window that covers the whole screen, takes input all over and still lacks the
// picture of what is below it. UpdatePointerHold asks this of the windows in order and grabs the
// pointer for the first that says yes.
bool SkinnedWindow::WaitsForBackdropOverScreen() const {
    // The cheap tests first: this is asked as shapes change while ink is drawn.
    if (blends_ || embedded_ || ending_ || !widget_ || !widget_->isVisible()) return false;
    if (alpha_ == 0 || inputTransparent_ || IsShaped()) return false;
    if (backdrop_ && backdrop_->Taken()) return false;
    const win::Rect at = GetRect();
    const win::Size screen = win::ScreenSize();
    if (!QRect(at.x, at.y, at.width, at.height).contains(QRect(0, 0, screen.width, screen.height)))
        return false;
    return LookOf(UnblendedNow()).backdrop;
}

// Starts a picture of the screen below where the window needs one to look see-through. A hidden,
// fully transparent or veiled window waits; SetWindow changes, showing and the last unveiling call
// this again.
void SkinnedWindow::TakeBackdropIfWanted() {
    if (blends_ || embedded_ || !widget_ || !widget_->isVisible() || alpha_ == 0 || veils_ > 0)
        return;
    if (TracksDrawnPixels()) Composed();  // how faint its pixels are
    if (!LookOf(UnblendedNow()).backdrop) return;
    const win::Rect at = GetRect();
    const QRect area(at.x, at.y, at.width, at.height);
    if (area.isEmpty()) return;
    if (!backdrop_) backdrop_ = std::make_unique<Backdrop>(*this);
    // A picture of this very area, ready or under way, is kept. A moved or resized window has
    // another area and takes a new one.
    if ((backdrop_->Taken() || backdrop_->Taking()) && backdrop_->Area() == area) return;
    backdrop_->Take(area);
    ApplyBounding();
}

void SkinnedWindow::SetVeiled(bool veiled) {
    // Veils are counted, since several takes may overlap: after two veils the window shows again
    // at the second lifting. An unmatched lifting stops at 0.
    veils_ = std::max(0, veils_ + (veiled ? 1 : -1));
    ApplyBounding();
    // A picture of the screen it wanted while it was off the screen (another
    // window's take veiled it) is taken now: without one it stays unshown.
    if (veils_ == 0) TakeBackdropIfWanted();
}

void SkinnedWindow::BackdropTaken() {
    ApplyBounding();
    Invalidate();
}

// The shapes belong to the native window, so one made anew has none until they are set here.
void SkinnedWindow::NativeWindowShown() {
    ApplyInputShape();
    ApplyBounding();
    // A grab ends as its window goes off the screen: the hold is taken again.
    if (PointerHolder() == this) RenewPointerHold();
}

void NativeWindowMapped(SkinnedWindow& w) { w.NativeWindowShown(); }

QWidget* SkinnedWindow::Widget() const { return widget_.get(); }
QWidget* SkinnedWindow::HostWidget() const { return widget_.get(); }

void SkinnedWindow::AddMessageFilter(MessageFilter filter) {
    filters_.push_back(std::move(filter));
}

// Offers the notification to the binding table, by type and sender, and to Notify if no row
// matches. The sender's name and type are copied into the message; a null sender leaves them
// empty.
void SkinnedWindow::SendNotify(Control* sender, const std::string& type, std::uintptr_t wparam,
                               std::intptr_t lparam) {
    if (ending_) return;
    NotifyMsg msg;
    msg.type = type;
    msg.sender = sender;
    if (sender) {
        msg.senderName = sender->GetName();
        msg.senderType = sender->GetClass();
    }
    msg.wparam = wparam;
    msg.lparam = lparam;
    if (const BindingTable* table = GetBindings()) {
        if (const NotifyBinding* row = table->FindNotify(type, sender, msg.senderName)) {
            row->run(*this, msg);
            return;
        }
    }
    Notify(msg);
}

// An unknown id falls back to the skin's default font, then to a built-in one 12 pixels high.
QFont SkinnedWindow::GetFont(int id) const {
    auto it = info_.fonts.find(id);
    if (it == info_.fonts.end()) it = info_.fonts.find(info_.defaultFont);
    if (it != info_.fonts.end()) return it->second;
    QFont f;
    f.setFamilies(
        {QString("Microsoft YaHei"), QString("WenQuanYi Micro Hei"), QString("sans-serif")});
    f.setPixelSize(12);
    return f;
}

// The next GetImage reads the file again, also when it was remembered as missing.
void SkinnedWindow::ForgetImage(const std::string& file) { images_.erase(file); }

// Returns a picture from the cache, reading and decoding it at first use, or nullptr if that
// fails. The pointer stays good as the cache grows, because each picture is held by its own
// pointer; ForgetImage ends it.
const QImage* SkinnedWindow::GetImage(const std::string& file) {
    if (file.empty()) return nullptr;
    auto it = images_.find(file);
    if (it != images_.end()) return it->second.get();
    QByteArray bytes;
    std::unique_ptr<QImage> img;
    std::string error;
    if (resources_.Read(file, &bytes, &error)) {
        QImage decoded;
        if (gfx::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()), &decoded, &error))
            img = std::make_unique<QImage>(decoded);
    }
    if (!img) spdlog::warn("skin image {}: {}", file, error);
    // A missing picture is remembered too, so it is not read again at every paint.
    const QImage* out = img.get();
    images_[file] = std::move(img);
    return out;
}

void SkinnedWindow::Invalidate() {
    // Before the first compose the picture has no size and this region is empty; Composed marks
    // all of a new picture as damaged.
    dirty_ = QRegion(QRect(QPoint(0, 0), composed_.size()));
    if (widget_) widget_->update();
}

void SkinnedWindow::InvalidateRect(const QRect& rect) {
    if (rect.isEmpty()) return;
    dirty_ += rect;
    if (widget_) widget_->update(rect);
}

void SkinnedWindow::NeedLayout() { Layout(); }

// focus_ changes before the events, so a handler that asks sees the new state. It is read again
// after the old control's event, whose handler may have moved the focus or removed the control.
void SkinnedWindow::SetFocus(Control* control) {
    if (focus_ == control) return;
    Control* old = focus_;
    focus_ = control;
    if (old) old->Event({ControlEvent::kKillFocus, QPoint()});
    if (focus_) focus_->Event({ControlEvent::kSetFocus, QPoint()});
}

// Drops the pointers without sending events, so the control leaving the tree gets no further mouse
// or focus events through them.
void SkinnedWindow::ControlRemoved(Control* control) {
    if (hot_ == control) hot_ = nullptr;
    if (pushed_ == control) pushed_ = nullptr;
    if (focus_ == control) focus_ = nullptr;
}

void SkinnedWindow::DeferDelete(std::unique_ptr<Control> control) {
    graveyard_.push_back(std::move(control));
    // Without a widget the removed controls wait for the window's end. The
    // widget outlives a window destroyed before this turn of the loop (it is
    // deleted later), so the turn asks it whether the window is still there.
    if (widget_)
        QTimer::singleShot(0, widget_.get(), [widget = widget_.get()] {
            if (SkinnedWindow* window = widget->Window()) window->graveyard_.clear();
        });
}

void SkinnedWindow::SetHot(Control* c) {
    if (hot_ == c) return;
    if (hot_) hot_->Event({ControlEvent::kMouseLeave, QPoint()});
    hot_ = c;
    if (hot_) hot_->Event({ControlEvent::kMouseEnter, QPoint()});
}

// Sends the input to the window as a message, so filters and bindings see it before DispatchMouse.
// The boxed record lives on this stack, which suffices because SendMessage returns after the
// message is handled. Without a handle the input goes straight to the controls.
void SkinnedWindow::InputMouse(const MouseInput& e) {
    if (ending_) return;
    if (hwnd_ == 0) {
        DispatchMouse(e);
        return;
    }
    const win::Rect r = GetRect();
    const MouseMessage mm = MessageFromMouseInput(e, {r.x, r.y});
    win::Boxed<MouseInput> record(e);
    win::SendMessage(hwnd_, mm.id, mm.wparam, mm.lparam, &record);
}

// Gives the touch to OnTouch first and then as the mouse input TouchToMouse makes of it. Any of
// these calls may close the window, so `here` is asked after each.
void SkinnedWindow::InputTouch(const TouchEventInfo& e) {
    const win::Hwnd self = hwnd_;
    // Gone (a touch may close the window it reaches), or ending.
    const auto here = [&] { return !ending_ && (self == 0 || WindowFromHandle(self) == this); };
    OnTouch(e);
    if (!here()) return;
    if (!touchMouse_) touchMouse_ = std::make_unique<TouchToMouse>();
    for (MouseInput m : touchMouse_->Next(e)) {
        // The pointer's moves go where a capture took them (the board that a
        // canvas handed its press to), as the mouse's do.
        SkinnedWindow* to = CapturingWindow();
        if (to != nullptr && to != this) {
            const win::Rect from = GetRect(), at = to->GetRect();
            // Moves the point from this window's coordinates to the other's: with this window at
            // (100, 100) and the capturing one at (300, 100), (250, 20) becomes (50, 20).
            m.pos += QPoint(from.x - at.x, from.y - at.y);
            to->InputMouse(m);
        } else {
            InputMouse(m);
        }
        if (!here()) return;
    }
}

void SkinnedWindow::InputKey(const KeyInput& e) {
    if (ending_) return;
    if (hwnd_ == 0) {
        DispatchKey(e);
        return;
    }
    win::Boxed<KeyInput> record(e);
    // Text without a key becomes a character message. Its wparam holds just the first UTF-16 unit;
    // the record carries the whole text.
    if (e.key == 0 && !e.text.empty()) {
        const QString text = QString::fromStdString(e.text);
        win::SendMessage(hwnd_, win::kWmChar, text.isEmpty() ? 0 : text.at(0).unicode(), 1,
                         &record);
        return;
    }
    // The Win32 layout of a key message: a repeat count of 1, the scan code in bits 16 to 23, bit
    // 30 for a key already down and bit 31 for a release. Scan code 0x1E gives 0x001E0001 when
    // pressed and 0xC01E0001 when released.
    win::Lparam l = 1 | (static_cast<win::Lparam>(e.nativeCode & 0xFF) << 16);
    if (e.autoRepeat) l |= win::Lparam{1} << 30;
    if (!e.down) l |= (win::Lparam{1} << 30) | (win::Lparam{1} << 31);
    win::SendMessage(hwnd_, e.down ? win::kWmKeyDown : win::kWmKeyUp, VirtualKeyFromQtKey(e.key), l,
                     &record);
}

// Makes a full record for a plain left-button action. Kinds that are not mouse actions are
// ignored.
void SkinnedWindow::InputMouse(ControlEvent::Kind kind, QPoint pt) {
    MouseInput e;
    e.pos = pt;
    switch (kind) {
        case ControlEvent::kMouseDown:
            e.action = MouseAction::kDown;
            break;
        case ControlEvent::kMouseUp:
            e.action = MouseAction::kUp;
            break;
        case ControlEvent::kDoubleClick:
            e.action = MouseAction::kDoubleClick;
            break;
        case ControlEvent::kMouseLeave:
            e.action = MouseAction::kLeave;
            break;
        case ControlEvent::kMouseMove:
            e.action = MouseAction::kMove;
            break;
        default:
            return;
    }
    if (e.action != MouseAction::kMove && e.action != MouseAction::kLeave)
        e.button = MouseButton::kLeft;
    // A move counts as made with the left button held while a control is pressed or the window is
    // dragged. A release names the button but holds none.
    if (e.action == MouseAction::kDown || e.action == MouseAction::kDoubleClick ||
        (e.action == MouseAction::kMove && (pushed_ != nullptr || dragging_)))
        e.buttons = ButtonBit(MouseButton::kLeft);
    InputMouse(e);
}

// OnMouse sees all input first and can keep it. Of the buttons, only the left one goes on to the
// controls; moves, leaving and the wheel go on whatever is held.
void SkinnedWindow::DispatchMouse(const MouseInput& e) {
    if (OnMouse(e)) return;
    switch (e.action) {
        case MouseAction::kMove:
            LeftButton(ControlEvent::kMouseMove, e.pos);
            return;
        case MouseAction::kLeave:
            LeftButton(ControlEvent::kMouseLeave, e.pos);
            return;
        case MouseAction::kWheel:
            ScrollAt(e.pos, e.wheelDelta);
            return;
        case MouseAction::kDown:
            if (e.button == MouseButton::kLeft) LeftButton(ControlEvent::kMouseDown, e.pos);
            return;
        case MouseAction::kUp:
            if (e.button == MouseButton::kLeft) LeftButton(ControlEvent::kMouseUp, e.pos);
            return;
        case MouseAction::kDoubleClick:
            if (e.button == MouseButton::kLeft) LeftButton(ControlEvent::kDoubleClick, e.pos);
            return;
    }
}

void SkinnedWindow::LeftButton(ControlEvent::Kind kind, QPoint pt) {
    // Pending layout is done first, so that hits are tested against the controls' present places.
    Layout();
    const win::Rect r = GetRect();
    const QPoint screen = pt + QPoint(r.x, r.y);
    switch (kind) {
        case ControlEvent::kMouseMove: {
            if (dragging_) {
                // Measured from the start of the drag, so rounding or skipped moves do not add up.
                // A press at (110, 105) with the window at (100, 100) and the pointer now at (130,
                // 115) puts the window at (120, 110).
                const QPoint d = screen - dragStart_;
                if (hwnd_)
                    win::MoveWindow(hwnd_, {dragRect_.x + d.x(), dragRect_.y + d.y(),
                                            dragRect_.width, dragRect_.height});
                return;
            }
            if (OnMouseMove(pt)) return;
            // The pressed control follows the pointer even outside its bounds, as a slider or a
            // text selection needs.
            if (pushed_) pushed_->Event({ControlEvent::kMouseMove, pt});
            Control* c = FindControlAt(pt);
            SetHot(c && c->IsEnabled() ? c : nullptr);
            return;
        }
        case ControlEvent::kMouseLeave:
            SetHot(nullptr);
            return;
        case ControlEvent::kMouseDown:
        case ControlEvent::kDoubleClick: {
            if (kind == ControlEvent::kDoubleClick ? OnLButtonDblClk(pt) : OnLButtonDown(pt))
                return;
            Control* c = FindControlAt(pt);
            // A press anywhere but on an open combo box closes it.
            root_->ForEach([&](Control* x) {
                auto* combo = dynamic_cast<Combo*>(x);
                // A hit on the combo itself or on a direct child of it leaves the list open, so an
                // item can still take the press.
                if (combo && combo->IsDropped() && c != combo && (!c || c->GetParent() != combo))
                    combo->SetDropped(false);
            });
            // Tested before the focus changes, so dragging the window leaves the focus where it
            // was.
            if (HitTest(pt) == HitArea::kCaption) {
                BeginDrag(pt);
                return;
            }
            SetFocus(c && c->WantsFocus() ? c : nullptr);
            if (c && c->IsEnabled()) {
                // Set before the event: if the handler removes the control, ControlRemoved can
                // clear the pointer.
                pushed_ = c;
                c->Event({kind, pt});
            }
            return;
        }
        case ControlEvent::kMouseUp: {
            if (dragging_) {
                dragging_ = false;
                return;
            }
            if (OnLButtonUp(pt)) return;
            Control* c = pushed_;
            // The release goes to the control that took the press, wherever the pointer is now.
            // The pointer is cleared first, so the handler may remove the control or open another
            // window without leaving a stale press behind.
            pushed_ = nullptr;
            if (c) c->Event({ControlEvent::kMouseUp, pt});
            return;
        }
        default:
            return;
    }
}

void SkinnedWindow::InputKey(int qtKey, const std::string& text) {
    KeyInput k;
    k.key = qtKey;
    k.text = text;
    InputKey(k);
}

// OnKey sees presses and releases; the steps after it see presses only. The key goes to OnKeyDown,
// then to the focused control as a key, and as text if the control did not use the key.
void SkinnedWindow::DispatchKey(const KeyInput& e) {
    if (OnKey(e) || !e.down) return;
    const int qtKey = e.key;
    const std::string& text = e.text;
    if (OnKeyDown(qtKey)) return;
    if (!focus_) return;
    ControlEvent key{ControlEvent::kKey, QPoint()};
    key.key = qtKey;
    if (focus_->Event(key)) return;
    // Control characters such as backspace (0x08) are not text. The cast keeps the bytes of
    // multi-byte UTF-8, which are 0x80 and above, from counting as negative. focus_ is tested
    // again because the key event may have cleared it.
    if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && focus_) {
        ControlEvent ch{ControlEvent::kChar, QPoint()};
        ch.text = text;
        focus_->Event(ch);
    }
}

void SkinnedWindow::InputWheel(QPoint pt, int delta) {
    MouseInput e;
    e.action = MouseAction::kWheel;
    e.pos = pt;
    e.wheelDelta = delta;
    InputMouse(e);
}

// Climbs from the control under the pointer to the nearest scrollable container, so the innermost
// one scrolls. If there is none, the wheel does nothing.
void SkinnedWindow::ScrollAt(QPoint pt, int delta) {
    for (Control* c = FindControlAt(pt); c; c = c->GetParent()) {
        auto* box = c->AsContainer();
        if (box && box->IsScrollable()) {
            ControlEvent e{ControlEvent::kScroll, pt};
            e.delta = delta;
            box->Event(e);
            return;
        }
    }
}

}  // namespace crest::ui
