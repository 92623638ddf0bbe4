#pragma once
// What the window layer asks of X11 directly, where Qt has no call for it.
// Every function does nothing on other platforms (offscreen in tests).

#include <vector>

class QWidget;
class QRegion;

namespace crest::ui {

// The X id of the window that shows `widget` now (0 before it has one).
unsigned long NativeId(QWidget* widget);
// True when the application runs on X11 (the xcb platform).
bool OnX11();
// True when a compositing manager runs on the X screen (it owns the screen's
// _NET_WM_CM_S selection): only then do windows with an alpha channel blend
// with what lies below them.
bool CompositorRunning();
// True when the window is mapped on the X screen, its frame too under a
// window manager (one that is shown for Qt can still be unmapped: minimised,
// or not yet mapped by the window manager).
bool Viewable(QWidget* widget);
// True when an EWMH window manager runs on the screen (its check window is
// there).
bool WindowManagerRunning();
// Waits until the X server has handled every request made so far.
void SyncX();
// Keeps the window off the task bar and the pager (_NET_WM_STATE). Before
// the window is mapped, so the window manager reads it as it maps it.
void MarkSkipTaskbar(QWidget* widget);
// Makes only `region` (window coordinates) of the window take the pointer;
// the rest passes to what lies below. ClearInputShape: all of it takes it.
void SetInputShape(QWidget* widget, const QRegion& region);
void ClearInputShape(QWidget* widget);
// Makes only `region` of the window show (and take the pointer): the X
// bounding shape. An empty region shows nothing. ClearBoundingShape: all of it.
void SetBoundingShape(QWidget* widget, const QRegion& region);
void ClearBoundingShape(QWidget* widget);
// Makes the window transient for `below` (ICCCM WM_TRANSIENT_FOR): a window
// manager keeps it above that window in every layer, full-screen included.
void SetTransientFor(QWidget* widget, QWidget* below);
// The window WM_TRANSIENT_FOR names now (0 for none), and puts one back
// (0 removes the hint).
unsigned long TransientFor(QWidget* widget);
void RestoreTransientFor(QWidget* widget, unsigned long window);
// Calls `seen` with the X id of each window of this program that is mapped
// or unmapped, as the X server reports it (whatever made Qt map it). Once.
void WatchMapping(void (*seen)(unsigned long window, bool mapped));
// Puts the first window at the top of its siblings and the others right
// below it in this order (XRaiseWindow, XRestackWindows; requests to the
// window manager when one runs).
void RestackNative(const std::vector<QWidget*>& topFirst);
// Stacks windows that no window manager sees (override-redirect) in this
// order, the first at the top of the screen, or right below `under` (its
// frame when a window manager frames it) when `under` is given and shown.
void RestackUnmanaged(const std::vector<QWidget*>& topFirst, QWidget* under);

}  // namespace crest::ui
