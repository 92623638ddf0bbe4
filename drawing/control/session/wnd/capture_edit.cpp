/*
 * Exposes the drawing session to a host as numbered methods and places the control's own window at
 * the host's site. The constructor binds the entries by id; an entry unpacks its arguments, calls
 * the session and packs what comes back as text, a number or a result code. Where a session method
 * answers in text, a refusal travels as that text while the call itself still gives kOk. SetSite
 * swaps the site and the window together, and that window then owns the region capture's dialog.
 * The entries refer to session_ and to the control, so they must not outlive it.
 */
#include "drawing/control/session/capture_edit.h"

#include <spdlog/spdlog.h>
#include <strings.h>
#include <unistd.h>

#include "drawing/control/capture_identity.h"
#include "drawing/control/capture_interface.h"
#include "drawing/control/session/capture_edit_wnd.h"
#include "drawing/control/timu_records.h"
#include "drawing/control/tools/screen_spy_dlg.h"
#include "platform/ui/window_stack.h"
#include "platform/win/window.h"

namespace crest::ink {

using com::Args;
using com::HResult;
using com::Variant;

namespace {

// Takes the first four arguments in the host's order. Nothing is checked here; the session methods
// that receive the rectangle validate it and answer with a text if it is no good.
SessionRect RectOf(const Args& a) {
    return {a[0].ToInt(), a[1].ToInt(), a[2].ToInt(), a[3].ToInt()};
}

// A null reference gives nullopt, which differs from a handle of 0: SetParentWnd keeps the parent
// it has for nullopt but takes 0 as the new parent.
std::optional<win::Hwnd> HandleAt(const Variant& ref) {
    if (ref.is_null_ref()) return std::nullopt;
    return static_cast<win::Hwnd>(ref.ToInt64());
}

}  // namespace

// Keeps overwriting the result while walking the list, so the last match wins. With this process's
// windows listed newest first as 9, 5, 2 the answer is 2; with none it is 0.
win::Hwnd OldestTopLevelWindow() {
    // Newest first within this process.
    win::Hwnd oldest = 0;
    for (const win::WindowInfo& w : win::EnumWindows())
        if (w.pid == static_cast<int>(getpid())) oldest = w.hwnd;
    return oldest;
}

// session_ is built in the initializer list, so it exists by the time BindAll makes entries that
// refer to it.
CCaptureEdit::CCaptureEdit(SessionEnvironment environment) : session_(std::move(environment)) {
    SetIdentity({"CaptureEdit", kCaptureEditClsid, kCaptureEditIid, ""});
    SetApartmentThreaded(true);
    BindAll();
}

CCaptureEdit::~CCaptureEdit() = default;

// Looks the method up by id and registers its description together with the entry. An id that the
// lookup does not know is logged and left unbound, and the remaining bindings go on.
void CCaptureEdit::Bind(com::DispId id, Entry entry) {
    const CaptureMethod* method = FindCaptureMethod(id);
    if (method == nullptr) {
        spdlog::error("drawing control: no method {} to bind", id);
        return;
    }
    AddMethod(method->info, std::move(entry));
}

// Wraps an entry that answers in text: the text becomes the call's result and the code is kOk in
// each case, so a host has to read the text to learn of a refusal.
void CCaptureEdit::BindText(com::DispId id, std::function<std::string(Args& a)> entry) {
    Bind(id, [entry = std::move(entry)](Args& a, Variant* r) {
        *r = Variant::String(entry(a));
        return HResult::kOk;
    });
}

// Does nothing while the control has no site, which is the state before SetSite and after SetSite
// with an empty one.
void CCaptureEdit::AskFocus() {
    if (site_) site_->RequestFocus();
}

void CCaptureEdit::BindAll() {
    // The lambdas capture s by reference, which binds them to the member session_ and not to this
    // local name, so they stay valid after BindAll returns.
    CCaptureSession& s = session_;
    // Adapts an entry without a result: the result variant is left as it came and the code is kOk,
    // even when the session had no board to act on.
    auto none = [](std::function<void(Args&)> f) {
        return [f = std::move(f)](Args& a, Variant*) {
            f(a);
            return HResult::kOk;
        };
    };

    // Tools.
    BindText(1, [this, &s](Args& a) {
        // Focus is requested before the tool is chosen, so it is requested even if the session
        // then refuses because no board is open.
        AskFocus();
        return s.DrawPen(a[0].ToInt());
    });
    // The number given to SelectTool is the board's tool code, not the method id: method 3, for
    // instance, selects tool 10.
    BindText(2, [&s](Args&) { return s.SelectTool(1); });
    BindText(3, [&s](Args&) { return s.SelectTool(10); });
    BindText(9, [&s](Args&) { return s.SelectTool(12); });
    BindText(10, [&s](Args&) { return s.SelectTool(7); });
    BindText(11, [&s](Args&) { return s.SelectTool(8); });
    BindText(12, [&s](Args&) { return s.DrawMyText(); });
    BindText(13, [&s](Args&) { return s.SelectTool(15); });
    BindText(14, [&s](Args&) { return s.SelectTool(3); });
    BindText(38, [this, &s](Args&) {
        AskFocus();
        return s.SolidDrawPen();
    });
    BindText(58, [&s](Args& a) { return s.DrawCube(a[0].ToInt()); });
    BindText(68, [&s](Args&) { return s.DrawZNB(); });
    BindText(75, [&s](Args&) { return s.SelectTool(11); });
    BindText(76, [&s](Args& a) { return s.DrawPolyGons(a[0].ToInt()); });
    BindText(6, [&s](Args& a) { return s.SetColor(a[0].ToInt(), a[1].ToInt(), a[2].ToInt()); });
    BindText(7, [&s](Args& a) { return s.SetLineSize(a[0].ToInt()); });
    BindText(8, [&s](Args& a) { return s.SetFontSize(a[0].ToInt()); });
    // Flags arrive as integers, and any value other than 0 counts as on, here and in the other
    // entries that compare with 0.
    BindText(22, [&s](Args& a) { return s.SetColorAlpha(a[0].ToInt() != 0); });
    BindText(35, [&s](Args& a) { return s.SetTail(a[0].ToInt() != 0); });
    BindText(36, [&s](Args& a) { return s.SetTimeSpan(a[0].ToInt()); });
    BindText(37, [&s](Args& a) { return s.SetTailLength(a[0].ToInt()); });

    // Capture and placement.
    BindText(4, [&s](Args& a) { return s.CaptureImageFromPoint(RectOf(a)); });
    BindText(5, [&s](Args& a) { return s.MoveImage(RectOf(a)); });
    BindText(39, [&s](Args& a) {
        return s.CaptureImageFromHandle(static_cast<win::Hwnd>(a[0].ToInt64()));
    });
    Bind(40, [](Args&, Variant* r) {
        *r = Variant::I8(static_cast<std::int64_t>(OldestTopLevelWindow()));
        return HResult::kOk;
    });
    Bind(42, [&s](Args&, Variant* r) {
        *r = Variant::I8(static_cast<std::int64_t>(s.BoardWindow()));
        return HResult::kOk;
    });
    Bind(21, [&s](Args&, Variant* r) {
        *r = Variant::UI1(s.GetState());
        return HResult::kOk;
    });

    // Drawing.
    BindText(15, [&s](Args&) { return s.Clear(); });
    BindText(16, [&s](Args&) { return s.Undo(); });
    BindText(17, [&s](Args&) { return s.Redo(); });
    BindText(20, [&s](Args&) { return s.Close(); });
    BindText(43, [&s](Args&) { return s.StepSave(); });
    BindText(51, [&s](Args&) { return s.IsDrawing(); });
    Bind(79, [&s](Args&, Variant* r) {
        *r = Variant::I4(s.HandWritingIsExist() ? 1 : 0);
        return HResult::kOk;
    });

    // Files.
    BindText(18, [&s](Args&) { return s.SaveToImage(); });
    Bind(19, [&s](Args& a, Variant* r) {
        // Starts as true and turns false only when the board tried to write the picture and
        // failed. A refusal, such as no open board or an empty path, therefore gives kOk with its
        // text, and a failed write gives kFalse with an empty text.
        bool written = true;
        *r = Variant::String(s.SaveToImageWithPath(a[0].ToString(), &written));
        return written ? HResult::kOk : HResult::kFalse;
    });
    BindText(23, [&s](Args&) { return s.Save(); });
    BindText(24, [&s](Args& a) { return s.SaveWithPath(a[0].ToString()); });
    BindText(25, [&s](Args&) { return s.Open(); });
    BindText(26, [&s](Args& a) { return s.OpenWithPath(a[0].ToString()); });
    BindText(27, [&s](Args& a) { return s.SaveToImageWithWeb(a[0].ToString()); });
    BindText(28, [&s](Args& a) { return s.SaveWithWeb(a[0].ToString()); });
    BindText(29, [&s](Args& a) { return s.OpenImageWithWeb(a[0].ToString()); });
    BindText(30, [&s](Args&) { return s.OpenImage(); });
    BindText(31, [&s](Args& a) { return s.OpenImageWithPath(a[0].ToString()); });
    BindText(32, [&s](Args& a) { return s.OpenWithWeb(a[0].ToString()); });
    // kFalse means that the document could not be written. Having no board, or a save dialog that
    // was cancelled, counts as success.
    Bind(60, [&s](Args& a, Variant*) {
        return s.SaveHandwriting(a[0].ToString()) ? HResult::kOk : HResult::kFalse;
    });
    Bind(61, none([&s](Args& a) { s.OpenHandwriting(a[0].ToString()); }));
    Bind(72, none([&s](Args& a) { s.OpenWidthChinesePY(a[0].ToInt()); }));

    // The region capture: a region chosen on the screen is pasted at (0, 0).
    BindText(33, [this, &s](Args&) {
        // Without a window of its own the control passes 0, so the dialog has no owner.
        const win::Hwnd owner = window_ ? window_->GetHWND() : 0;
        // The chosen region reaches the board through the clipboard, so the paste runs only after
        // the dialog ended with kSpyOk; otherwise an older clipboard picture would be pasted. The
        // host gets an empty text either way.
        if (CScreenSpyDlg::Run(owner) == CScreenSpyDlg::kSpyOk) s.CopyFromClipBoard(0, 0);
        return std::string();
    });
    BindText(34, [](Args&) { return std::string(); });
    Bind(44, none([](Args&) {}));
    Bind(47, none([](Args&) {}));

    // Parents and page modes.
    BindText(41, [&s](Args& a) { return s.SetParentWnd(HandleAt(a[0])); });
    // Has the same effect as method 41, since SetParentHwnd forwards to SetParentWnd.
    BindText(66, [&s](Args& a) { return s.SetParentHwnd(HandleAt(a[0])); });
    BindText(55, [&s](Args& a) { return s.OpenWidthUrl(a[0].ToString()); });
    BindText(56, [&s](Args& a) { return s.OpenWidthPictures(a[0].ToString(), a[1].ToInt()); });
    Bind(59, none([&s](Args& a) {
             // Collects the positions of records that do not convert. They are logged and dropped
             // one by one, so a bad record does not stop the good ones from being laid out.
             std::vector<std::size_t> skipped;
             const std::vector<TIMU> questions = TimusFromRecords(a[1], &skipped);
             for (std::size_t i : skipped)
                 spdlog::warn(
                     "drawing control: question record {} is not a question and is left out", i);
             QuestionFlags flags;
             // The six flags sit in arguments 2 to 7, after the mode in 0 and the records in 1.
             flags.bDo = a[2].ToInt() != 0;
             flags.bShowRightAnser = a[3].ToInt() != 0;
             flags.bShowSolve = a[4].ToInt() != 0;
             flags.bShowExplain = a[5].ToInt() != 0;
             flags.bShowAnalyInfo = a[6].ToInt() != 0;
             flags.bShowRightWrong = a[7].ToInt() != 0;
             s.SetTiMus(a[0].ToInt(), questions, flags);
         }));

    // The board's window and view.
    Bind(45, none([&s](Args& a) {
             s.SetScale(static_cast<float>(a[0].ToDouble()), static_cast<float>(a[1].ToDouble()));
         }));
    Bind(48, none([&s](Args& a) {
             s.SetEditingLarge(static_cast<float>(a[0].ToDouble()),
                               static_cast<float>(a[1].ToDouble()));
         }));
    Bind(49, none([&s](Args& a) { s.SetEditing(a[0].ToInt() != 0); }));
    Bind(52, none([&s](Args& a) { s.SetEnable(a[0].ToInt() != 0); }));
    Bind(53, none([&s](Args& a) { s.SetHide(a[0].ToInt() != 0); }));
    Bind(54, none([&s](Args& a) { s.SetTopMost(a[0].ToInt() != 0); }));

    // What the board does.
    Bind(46,
         none([&s](Args& a) { s.SavePortionBmp(a[0].ToString(), a[1].ToInt(), a[2].ToInt()); }));
    Bind(57, none([&s](Args& a) { s.CopyFromClipBoard(a[0].ToInt(), a[1].ToInt()); }));
    Bind(62, none([&s](Args& a) {
             s.InsertImgToScene(a[0].ToString(), a[1].ToInt(), a[2].ToInt(), a[3].ToInt(),
                                a[4].ToInt());
         }));
    Bind(65, none([&s](Args& a) { s.ClearImage(a[0].ToInt() != 0); }));
    Bind(67, none([&s](Args& a) { s.EraseSelect(a[0].ToInt()); }));
    Bind(69, none([&s](Args&) { s.DoBlankShiTiOver(); }));
    Bind(70, none([&s](Args&) { s.ScrollToShiTi(); }));
    Bind(71, none([&s](Args& a) {
             const auto rect = a[1].RefInts();
             // The four numbers are read by index below, so a shorter array is logged and the call
             // dropped. Further numbers are ignored.
             if (rect.size() < 4) {
                 spdlog::warn("drawing control: the text's rectangle needs four numbers, {} given",
                              rect.size());
                 return;
             }
             s.GetDrawText(a[0].ToString(), Rect{rect[0], rect[1], rect[2], rect[3]});
         }));
    Bind(73, none([&s](Args& a) { s.SelectPyMode(a[0].ToInt()); }));
    Bind(74,
         none([&s](Args& a) { s.SetWisdomPenPoint(a[0].ToInt(), a[1].ToInt(), a[2].ToInt()); }));
    Bind(77, none([&s](Args& a) { s.GetPickedGraphic(a[0].ToInt()); }));
    Bind(78, none([&s](Args& a) { s.GetSavePicPath(a[0].ToString()); }));
    Bind(63, none([&s](Args& a) {
             // -1 marks "not set": SavePoint leaves the count alone when there is no board or
             // nothing is recorded, and then the host's second argument keeps its value.
             std::int32_t count = -1;
             s.SavePoint(a[0].RefInts(), &count);
             if (count >= 0) a[1].SetRefInt(count);
         }));
    Bind(64, none([&s](Args& a) { s.GetPoint(a[0].RefInts(), a[1].ToInt()); }));
}

const std::vector<com::InterfaceName>& CCaptureEdit::AnsweredInterfaces() const {
    return CaptureEditInterfaces();
}

// Compared without regard to case, because the hexadecimal digits of an interface id may be
// written in either case.
HResult CCaptureEdit::InterfaceSupportsErrorInfo(const std::string& iid) const {
    return strcasecmp(iid.c_str(), kCaptureEditIid) == 0 ? HResult::kOk : HResult::kFalse;
}

HResult CCaptureEdit::GetInterfaceSafetyOptions(const std::string& iid, std::uint32_t* supported,
                                                std::uint32_t* enabled) {
    return safety_.Get(iid, supported, enabled);
}

HResult CCaptureEdit::SetInterfaceSafetyOptions(const std::string& iid, std::uint32_t mask,
                                                std::uint32_t enabled) {
    return safety_.Set(iid, mask, enabled);
}

com::Expected<std::uintptr_t> CCaptureEdit::SetSite(std::shared_ptr<com::ControlSite> site,
                                                    const com::SiteRect& rect) {
    // The old window goes before the old site is let go and before the checks below, so a call
    // that fails or passes an empty site leaves the control without a window. A site whose
    // container is no window is still kept in site_.
    window_.reset();
    site_ = std::move(site);
    // An empty site is how the control is detached: it is a success with window 0, not an error.
    if (!site_) return std::uintptr_t{0};
    const win::Hwnd container = site_->ContainerWindow();
    if (!win::IsWindow(container))
        return com::Error{com::HResult::kInvalidArg, "the site's window is no window"};
    // Held locally until creation has succeeded. On the failure return it is destroyed here and
    // window_ stays empty, so ControlWindow() answers 0.
    auto window = std::make_unique<ui::Owned<CaptureEditWnd>>();
    ui::WindowOptions options;
    options.child = true;
    // Inside a container of this program's windows, the control's window
    // shows only where the container shows it, at the site's place (none for
    // an empty site), not as a window of its own over the screen.
    options.embedded = ui::WindowFromHandle(container) != nullptr;
    options.visible = true;
    options.rect = rect;
    const win::Hwnd made = window->Create(container, kCaptureEditWindowClass, options);
    if (made == 0) return com::Error{com::HResult::kFail, "the control's window could not be made"};
    // The site's rectangle as given, also an empty one.
    win::MoveWindow(made, options.rect);
    window_ = std::move(window);
    return static_cast<std::uintptr_t>(window_->GetHWND());
}

std::uintptr_t CCaptureEdit::ControlWindow() const { return window_ ? window_->GetHWND() : 0; }

}  // namespace crest::ink
