#include "gatepass/login_wnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <cctype>
#include <cstdio>

#include "gatepass/login_layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "skin/gatepass/LoginWnd.h"

namespace gatepass {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::gatepass::LoginWnd;

constexpr win::MessageId kLoginTimerMessage = win::kWmUser + 0x160;
constexpr int kFirstModelFont = 100;
constexpr int kPanelTitleFont = 200;
constexpr int kPanelTextFont = 201;

double ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

QFont MakeFont(double nominal_points, bool bold, bool underline, double dpi) {
    QFont font;
    font.setFamilies({QString::fromUtf8(kLoginFontFamily), QString("Microsoft YaHei"),
                      QString("WenQuanYi Micro Hei"), QString("sans-serif")});
    font.setPixelSize(std::max(1, FontPixelSize(nominal_points, dpi)));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

std::string ColourText(Rgb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#FF%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

}  // namespace

std::string PictureFile(const std::string& picture) {
    if (picture.empty()) return {};
    std::string lower = picture;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "gatepass/" + lower + ".png";
}

LoginWnd::LoginWnd(LoginWindowHost& host, LoginWndOptions options)
    : options_(std::move(options)),
      dpi_(options_.dpi > 0 ? options_.dpi : ScreenDpi()),
      flow_(host, *this, [this](const std::string& control, const std::string& text) {
          const QFont font = FontFor(control);
          return TextSize{ui::MeasureTextWidth(font, text), QFontMetrics(font).height()};
      }) {}

LoginWnd::~LoginWnd() { shadow_.reset(); }

QFont LoginWnd::FontFor(const std::string& control) const {
    const LoginFont f = FontOf(control);
    return MakeFont(f.nominal_points, f.bold, f.underline, dpi_);
}

QFont LoginWnd::GetFont(int id) const {
    const auto& table = LoginFontTable();
    if (id >= kFirstModelFont && id < kFirstModelFont + static_cast<int>(table.size()))
        return FontFor(table[id - kFirstModelFont].control);
    if (id == kPanelTitleFont) return MakeFont(10.5, true, false, dpi_);
    if (id == kPanelTextFont) return MakeFont(10.5, false, false, dpi_);
    return MakeFont(9, false, false, dpi_);
}

const ui::BindingTable& LoginWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<LoginWnd>("LoginForm", {"gatepass/LoginWnd.xml"})
            .Bind(&LoginWnd::account_, skin::txtUserID)
            .Bind(&LoginWnd::password_, skin::txtPwd)
            .Bind(&LoginWnd::panel_, skin::MsgPanel)
            .Bind(&LoginWnd::panelTitle_, skin::lbMsgTitle)
            .Bind(&LoginWnd::panelIcon_, skin::MsgIcon)
            .Bind(&LoginWnd::panelText_, skin::lbMsgText)
            .Bind(&LoginWnd::panelOk_, skin::btnMsgOk)
            .OnText(skin::txtUserID, &LoginWnd::OnAccountText)
            .OnText(skin::txtPwd, &LoginWnd::OnPasswordText)
            .On(ui::kNotifySetFocus, skin::txtUserID,
                [](LoginWnd& w) { w.OnBoxFocus(ctl::kUserId); })
            .On(ui::kNotifySetFocus, skin::txtPwd, [](LoginWnd& w) { w.OnBoxFocus(ctl::kPwd); })
            .On(ui::kNotifyKillFocus, skin::txtUserID,
                [](LoginWnd& w) { w.OnBoxBlur(ctl::kUserId); })
            .On(ui::kNotifyKillFocus, skin::txtPwd, [](LoginWnd& w) { w.OnBoxBlur(ctl::kPwd); })
            .OnMessage(kLoginTimerMessage, &LoginWnd::OnLoginTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(LoginWnd);

void LoginWnd::InitWindow() {
    const auto& table = LoginFontTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (ui::Control* c = FindControl(table[i].control))
            c->SetAttribute("font", std::to_string(kFirstModelFont + static_cast<int>(i)));
    panelTitle_->SetAttribute("font", std::to_string(kPanelTitleFont));
    panelText_->SetAttribute("font", std::to_string(kPanelTextFont));
    panelOk_->SetAttribute("font", std::to_string(kPanelTextFont));
}

bool LoginWnd::Open(std::string* error) {
    ui::WindowOptions kind;
    kind.tool = true;  // no task-bar button of its own
    if (Create(0, kLoginWindowText, kind) == 0) {
        if (error) *error = "the login window could not be created (skin " + GetSkinFile() + ")";
        return false;
    }
    ResizeClient(kLoginWindowWidth, kLoginWindowHeight);
    flow_.Open();
    Sync();
    CenterWindow();
    AttachShadow();
    return true;
}

void LoginWnd::AttachShadow() {
    if (!shadow_) shadow_ = std::make_unique<ui::WindowShadow>();
    if (shadow_->Attach(*this)) {
        shadow_->SetDepth(2);
        shadow_->SetColor(QColor(0, 0, 0));
        shadow_->SetTransparency(40);
    }
}

void LoginWnd::OnDestroy() {
    flow_.Unload();
    shadow_.reset();
}

bool LoginWnd::IsTextBox(const std::string& name) const {
    return name == ctl::kUserId || name == ctl::kPwd;
}

std::string LoginWnd::NameAt(QPoint pt) const {
    const LoginFormModel& m = flow_.model();
    for (ui::Control* c = FindControlAt(pt); c != nullptr; c = c->GetParent()) {
        if (!m.Has(c->GetName())) continue;
        return m.at(c->GetName()).enabled ? c->GetName() : std::string();
    }
    return {};
}

bool LoginWnd::OnLButtonDown(QPoint pt) {
    if (MessageShown()) {
        msg_pressed_ = panelOk_->GetPos().contains(pt);
        return true;
    }
    left_down_ = true;
    pressed_ = NameAt(pt);
    // A text box takes the press itself: it gets the focus and the caret.
    if (IsTextBox(pressed_)) return false;
    flow_.MouseDown(pressed_);
    Sync();
    return true;
}

bool LoginWnd::OnLButtonUp(QPoint pt) {
    if (MessageShown()) {
        if (msg_pressed_ && panelOk_->GetPos().contains(pt)) DismissMessage();
        msg_pressed_ = false;
        return true;
    }
    left_down_ = false;
    const std::string pressed = std::exchange(pressed_, std::string());
    if (IsTextBox(pressed)) return false;
    flow_.MouseUp(pressed);
    // A click: pressed and released over the same control.
    if (pressed == NameAt(pt)) flow_.Click(pressed);
    Sync();
    return true;
}

bool LoginWnd::OnMouseMove(QPoint pt) {
    if (MessageShown()) return true;
    // With the button held the pressed control keeps the pointer, as a
    // capture does.
    const std::string over = left_down_ ? pressed_ : NameAt(pt);
    drag_requested_ = false;
    flow_.PointerMove(over, left_down_);
    if (drag_requested_) {
        // The window follows the pointer until the button goes up; that
        // press is the drag's, not a control's.
        drag_requested_ = false;
        left_down_ = false;
        pressed_.clear();
        BeginDrag(pt);
    }
    Sync();
    return true;
}

bool LoginWnd::OnKeyDown(int qtKey) {
    if (MessageShown()) {
        if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape ||
            qtKey == Qt::Key_Space)
            DismissMessage();
        return true;
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        flow_.KeyPress(kKeyEnter);
        Sync();
        return true;
    }
    if (qtKey == Qt::Key_Tab) {
        flow_.KeyPress(kKeyTab);
        Sync();
        return true;
    }
    return false;
}

void LoginWnd::OnAccountText() {
    flow_.AccountChanged(account_->GetText());
    Sync();
}

void LoginWnd::OnPasswordText() {
    flow_.PasswordChanged(password_->GetText());
    Sync();
}

void LoginWnd::OnBoxFocus(const char* box) {
    flow_.FocusChanged(box);
    Sync();
}

void LoginWnd::OnBoxBlur(const char* box) {
    if (flow_.focused() == box) flow_.FocusChanged("");
    Sync();
}

void LoginWnd::OnLoginTimer() {
    if (!timer_running_) return;
    timer_running_ = false;
    flow_.LoginTimerTick();
    Sync();
}

void LoginWnd::StartLoginTimer() {
    // The disabled window is drawn before the request goes out.
    Sync();
    Repaint();
    timer_running_ = true;
    if (!win::PostMessage(GetHWND(), kLoginTimerMessage)) timer_running_ = false;
}

void LoginWnd::ShowMessage(const LoginMessage& message) {
    messages_.push_back(message);
    pending_.push_back(message);
    if (pending_.size() == 1) ShowPanel();
}

void LoginWnd::ShowPanel() {
    if (pending_.empty()) {
        panel_->SetVisible(false);
        return;
    }
    const LoginMessage& m = pending_.front();
    panelTitle_->SetText(m.title.empty() ? kComponentName : m.title);
    panelText_->SetText(m.text);
    panelIcon_->SetVisible(m.icon == MessageIcon::kInformation);
    panel_->SetVisible(true);
}

void LoginWnd::DismissMessage() {
    if (!pending_.empty()) pending_.pop_front();
    ShowPanel();
}

void LoginWnd::Sync() {
    if (syncing_) {
        dirty_ = true;
        return;
    }
    syncing_ = true;
    int rounds = 0;
    do {
        dirty_ = false;
        ApplyModel();
        ApplyFocus();
    } while (dirty_ && ++rounds < 8);
    syncing_ = false;
    SetCursor(flow_.busy() ? ui::CursorShape::kWait : ui::CursorShape::kArrow);
}

void LoginWnd::ApplyModel() {
    const LoginFormModel& m = flow_.model();
    for (const std::string& name : m.Names()) {
        ui::Control* c = FindControl(name);
        if (c == nullptr) continue;
        const FormControl& f = m.at(name);
        c->SetVisible(f.visible);
        if (c->IsEnabled() != f.enabled) c->SetEnabled(f.enabled);
        const ui::Quad pos{f.left, f.top, f.left + f.width, f.top + f.height};
        if (!c->IsFloat() || c->GetFixedPos() != pos || c->GetFixedWidth() != f.width ||
            c->GetFixedHeight() != f.height)
            c->SetFloatPos(QRect(f.left, f.top, f.width, f.height));
        if (f.kind == ControlKind::kImage || f.kind == ControlKind::kPictureBox) {
            const std::string file = PictureFile(f.picture);
            if (c->BkImage() != file) c->SetBkImage(file);
        } else if (f.kind == ControlKind::kLabel || f.kind == ControlKind::kTextBox) {
            if (c->GetText() != f.text) c->SetText(f.text);
            const std::string colour = ColourText(f.colour);
            if (c->GetAttribute("textcolor") != colour) c->SetAttribute("textcolor", colour);
        }
        if (f.kind == ControlKind::kCheckBox)
            if (auto* box = dynamic_cast<ui::CheckBox*>(c);
                box && box->IsChecked() != (f.text == "1"))
                box->SetCheck(f.text == "1", false);
        if (c->GetToolTip() != f.tooltip) c->SetToolTip(f.tooltip);
    }
    NeedLayout();
    Invalidate();
}

void LoginWnd::ApplyFocus() {
    const std::string& want = flow_.focused();
    ui::Control* target = want.empty() ? nullptr : FindControl(want);
    if (GetFocus() != target) SetFocus(target);
}

bool LoginWndLauncher::ShowModal(LoginWindowHost& host, std::string* error) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (error) *error = "the login window needs the host's Qt application";
        return false;
    }
    if (!ui::IsGuiThread()) {
        if (error) *error = "the login window can only be shown on the GUI thread";
        return false;
    }
    ui::Owned<LoginWnd> window(host, options_);
    if (!window.Open(error)) return false;
    window.ShowModal();
    return true;
}

}  // namespace gatepass
