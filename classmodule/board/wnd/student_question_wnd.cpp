/*
 * Lists the questions pupils send and shows their pictures in a viewer. StudentQuestionWnd puts
 * each item in a row below the last and registers its pictures in pictures_, which the arrows
 * share so they can step through the pictures of all rows. The viewer is a chain of windows: a
 * mask, PicWnd owned by the mask, and the arrows and button bar owned by PicWnd. Arrows and bar
 * post command codes to PicWnd, whose view_ works out the path and size to show. Closing the
 * viewer goes through the mask.
 */
#include "deskpanel/board/student_question_wnd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/public.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/image_left.h"
#include "skin/deskpanel/image_right.h"
#include "skin/deskpanel/imagecontrol.h"
#include "skin/deskpanel/pic.h"
#include "skin/deskpanel/singlestudentquestion.h"
#include "skin/deskpanel/studentquestion.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr const char* kRowSkin = "singlestudentquestion.xml";
namespace question = crest::skin::deskpanel::singlestudentquestion;
constexpr int kArrowSide = 76;

void Log(std::string_view text) {
    WindowLog("StudentQuestionWnd.cpp", "StudentQuestionWnd::AddStudentQuestion", text);
}

// A regular file that can be opened for reading.
bool Readable(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    // Opening is not enough, since a directory can also be opened for reading. fstat looks at the
    // descriptor, so the check applies to the very file that was opened.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

// A picture of 800 x 600 on a 1920 x 1080 screen lands at (560, 240). One larger than the screen
// gets a negative corner and overhangs equally on both sides.
win::Rect CentredOnScreen(PixelSize size, int sw, int sh) {
    return {(sw - size.width) / 2, (sh - size.height) / 2, size.width, size.height};
}

ui::CreateSpec ViewerSpec(win::Hwnd owner, const char* title, win::Rect rect) {
    ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = title;
    spec.options.rect = rect;
    spec.options.topmost = true;
    spec.options.visible = true;
    return spec;
}

}  // namespace

// --- StudentQuestionWnd ---------------------------------------------------------------

const ui::BindingTable& StudentQuestionWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<StudentQuestionWnd>(crest::titles::kStudentQuestion, {"studentquestion.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&StudentQuestionWnd::client_, skin::studentquestion::client)
            .Bind(&StudentQuestionWnd::placeholder_, skin::studentquestion::placeholder)
            .OnClick(skin::studentquestion::close, [](StudentQuestionWnd& w) { w.Close(1); })
            // The thumbnails come from the row template, two per row.
            .MadeAtRunTime(question::button_1, question::button_2)
            .OnClick(question::button_1, &StudentQuestionWnd::OnThumbnail)
            .OnClick(question::button_2, &StudentQuestionWnd::OnThumbnail)
            .OnMessage(crest::WM_TOOL_WND_MSG, &StudentQuestionWnd::OnMsgRecv);
    return table;
}
CREST_UI_REGISTER_WINDOW(StudentQuestionWnd);

void StudentQuestionWnd::InitWindow() {
    // Must come before the rows: AddRow places each one at nextTop_ and then moves it on.
    nextTop_ = kFirstQuestionTop;
    if (items_.empty()) {
        placeholder_->SetVisible(true);
        return;
    }
    for (const crest::StudentQuestionItem& item : items_) AddRow(item);
}

// Hides the placeholder that InitWindow shows when the window starts without questions. A message
// without an item changes nothing.
void StudentQuestionWnd::OnMsgRecv(win::Message& m) {
    const auto* item = m.Data<crest::StudentQuestionItem>();
    if (item == nullptr) return;
    placeholder_->SetVisible(false);
    last_ = *item;
    AddRow(*item);
}

void StudentQuestionWnd::AddRow(const crest::StudentQuestionItem& item) {
    Log("sStudentIP:" + item.sStudentIP);
    Log("sStudentName:" + item.sStudentName);
    Log("sStudentID:" + item.sStudentID);
    Log("sStudentPhoto:" + item.sStudentPhoto);
    Log("sQuestion:" + item.sQuestion);
    Log("sImage1:" + item.sImage1);
    Log("sImage2:" + item.sImage2);
    Log("sTime:" + item.sTime);

    ui::SkinBuilder builder(Resources());
    std::string error;
    std::unique_ptr<ui::Control> built = builder.BuildFile(kRowSkin, nullptr, &error);
    ui::Control* text = built ? Part(*built, question::text_1) : nullptr;
    ui::Control* content = built ? Part(*built, question::content) : nullptr;
    ui::Control* pic = built ? Part(*built, question::pic) : nullptr;
    // Checked before anything is added, so a bad template leaves the list and nextTop_ as they
    // were, with no gap for the lost row.
    if (text == nullptr || content == nullptr || pic == nullptr) {
        Log("提问模板无法读取：" + error);
        return;
    }
    // Add takes ownership and leaves built null, so the plain pointer is kept for the rest of the
    // method.
    ui::Control* row = built.get();
    client_->Add(std::move(built));

    // The round copy is set only if the photo is readable and the conversion returns 1; otherwise
    // the template's own picture stays.
    if (ui::Control* photo = Part(*row, question::label_1); photo && Readable(item.sStudentPhoto)) {
        const std::string round = RoundPhotoPath(item.sStudentPhoto);
        if (Public::GetCircleImage(item.sStudentPhoto, round) == 1)
            photo->SetBkImage(PictureImage(round));
    }
    if (ui::Control* name = Part(*row, question::label_2)) name->SetText(item.sStudentName);
    if (ui::Control* time = Part(*row, question::label_3)) time->SetText(item.sTime);
    text->SetText(item.sQuestion);

    // The line count depends on the widths measured by the text control itself. It sets the height
    // of the text and its container, and below that the place of the whole row.
    const int lines = QuestionLineCount(item.sQuestion, [text](std::string_view piece) {
        return text->MeasureText(std::string(piece));
    });
    const int height = QuestionTextHeight(lines);
    text->SetFixedHeight(height + 1);
    content->SetFixedHeight(height + 1);

    const bool withPictures = !item.sImage1.empty() || !item.sImage2.empty();
    if (withPictures) {
        pic->SetVisible(true);
        for (const auto& [image, button] : {std::pair{&item.sImage1, question::button_1},
                                            std::pair{&item.sImage2, question::button_2}}) {
            ui::Control* thumb = Part(*row, button);
            if (image->empty() || thumb == nullptr) continue;
            std::string small;
            Public::CreateSmallPic(*image, small);
            // The full picture is registered while the button shows the small one. The text
            // returned by Add is what OpenViewer later receives to find the path and the picture's
            // number.
            thumb->SetUserData(pictures_->Add(*image));
            thumb->SetBkImage(PictureImage(small));
            thumb->SetVisible(true);
        }
    }
    const QuestionRowPlace place = PlaceQuestionRow(nextTop_, height, withPictures);
    row->SetFloatPos(ToQRect(place.rect));
    // The next row starts here, and the same value serves as the list's minimum height, so the
    // newest row always fits.
    nextTop_ = place.nextTop;
    client_->SetMinHeight(nextTop_);
}

void StudentQuestionWnd::OnThumbnail(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr) return;
    OpenViewer(msg.sender->GetUserData());
}

// Opens the windows from the bottom up, since each needs its owner's handle. If the picture window
// fails, the mask is destroyed so that it does not stay behind alone.
void StudentQuestionWnd::OpenViewer(const std::string& pictureText) {
    const int sw = module_.ScreenWidth;
    const int sh = module_.ScreenHeight;
    viewerMask_ = OpenMask(module_, GetHWND(), kMaskDimming);
    if (viewerMask_ == 0) return;
    const std::string path = PicturePathOf(pictureText);
    const PixelSize fitted = FitToScreen(PictureFileSize(path), sw, sh);
    const win::Hwnd picture = ui::Open<PicWnd>(
        ViewerSpec(viewerMask_, "PicWnd", CentredOnScreen(fitted, sw, sh)), module_, path, fitted);
    if (picture == 0) {
        win::DestroyWindow(viewerMask_);
        return;
    }
    // A single picture needs no arrows. Both arrows stand 215 from their screen edge: on a 1920 x
    // 1080 screen the right one covers x 1629 to 1705, and both have their top at 502.
    if (pictures_->Count() >= 2) {
        const int number = pictures_->NumberOf(pictureText).value_or(0);
        const int top = (sh - kArrowSide) / 2;
        const win::Hwnd left = ui::Open<ImageLeftWnd>(
            ViewerSpec(picture, "ImageLeftWnd", {215, top, 76, 76}), number, pictures_, picture);
        const win::Hwnd right =
            ui::Open<ImageRightWnd>(ViewerSpec(picture, "ImageRightWnd", {sw - 291, top, 76, 76}),
                                    number, pictures_, picture);
        // Partners are set once both arrows are open, because neither handle is known earlier. If
        // one failed to open, the other gets 0 and OnStep skips the message.
        if (auto* w = ui::FromHandle<PictureArrowWnd>(left)) w->SetPartner(right);
        if (auto* w = ui::FromHandle<PictureArrowWnd>(right)) w->SetPartner(left);
    }
    // On a 1920 x 1080 screen the bar sits at (800, 882) and ends 150 above the lower edge.
    ui::Open<ImageControlWnd>(
        ViewerSpec(picture, "ImageControlWnd", {(sw - 320) / 2, sh - 198, 320, 48}), picture,
        viewerMask_);
}

// The window lives inside this call: ShowModal runs it until it closes, and window is destroyed on
// return.
void RunStudentQuestions(const StudentQuestionRequest& request, LecternInterface& module) {
    ui::Owned<StudentQuestionWnd> window(module, request.items);
    if (window.Create(request.place.owner, crest::titles::kStudentQuestion) == 0) return;
    window.CenterWindow();
    window.ShowModal();
}

// --- PicWnd -----------------------------------------------------------------------------

const ui::BindingTable& PicWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<PicWnd>("PicWnd", {"pic.xml"})
                                              .Folder(kSkinSubfolder)
                                              .Bind(&PicWnd::main_, skin::pic::main)
                                              .OnMessage(UM_WND_COMMAND, &PicWnd::OnCommand);
    return table;
}
CREST_UI_REGISTER_WINDOW(PicWnd);

PicWnd::PicWnd(const LecternInterface& module, std::string path, PixelSize fitted)
    : module_(module),
      view_(std::move(path), fitted, module.ScreenWidth, module.ScreenHeight, PictureFiles()) {}

void PicWnd::InitWindow() { main_->SetBkImage(PictureImage(view_.path())); }

// Lets the picture be dragged from any point that receives the click. The next command that yields
// a size centres it again, as OnCommand computes the place afresh.
bool PicWnd::OnLButtonDown(QPoint pt) {
    BeginDrag(pt);
    return false;
}

// The two show codes need a path in the message and are dropped without one; for other codes path
// stays empty. An empty result from view_ leaves the window unchanged.
void PicWnd::OnCommand(win::Message& m) {
    const int code = static_cast<int>(m.lparam);
    std::string path;
    if (code == kShowPictureBack || code == kShowPictureForward) {
        const auto* posted = m.Data<std::string>();
        if (posted == nullptr) return;
        path = *posted;
    }
    const std::optional<PixelSize> size = view_.OnCommand(code, path);
    if (!size) return;
    // Depends on the numeric order of the codes: those from kShowPictureBack to kTurnRight load
    // the picture again, and others just resize the window. The path is read after
    // view_.OnCommand, so a path changed by the command is the one shown.
    if (code >= kShowPictureBack && code <= kTurnRight)
        main_->SetBkImage(PictureImage(view_.path()));
    win::MoveWindow(GetHWND(), CentredOnScreen(*size, module_.ScreenWidth, module_.ScreenHeight));
    SetTopmost(true);
    ShowWindow(true);
}

// --- the arrows ---------------------------------------------------------------------------

const ui::BindingTable& ImageLeftWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ImageLeftWnd>("ImageLeftWnd", {"image_left.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&ImageLeftWnd::button_, skin::image_left::prev)
            .OnClick(skin::image_left::prev, &ImageLeftWnd::OnStep)
            .OnMessage(UM_WND_COMMAND, &ImageLeftWnd::OnOtherStepped);
    return table;
}
CREST_UI_REGISTER_WINDOW(ImageLeftWnd);

const ui::BindingTable& ImageRightWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ImageRightWnd>("ImageRightWnd", {"image_right.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&ImageRightWnd::button_, skin::image_right::next)
            .OnClick(skin::image_right::next, &ImageRightWnd::OnStep)
            .OnMessage(UM_WND_COMMAND, &ImageRightWnd::OnOtherStepped);
    return table;
}
CREST_UI_REGISTER_WINDOW(ImageRightWnd);

void PictureArrowWnd::Show(const ArrowLook& look) {
    button_->SetEnabled(look.enabled);
    button_->SetToolTip(look.tooltip);
}

// An empty path means there is no picture to show, so PicWnd hears nothing. The partner is told
// either way, so that it can follow the step.
void PictureArrowWnd::OnStep() {
    const PictureArrow::Step step = arrow_.OnClick();
    Show(step.look);
    const bool back = arrow_.direction() == PictureArrow::Direction::kBack;
    if (!step.path.empty())
        win::PostMessage(picture_, UM_WND_COMMAND, 0, back ? kShowPictureBack : kShowPictureForward,
                         win::MakePayload<std::string>(step.path));
    if (partner_ != 0) win::PostMessage(partner_, UM_WND_COMMAND, 0, 0);
}

// --- ImageControlWnd ------------------------------------------------------------------------

const ui::BindingTable& ImageControlWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ImageControlWnd>("ImageControlWnd", {"imagecontrol.xml"})
            .Folder(kSkinSubfolder)
            .OnClick(skin::imagecontrol::turnleft, [](ImageControlWnd& w) { w.Command(kTurnLeft); })
            .OnClick(skin::imagecontrol::turnright,
                     [](ImageControlWnd& w) { w.Command(kTurnRight); })
            .OnClick(skin::imagecontrol::enlarge, [](ImageControlWnd& w) { w.Command(kEnlarge); })
            .OnClick(skin::imagecontrol::reduce, [](ImageControlWnd& w) { w.Command(kReduce); })
            .OnClick(skin::imagecontrol::close, &ImageControlWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(ImageControlWnd);

// The code travels in lparam, the same way the arrows send theirs, so PicWnd::OnCommand handles
// both. No path is attached, because these codes act on the picture already shown.
void ImageControlWnd::Command(int code) { win::PostMessage(picture_, UM_WND_COMMAND, 0, code); }

void ImageControlWnd::OnClose() { win::PostMessage(mask_, win::kWmClose); }

}  // namespace deskpanel
