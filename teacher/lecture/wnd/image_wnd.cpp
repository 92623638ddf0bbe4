#include "lecture/image_wnd.h"

#include <glog/logging.h>

#include <QImageReader>
#include <QString>
#include <cstdio>

#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/web_host_style.h"
#include "platform/ui/cursor.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "skin/lectern/ImageCtrlWnd.h"
#include "skin/lectern/ImageLeftWnd.h"
#include "skin/lectern/ImageListWnd.h"
#include "skin/lectern/ImageRightWnd.h"
#include "skin/lectern/ImageWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace bar_skin = crest::skin::lectern::ImageCtrlWnd;
namespace left_skin = crest::skin::lectern::ImageLeftWnd;
namespace right_skin = crest::skin::lectern::ImageRightWnd;
namespace list_skin = crest::skin::lectern::ImageListWnd;
namespace viewer_skin = crest::skin::lectern::ImageWnd;

namespace {

constexpr const char* kListWindow = "ImageListWnd";

// Builds the attribute string for a picture; the quote that opens the format closes the file value
// begun in the return line. dest is written as two corners, not as a size: a Rect at 15,20 of 120
// x 80 becomes dest='15,20,135,100'. The path is joined outside the buffer, so a long one is not
// cut. The 28 fixed characters, six ints of up to 11 characters and the ending zero come to 95,
// which fits the 96 bytes.
std::string ImageAttribute(const std::string& file, int w, int h, const Rect& dest) {
    char text[96];
    std::snprintf(text, sizeof text, "' source='0,0,%d,%d' dest='%d,%d,%d,%d' ", w, h, dest.x,
                  dest.y, dest.x + dest.width, dest.y + dest.height);
    return "file='" + file + text;
}

std::string ListButtonImage(const char* state) {
    return std::string("file='Class/Image/图片列表-") + state +
           ".png' source='0,0,18,18' dest='11,11,29,29' ";
}

}  // namespace

// With the list open, the normal and hot states also show the pushed picture, so hovering does not
// change the button. Null is accepted because callers pass the result of FindControl straight in.
void SetListButtonImages(ui::Control* button, bool open) {
    if (button == nullptr) return;
    const std::string pushed = ListButtonImage("按下");
    button->SetAttribute("normalimage", open ? pushed : ListButtonImage("初始"));
    button->SetAttribute("hotimage", open ? pushed : ListButtonImage("经过"));
    button->SetAttribute("pushedimage", pushed);
}

crest::browser::PageOptions GifPageOptions(const std::string& theme) {
    crest::browser::PageOptions options;
    options.scroll_bars = false;
    options.context_menu = false;
    options.page_keys = false;
    options.drops = false;
    options.host_style_sheet = HostStyleSheet(theme);
    return options;
}

// ---- the control bar and the side buttons

const ui::BindingTable& CImageCtrlWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CImageCtrlWnd>("ImageCtrlWnd", {"ImageCtrlWnd.xml"})
            .Folder("lectern")
            .OnClick(bar_skin::ListBtn,
                     [](CImageCtrlWnd& w, ui::NotifyMsg& m) {
                         SetListButtonImages(m.sender, true);
                         w.viewer_.ToggleImageList();
                     })
            .OnClick(bar_skin::LeftTurnBtn,
                     [](CImageCtrlWnd& w, ui::NotifyMsg& m) { w.Turn(m, "left"); })
            .OnClick(bar_skin::RightTurnBtn,
                     [](CImageCtrlWnd& w, ui::NotifyMsg& m) { w.Turn(m, "right"); })
            .OnClick(bar_skin::EnlargeBtn, [](CImageCtrlWnd& w) { w.viewer_.Logic().ZoomIn(0.1); })
            .OnClick(bar_skin::ReduceBtn, [](CImageCtrlWnd& w) { w.viewer_.Logic().ZoomOut(0.1); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CImageCtrlWnd);

void CImageCtrlWnd::Turn(ui::NotifyMsg& msg, const std::string& direction) {
    // The button stays disabled until Rotate returns, so one turn has to end before the same
    // button can ask for the next.
    msg.sender->SetEnabled(false);
    viewer_.Logic().Rotate(direction);
    msg.sender->SetEnabled(true);
}

const ui::BindingTable& CImageLeftWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CImageLeftWnd>("ImageLeftWnd", {"ImageLeftWnd.xml"})
            .Folder("lectern")
            .OnClick(left_skin::LastBtn,
                     [](CImageLeftWnd& w) { w.viewer_.Logic().PreviousPicture(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CImageLeftWnd);

const ui::BindingTable& CImageRightWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CImageRightWnd>("ImageRightWnd", {"ImageRightWnd.xml"})
            .Folder("lectern")
            .OnClick(right_skin::NextBtn,
                     [](CImageRightWnd& w) { w.viewer_.Logic().NextPicture(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CImageRightWnd);

// ---- the thumbnail list

const ui::BindingTable& CImageListWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CImageListWnd>(kListWindow, {"ImageListWnd.xml"})
            .Folder("lectern")
            .Bind(&CImageListWnd::lay_, list_skin::ImageLay)
            .OnClickWithin(list_skin::ImageLay, &CImageListWnd::OnClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CImageListWnd);

// Rebuilds the row of thumbnails from the logic's picture list and returns the width the window is
// to have. The row itself takes 180 pixels per picture, so 7 pictures make it 1260 wide. lay_ is
// used without a test, so the window must have been created, and its controls bound, before this
// is called.
int CImageListWnd::FillImageList() {
    const std::vector<std::string> pictures = viewer_.Logic().Pictures();
    const int n = static_cast<int>(pictures.size());
    lay_->RemoveAll();
    lay_->SetFixedWidth(n * 180);
    ContentController* screen = viewer_.Lecture().Screen();
    const std::string current = screen != nullptr ? screen->CurrentPath() : "";
    // k counts from 1 because it goes into the control names; the vector is read at k - 1.
    for (int k = 1; k <= n; ++k) {
        const std::string& path = pictures[k - 1];
        auto cell = std::make_unique<ui::VerticalLayout>();
        cell->SetFixedWidth(180);
        cell->SetFixedHeight(140);
        auto button = std::make_unique<ui::Button>();
        button->SetName("ImgBtn_" + std::to_string(k));
        button->SetAttribute("pos", "15,10,0,0");
        button->SetAttribute("width", "150");
        button->SetAttribute("height", "120");
        button->SetAttribute("float", "true");
        // The path travels with the button, so OnClick opens the picture from it and does not need
        // the number in the name.
        button->SetUserData(path);
        const bool selected = path == current;
        // The marked button has a border, so its picture is fitted into a box of 148 pixels
        // instead of 150.
        const int box = selected ? 148 : 150;
        if (selected) {
            button->SetAttribute("bordersize", "2");
            button->SetAttribute("bordercolor", "0xff009dff");
        }
        const std::string file = ThumbnailCopy(path);
        const QSize size = QImageReader(QString::fromStdString(file)).size();
        // A file that cannot be read gives an invalid size. The button then stays without a
        // picture but is still added, so the entry can be clicked and the numbering has no gap.
        if (!file.empty() && size.isValid() && !size.isEmpty()) {
            const Rect r = ThumbnailRect(size.width(), size.height(), box);
            button->SetBkImage(ImageAttribute(file, size.width(), size.height(), r));
        }
        // The cell takes ownership here, so the button has to be fully set up before this line.
        cell->Add(std::move(button));
        // The divider is one pixel wide at x 179, the last column of the 180 pixel cell. The last
        // cell gets none, as nothing follows it.
        if (k < n) {
            auto line = std::make_unique<ui::Label>();
            line->SetName("ImgLab" + std::to_string(k));
            line->SetAttribute("pos", "179,20,0,0");
            line->SetAttribute("width", "1");
            line->SetAttribute("height", "100");
            line->SetAttribute("float", "true");
            line->SetAttribute("bkcolor", "#FFDCDCDC");
            cell->Add(std::move(line));
        }
        lay_->Add(std::move(cell));
    }
    return ImageListWidth(n);
}

void CImageListWnd::OnClick(ui::NotifyMsg& msg) {
    // Only the thumbnails' buttons click in the list; each keeps its picture's path.
    viewer_.Logic().OpenPicture(msg.sender->GetUserData());
    if (const win::Hwnd shadow = win::FindWindowByTitle(crest::titles::kClassShadow))
        win::PostMessage(shadow, win::kWmClose);
    if (CImageCtrlWnd* bar = viewer_.ControlBar())
        SetListButtonImages(bar->FindControl(bar_skin::ListBtn.name), false);
    Close();
}

bool CImageListWnd::OnLButtonDown(QPoint pt) {
    const Rect r = GetRect();
    if (QRect(0, 0, r.width, r.height).contains(pt)) {
        SetFocus(lay_);
        return false;
    }
    CImageCtrlWnd* bar = viewer_.ControlBar();
    if (bar != nullptr) {
        SetListButtonImages(bar->FindControl(bar_skin::ListBtn.name), false);
        if (bar->touched) {
            // A touch press outside leaves the pointer where the finger was:
            // it goes off the list so that no hover stays behind.
            bar->touched = false;
            ui::SetCursorPos(ui::CursorScreenPos() + QPoint(0, 20));
        }
    }
    Close();
    return true;
}

// ---- the viewer

const ui::BindingTable& CImageWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CImageWnd>("ImageWnd", {"ImageWnd.xml"})
            .Folder("lectern")
            .Controls([](const std::string& cls) -> std::unique_ptr<ui::Control> {
                if (QString::fromStdString(cls).compare("WndImageDorided", Qt::CaseInsensitive) ==
                    0)
                    return std::make_unique<ui::CWndUI>();
                return nullptr;
            })
            .Bind(&CImageWnd::tab_, viewer_skin::ImageTab)
            .Bind(&CImageWnd::main_layout_, viewer_skin::ImageMainLayout)
            .Bind(&CImageWnd::image_layout_, viewer_skin::ImageLayout)
            .Bind(&CImageWnd::gif_host_, viewer_skin::GifActiveXUI)
            // A control of the window's own factory: the skin's header knows
            // its name, the layer checks its class when the window is made.
            .Bind(&CImageWnd::surface_host_, std::string(viewer_skin::WndImageDorided.name));
    return table;
}
CREST_UI_REGISTER_WINDOW(CImageWnd);

CImageWnd::CImageWnd(LectureContext& lecture, std::string path)
    : lecture_(lecture), logic_(lecture, *this, std::move(path)), surface_(*this) {}

CImageWnd::~CImageWnd() = default;

bool CImageWnd::CreateIn(win::Hwnd parent) {
    ui::WindowOptions options;
    options.child = true;
    options.rect = {0, 0, g_nScreenWidth, g_nScreenHeight};
    return Create(parent, "ImageWnd", options) != 0;
}

// The popups are held as handles and turned into objects on each call, since a popup can be gone
// while the viewer still holds its handle. Callers have to test the result for null.
CImageCtrlWnd* CImageWnd::ControlBar() const { return ui::FromHandle<CImageCtrlWnd>(ctrl_); }
CImageLeftWnd* CImageWnd::PreviousWindow() const { return ui::FromHandle<CImageLeftWnd>(left_); }
CImageRightWnd* CImageWnd::NextWindow() const { return ui::FromHandle<CImageRightWnd>(right_); }

void CImageWnd::InitWindow() {
    tab_->SelectItem(0);
    const std::string theme = lecture_.Console().Console().login.m_strColourScheme;
    // Themes 2, 3 and 4 bring their own background colour; with other values the layout keeps the
    // colour from the skin.
    if (theme == "2") main_layout_->SetAttribute("bkcolor", "#FFfff6ef");
    if (theme == "3") main_layout_->SetAttribute("bkcolor", "#FFeffff7");
    if (theme == "4") main_layout_->SetAttribute("bkcolor", "#FF02746c");
    // A failure here is only logged, and the viewer goes on without the input layer.
    if (!surface_host_->Attach(surface_.Create(*this, "ImageDialog", "ImageDialog")))
        LOG(ERROR) << "ImageDialog could not be made: the picture takes no pinch or drag";

    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    // The viewer owns these popups, and Windows keeps an owned window above its owner, so they
    // stay in front of the picture.
    const auto popup = [this](const Rect& rect, bool visible) {
        ui::CreateSpec spec;
        spec.owner = GetHWND();
        spec.options.rect = rect;
        spec.options.visible = visible;
        spec.options.tool = true;
        return spec;
    };
    // On a 1920 x 1080 screen the bar stands at 800,882, and the side buttons at x 215 and x 1629,
    // both at y 502. The right one ends at 1705, which leaves the same 215 pixels as on the left.
    // The side windows start hidden and are turned on by ShowSideWindows.
    ctrl_ = ui::Open<CImageCtrlWnd>(popup({(W - 320) / 2, H - 198, 320, 48}, true), *this);
    left_ = ui::Open<CImageLeftWnd>(popup({215, (H - 76) / 2, 76, 76}, false), *this);
    right_ = ui::Open<CImageRightWnd>(popup({W - 291, (H - 76) / 2, 76, 76}, false), *this);
    // Started last, because the logic acts on the bar, the side buttons and the input layer made
    // above.
    logic_.Start();
}

void CImageWnd::OnDestroy() {
    for (win::Hwnd popup : {ctrl_, left_, right_})
        if (win::IsWindow(popup)) win::DestroyWindow(popup);
    // The title search covers the whole process, so the owner is compared to leave a list of
    // another viewer alone. This viewer's own list must go, as it calls back through viewer_.
    if (const win::Hwnd list = win::FindProcessWindowByTitle(kListWindow))
        if (win::GetOwner(list) == GetHWND()) win::DestroyWindow(list);
    ctrl_ = left_ = right_ = 0;
    if (gif_browser_) gif_browser_->Close();
}

void CImageWnd::Show(const std::string& path) {
    logic_.OpenPicture(path);
    logic_.ShowViewer();
}

void CImageWnd::Close() {
    logic_.HideViewer();
    Destroy();
}

void CImageWnd::ToggleImageList() {
    if (const win::Hwnd list = win::FindProcessWindowByTitle(kListWindow)) {
        if (CImageCtrlWnd* bar = ControlBar())
            SetListButtonImages(bar->FindControl(bar_skin::ListBtn.name), false);
        win::PostMessage(list, win::kWmClose);
        return;
    }
    auto window = std::make_unique<ui::Owned<CImageListWnd>>(*this);
    CImageListWnd* list = window.get();
    const win::Hwnd hwnd = list->Create(GetHWND(), kListWindow, {});
    if (hwnd == 0) return;
    ui::detail::Adopt(std::move(window));
    const int width = list->FillImageList();
    const QPoint at = ui::CursorScreenPos();
    win::MoveWindow(hwnd, {at.x() - width / 2, at.y() - 188, width, 158});
    list->SetTopmost(true);
    list->ShowWindow(true);
    list->SetCapture();
}

void CImageWnd::SelectTab(int tab) { tab_->SelectItem(tab); }

void CImageWnd::ShowControlBar(bool show) { win::ShowWindow(ctrl_, show); }

void CImageWnd::PlaceViewer(const Rect& rect) { win::MoveWindow(GetHWND(), rect); }

void CImageWnd::ResizeViewer(int width, int height) {
    const Rect r = GetRect();
    win::MoveWindow(GetHWND(), {r.x, r.y, width, height});
}

// The browser is made for the first GIF and then reused, so the theme's style sheet is read only
// at that time. If it cannot be made, browser creation is tried again with the next GIF.
void CImageWnd::ShowGif(const std::string& path) {
    if (!gif_browser_) {
        gif_browser_ = crest::browser::CreateBrowser(
            nullptr, GifPageOptions(lecture_.Console().Console().login.m_strColourScheme));
        if (!gif_browser_) {
            LOG(ERROR) << "No browser for the GIF " << path;
            return;
        }
        gif_host_->AttachWidget(gif_browser_->Widget());
    }
    // The former page is left for a blank one first, so that opening the same path again is still
    // a change of page.
    gif_browser_->Navigate("about:blank");
    gif_browser_->Navigate(path);
}

void CImageWnd::SetPicture(const std::string& file, int w, int h, const Rect& dest) {
    image_layout_->SetBkImage(ImageAttribute(file, w, h, dest));
}

void CImageWnd::PlaceInputLayer(const Rect& rect) {
    surface_host_->SetFloatPos(QRect(rect.x, rect.y, rect.width, rect.height));
}

void CImageWnd::SetSideButtons(const SideButtons& b) {
    if (CImageLeftWnd* left = PreviousWindow())
        if (ui::Control* button = left->FindControl(left_skin::LastBtn.name)) {
            button->SetToolTip(b.previous_tip);
            button->SetEnabled(b.previous_enabled);
        }
    if (CImageRightWnd* right = NextWindow())
        if (ui::Control* button = right->FindControl(right_skin::NextBtn.name)) {
            button->SetToolTip(b.next_tip);
            button->SetEnabled(b.next_enabled);
        }
}

void CImageWnd::ShowSideWindows(bool show) {
    win::ShowWindow(left_, show);
    win::ShowWindow(right_, show);
}

void CImageWnd::HideImageList() {
    if (const win::Hwnd list = win::FindProcessWindowByTitle(kListWindow))
        win::ShowWindow(list, false);
}

}  // namespace lectern
