#pragma once
// The blackboard: EboardWnd (the green background) with its canvas "PenWnd"
// (one drawing control per page), the logo, the page bar, the tool bar, the
// new/save/exit bar and the page list. Closing it only hides its windows;
// the next opening shows them again on the same page.

#include <string>
#include <vector>

#include "deskpanel/board/board_pages.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/pen_tools.h"
#include "deskpanel/board/window_openers.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PenWnd;

class EboardWnd : public crest::ui::SkinnedWindow {
  public:
    EboardWnd(LecternInterface& module, crest::win::ThreadId hostThreadId, bool groupTeaching);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    BoardPages& Pages() { return pages_; }
    const PenStyleBlock& Pen() const { return pen_; }
    bool GroupTeaching() const { return groupTeaching_; }
    PenWnd* Canvas() const;

    // The picture of page `page`, taken by a drawing control sited in
    // `actor`, copied into the board page folder; false when nothing was
    // written.
    bool TakePagePicture(crest::win::Hwnd actor, int page);
    // The canvas back on the pen tool on the current page, with the board's pen.
    void PenOnCurrentPage();
    // Hides the blackboard; `popups` also hides the pop-ups and the eraser cursor.
    void HideBoard(bool popups);

  private:
    void OnWindowInit(crest::ui::NotifyMsg& msg);
    bool OnKeyDown(int) override { return true; }
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    void ShowAgain();

    LecternInterface& module_;
    crest::win::Hwnd canvas_ = 0;
    PenStyleBlock pen_{255, 255, 255, 5};
    BoardPages pages_;
    crest::win::ThreadId hostThreadId_;
    bool groupTeaching_;
};

class LogoWnd : public crest::ui::SkinnedWindow {
  public:
    explicit LogoWnd(bool groupTeaching) : groupTeaching_(groupTeaching) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
    crest::ui::Control* main_ = nullptr;
    bool groupTeaching_;
};

// The page bar: page up, page down, the current and total page, the list.
class EboardWnd_Mid_RightWnd : public crest::ui::SkinnedWindow {
  public:
    EboardWnd_Mid_RightWnd(LecternInterface& module, crest::win::Hwnd board)
        : module_(module), board_(board) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // Shows the board's pages on the labels and buttons.
    void ShowPages();

  private:
    bool OnKeyDown(int) override { return true; }
    bool OnLButtonDown(QPoint pt) override;
    void OnTouch(const crest::ui::TouchEventInfo&) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    EboardWnd* Board() const;
    void OpenList();

    LecternInterface& module_;
    crest::win::Hwnd board_;
    crest::ui::Button* pageUp_ = nullptr;
    crest::ui::Button* pageDown_ = nullptr;
    crest::ui::Control* spred_ = nullptr;
    crest::ui::Control* pack_ = nullptr;
    crest::ui::Label* current_ = nullptr;
    crest::ui::Label* total_ = nullptr;
    int listState_ = 0;  // 0 none, 1 the list closed, 2 a touch came after
};

// The tool bar: select, pen, eraser, undo, redo, the palette.
class EboardWnd_Bottom_MidWnd : public crest::ui::SkinnedWindow {
  public:
    EboardWnd_Bottom_MidWnd(const LecternInterface& module, crest::win::Hwnd board)
        : module_(module), board_(board) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
    void OnSelect();
    void OnPen();
    void OnEraser();
    void OnRecall();
    void OnReform();
    void OnTool();
    bool OnKeyDown(int) override { return true; }
    bool OnMouseMove(QPoint pt) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    EboardWnd* Board() const;

    const LecternInterface& module_;
    crest::win::Hwnd board_;
    crest::ui::Option* pen_ = nullptr;
    crest::ui::Option* eraser_ = nullptr;
    std::string tool_;  // the tool before the click
    int eraserSize_ = kDefaultEraserSize;
};

// New page, save, exit.
class EboardWnd_Bottom_RightWnd : public crest::ui::SkinnedWindow {
  public:
    EboardWnd_Bottom_RightWnd(const LecternInterface& module, crest::win::Hwnd board)
        : module_(module), board_(board) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void OnAdd();
    void OnSave();
    void OnExit();
    bool OnKeyDown(int) override { return true; }
    bool OnMouseMove(QPoint pt) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    EboardWnd* Board() const;

    const LecternInterface& module_;
    crest::win::Hwnd board_;
};

// The page list: one picture a page; a click goes to that page.
class BoardListWnd : public crest::ui::SkinnedWindow {
  public:
    BoardListWnd(std::vector<std::string> pictures, int current, crest::win::Hwnd pageBar);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
    void OnOption(crest::ui::NotifyMsg& msg);
    void OnKillFocus() override;

    std::vector<std::string> pictures_;
    int current_;
    crest::win::Hwnd pageBar_;
    crest::ui::Container* client_ = nullptr;
    bool done_ = false;
};

crest::win::Hwnd OpenEboard(const EboardRequest& request, LecternInterface& module);

}  // namespace deskpanel
