#pragma once
// The skinned-window layer, and how every window of the suite is built on it.
//
// ONE PATTERN FOR EVERY WINDOW
//
// 1. The logic is a class of the area's logic library (level 2): no widget,
//    no control, no platform/ui header. It takes events as plain calls and
//    either returns the changes the window should show or calls a small view
//    interface the window implements. Its tests need no screen.
//
// 2. The window (level 3, the area's window library) derives from
//    SkinnedWindow and declares one BindingTable (bindings.h): the controls
//    it uses, bound by type and name, and its handlers as rows (click,
//    select, value, text, message number, timer id). Creation fails, with a
//    log line naming skin and control, when the skin lacks a bound control
//    or has it of another class. Handlers forward events to the logic and
//    apply what comes back; they hold no logic of their own. A window does
//    not touch its QWidget: kinds (tool, topmost, layered, colour key),
//    cursor, capture, focus and repaint are calls of SkinnedWindow.
//
// 3. The window registers its table in its .cpp (CREST_UI_REGISTER_WINDOW),
//    so the skin check of the tests finds every bound name in its skins.
//
// 4. Ownership (window_owner.h): modeless windows are opened with
//    ui::Open<W>(spec, args...) and belong to the layer until their window
//    is destroyed; modal ones run through ui::ShowModal, which returns their
//    result; a window object held by a member or on the stack is an
//    ui::Owned<W>. Clean-up that must happen when the window goes is
//    OnDestroy; after it nothing of the window runs.
//
// 5. Threads: windows and controls live on the GUI thread. Workers post to
//    the window's handle (platform/win) and the window applies the result.
//
// 6. Tests use the one UI fixture (tests/harness, harness/ui_test.h): the
//    application, WhenShown with a deadline, and driving by control name
//    (test_driver.h); a mouse or key message posted through platform/win
//    reaches the same handlers as a real click or key.
//
// A SMALL EXAMPLE (built and tested in tests/platform/ui/example_window.*)
//
//   // level 2: rename_logic.h
//   struct RenameChanges {              // what the window should show now
//       std::string hint;
//       bool canConfirm = false;
//       std::optional<int> closeWith;   // end the window with this result
//   };
//   class RenameLogic {
//     public:
//       RenameChanges OnNameEdited(const std::string& name);
//       RenameChanges OnConfirm();
//       const std::string& name() const;
//   };
//
//   // level 3: rename_wnd.h
//   class CRenameWnd : public ui::SkinnedWindow {
//     public:
//       static const ui::BindingTable& Table();
//       const ui::BindingTable* GetBindings() const override { return &Table(); }
//       const std::string& name() const { return logic_.name(); }
//     private:
//       void OnEdited() { Apply(logic_.OnNameEdited(nameEdit_->GetText())); }
//       void OnOk() { Apply(logic_.OnConfirm()); }
//       void OnClose() { Close(0); }
//       void Apply(const RenameChanges& c) {
//           hint_->SetText(c.hint);
//           okBtn_->SetEnabled(c.canConfirm);
//           if (c.closeWith) Close(*c.closeWith);
//       }
//       ui::Edit* nameEdit_ = nullptr;
//       ui::Button* okBtn_ = nullptr;
//       ui::Label* hint_ = nullptr;
//       RenameLogic logic_;
//   };
//
//   // rename_wnd.cpp; the skin's typed control names are generated
//   // (crest_skin_controls(<target> sample/rename.xml) in CMake)
//   #include "skin/sample/rename.h"
//   namespace skin = crest::skin::sample::rename;
//
//   const ui::BindingTable& CRenameWnd::Table() {
//       static const ui::BindingTable table =
//           ui::Bindings<CRenameWnd>("RenameWnd", {"sample/rename.xml"})
//               .Bind(&CRenameWnd::nameEdit_, skin::NameEdit)
//               .Bind(&CRenameWnd::okBtn_, skin::OkBtn)
//               .Bind(&CRenameWnd::hint_, skin::HintLabel)
//               .OnText(skin::NameEdit, &CRenameWnd::OnEdited)
//               .OnClick(skin::OkBtn, &CRenameWnd::OnOk)
//               .OnClick(skin::CloseBtn, &CRenameWnd::OnClose);
//       return table;
//   }
//   CREST_UI_REGISTER_WINDOW(CRenameWnd);
//
//   // a caller
//   ui::Owned<CRenameWnd> w;
//   if (ui::ShowModal(w, {.owner = main, .title = "RenameWnd"}) == 1) Use(w.name());

#include "platform/ui/bindings.h"
#include "platform/ui/container.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/input.h"
#include "platform/ui/input_child_window.h"
#include "platform/ui/list.h"
#include "platform/ui/native_child_window.h"
#include "platform/ui/notify.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/wnd_ui.h"
