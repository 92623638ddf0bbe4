/*
 * Shows a topmost box with a single text field for filling in a blank, and tells the board when
 * the input is done. InitWindow builds the field, Init puts the box in place and Show makes it
 * visible with the focus in the field. Enter in the field sends UM_INPUT_DONE to the box, which
 * passes it on to m_pBoard. That handle has to be set beforehand: without it Init changes nothing
 * and the message stops here.
 */
#include "drawing/board/window/do_blank_wnd.h"

#include "drawing/board/board_messages.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/window/my_edit.h"
#include "platform/gfx/pen.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/inkboard/DoBlankWnd.h"

namespace crest::ink {

const ui::BindingTable& CDoBlankWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CDoBlankWnd>(kBlankBoxClass, {"DoBlankWnd.xml"})
            .Folder("inkboard")
            .Bind(&CDoBlankWnd::editPlace_, crest::skin::inkboard::DoBlankWnd::edit)
            .OnMessage(UM_INPUT_DONE, &CDoBlankWnd::OnInputDone);
    return table;
}
CREST_UI_REGISTER_WINDOW(CDoBlankWnd);

ui::CreateSpec CDoBlankWnd::Spec() {
    ui::CreateSpec spec;
    spec.title = kBlankBoxClass;
    spec.options.topmost = true;
    spec.options.tool = true;
    // Stays hidden until Show, so it can be placed and filled first.
    spec.options.visible = false;
    return spec;
}

void CDoBlankWnd::InitWindow() {
    m_edit = new CMyEdit();
    m_edit->SetParentWindow(GetHWND());
    m_edit->setAlignment(Qt::AlignCenter);
    gfx::Font font;
    font.family = "微软雅黑";
    font.pixelSize = 16;
    m_edit->setFont(font.ToQFont());
    editPlace_->AttachWidget(m_edit);
    // The field fills the box at every size.
    AddMessageFilter([this](win::Message& m, win::Lresult&) {
        if (m.id == win::kWmWindowPosChanged) FitEdit();
        // The filter only watches; false leaves the message to its usual handling.
        return false;
    });
    // The filter reacts to later changes only, so the starting size is fitted here.
    FitEdit();
}

void CDoBlankWnd::FitEdit() {
    const win::Rect r = GetRect();
    // Coordinates are relative to the box, so only its size matters.
    if (editPlace_ != nullptr) editPlace_->PlaceFloat(QRect(0, 0, r.width, r.height));
}

void CDoBlankWnd::Init(Point screen, int question, int blank, int width) {
    DebugTrace("CDoBlankWnd::Init.......\n");
    if (m_pBoard == 0) return;
    m_nX = screen.x;
    m_nY = screen.y;
    m_nTiMu = question;
    m_nBlank = blank;
    m_nWidth = width;
    // Position and width are replaced, the height is kept: at (300, 200) with width 120, a box 30
    // high becomes {300, 200, 120, 30}.
    win::MoveWindow(GetHWND(), {m_nX, m_nY, m_nWidth, GetRect().height});
}

std::string CDoBlankWnd::GetText() const {
    return m_edit != nullptr ? m_edit->text().toStdString() : std::string();
}

void CDoBlankWnd::SetText(const std::string& text) {
    if (m_edit != nullptr) m_edit->setText(QString::fromStdString(text));
}

void CDoBlankWnd::Show() {
    ShowWindow(true);
    Activate();
    // Focus comes last, once the box is visible and active.
    if (m_edit != nullptr) m_edit->setFocus();
}

void CDoBlankWnd::Close() {
    if (GetHWND() != 0) win::SendMessage(GetHWND(), win::kWmClose);
}

win::Lresult CDoBlankWnd::OnInputDone(win::Message& m) {
    // The board commits and closes the box during this call; nothing of the
    // box is used after it.
    if (m_pBoard != 0) win::SendMessage(m_pBoard, UM_INPUT_DONE, m.wparam, m.lparam);
    return 0;
}

}  // namespace crest::ink
