// libinkboard.so as its hosts use it: registration by its two scripts with
// their removal rules, per user and per machine, exports by name and by
// ordinal, and the client road through the component runtime (parent,
// capture, board, pen, operation record replayed on a second control,
// close) with the board seen only through its window.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <map>
#include <memory>

#include "drawing/control/capture_identity.h"
#include "harness/run_command.h"
#include "harness/ui_test.h"
#include "platform/com/runtime.h"
#include "platform/dl/library.h"
#include "platform/gfx/screen_source.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "program_folder.h"

namespace crest::ink {
namespace {

using com::Args;
using com::HResult;
using com::Variant;
using registry::Access;
using registry::Key;
using registry::Ok;
using registry::Root;
namespace drive = harness::drive;

const std::string kClsidKey = std::string("CLSID\\") + kCaptureEditClsid;

// INKBOARD_LIB must be set before the tests run, since the result goes straight into std::string
// and RegisterServer, and getenv gives null for an unset variable.
const char* Lib() { return std::getenv("INKBOARD_LIB"); }

// Tells two failures apart: nullopt when the key cannot be opened, "(no value)" when the key is
// there but the named value cannot be read. An empty name asks for the key's default value.
std::optional<std::string> Value(Root root, const std::string& path, const std::string& name = "") {
    Key key;
    if (!Ok(registry::OpenKey(root, path, Access::kRead, &key))) return std::nullopt;
    std::string text;
    if (!Ok(key.GetString(name, &text))) return std::string("(no value)");
    return text;
}

bool Exists(Root root, const std::string& path) {
    Key key;
    return Ok(registry::OpenKey(root, path, Access::kRead, &key));
}

// The screen the capture sees: every pixel tells where it is.
QImage PatternScreen() {
    // The red and green parts wrap at 256, so a pixel tells its place only within a 256 by 256
    // tile: (300, 10) and (44, 10) have the same colour.
    QImage screen(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, qRgb(x % 256, y % 256, 200));
    return screen;
}

// The page window a host gives the control: it records what it gets.
class PageWindow {
  public:
    PageWindow()
        : window_(win::WindowSpec::Of("PageWnd", "PageWnd"), [this](win::Message& m) {
              ids.push_back(m.id);
              return win::DefWindowProc(m);
          }) {}
    win::Hwnd hwnd() const { return window_.hwnd(); }
    // Declared before window_, so it is built first and destroyed last; the window's handler
    // pushes into it and may run while window_ is being made or torn down.
    std::vector<win::MessageId> ids;

  private:
    win::MessageWindow window_;
};

class InkboardModule : public harness::UiTest {
  protected:
    // Registration is made once for the whole suite, so a test that unregisters the library must
    // leave it registered again. The program folder is switched first, so the library is already
    // working with the test's own folder when it registers.
    static void SetUpTestSuite() {
        testing::UseOwnProgramFolder();
        ASSERT_EQ(com::RegisterServer(Lib()), HResult::kOk);
    }
    void SetUp() override {
        harness::UiTest::SetUp();
        gfx::SetScreenSource([] {
            // Built on the first request and kept for the process; later requests share the same
            // pixels instead of filling two million of them again.
            static const QImage screen = PatternScreen();
            return screen;
        });
    }
    void TearDown() override {
        gfx::SetScreenSource({});
        harness::UiTest::TearDown();
    }

    std::shared_ptr<com::DispatchObject> Create() {
        // A failure is recorded here with the runtime's error text and null is returned, so
        // callers assert on the pointer before they use it.
        auto made = com::CreateObject(kCaptureEditClsid);
        EXPECT_TRUE(made) << made.error().text;
        return made ? made.value() : nullptr;
    }
    // Calls by dispatch identifier, as the class module does.
    static Variant Invoke(com::DispatchObject& o, com::DispId id, Args args = {},
                          HResult* hr = nullptr) {
        // A failed call is reported here even when the caller asks for the result code through hr;
        // a refusal that comes back as text counts as a success.
        Variant result;
        com::Error error;
        const HResult got = o.Invoke(id, com::InvokeKind::kMethod, args, &result, &error);
        if (hr != nullptr) *hr = got;
        EXPECT_TRUE(com::Succeeded(got)) << id << ": " << error.text;
        return result;
    }
    static std::string Text(com::DispatchObject& o, com::DispId id, Args args = {}) {
        return Invoke(o, id, std::move(args)).ToString();
    }
    // Parent, capture of the page's rectangle and the board over it.
    static win::Hwnd OpenOver(com::DispatchObject& o, win::Hwnd page) {
        // The parent's handle travels by reference, so this local has to live until the call is
        // over. Dispatch 66 takes the parent, 4 captures and 5 opens the board; an empty text
        // means accepted. Dispatch 42 then gives the board's window as a 64-bit number, the one
        // way these tests reach the board.
        std::int64_t handle = static_cast<std::int64_t>(page);
        EXPECT_EQ(Text(o, 66, {Variant::RefI8(&handle)}), "");
        // These are edges, not sizes: left 100, top 60, right 1840, bottom 1020 give a board 1740
        // wide and 960 high.
        const Args rect = {Variant::I4(100), Variant::I4(60), Variant::I4(1840), Variant::I4(1020)};
        EXPECT_EQ(Text(o, 4, rect), "");
        EXPECT_EQ(Text(o, 5, rect), "");
        return static_cast<win::Hwnd>(Invoke(o, 42).ToInt64());
    }
};

TEST_F(InkboardModule, RegistrationWritesBothScriptsAndUnregistrationKeepsOnlyWhatIsNeverRemoved) {
    const std::string module = Lib();
    const std::string progid = kCaptureEditProgId;
    const std::string independent = kCaptureEditVersionIndependentProgId;
    // One expected registry value: an empty name stands for the key's default value, and the data
    // must match to the letter, the library's path included.
    struct Row {
        std::string key, name, data;
    } rows[] = {
        {progid, "", "VurevurivoPen Class"},
        {progid + "\\CLSID", "", kCaptureEditClsid},
        {independent, "", "VurevurivoPen Class"},
        {independent + "\\CLSID", "", kCaptureEditClsid},
        {independent + "\\CurVer", "", progid},
        {kClsidKey, "", "VurevurivoPen Class"},
        {kClsidKey, "AppID", kInkboardAppId},
        {kClsidKey + "\\ProgID", "", progid},
        {kClsidKey + "\\VersionIndependentProgID", "", independent},
        {kClsidKey + "\\InprocServer32", "", module},
        {kClsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kClsidKey + "\\ToolboxBitmap32", "", module + ", 116"},
        {kClsidKey + "\\MiscStatus", "", "0"},
        {kClsidKey + "\\MiscStatus\\1", "", "131473"},
        {kClsidKey + "\\TypeLib", "", kInkboardLibId},
        {kClsidKey + "\\Version", "", "1.0"},
        {std::string("AppID\\") + kInkboardAppId, "", "Inkboard"},
        {"AppID\\Inkboard.DLL", "AppID", kInkboardAppId},
        {std::string("TypeLib\\") + kInkboardLibId + "\\1.0", "", "CR_Vurevurivo_Pen 1.0 类型库"},
        {std::string("TypeLib\\") + kInkboardLibId + "\\1.0\\0\\linux", "", module},
        {std::string("Interface\\") + kCaptureEditIid, "", "ICaptureEdit"},
    };
    // A missing key yields nullopt, which equals no string, so this comparison checks that the key
    // exists as well as what it holds.
    for (const Row& r : rows) EXPECT_EQ(Value(Root::kClassesRoot, r.key, r.name), r.data) << r.key;
    for (const char* empty : {"\\Programmable", "\\Control"})
        EXPECT_TRUE(Exists(Root::kClassesRoot, kClsidKey + empty)) << empty;

    // A key the control replaces whole loses what others put in it.
    Key stray;
    // The stray key sits inside the class key, and registering a second time without unregistering
    // must clear it.
    ASSERT_TRUE(
        Ok(registry::CreateKey(Root::kClassesRoot, kClsidKey + "\\Stray", Access::kAll, &stray)));
    ASSERT_EQ(com::RegisterServer(Lib()), HResult::kOk);
    EXPECT_FALSE(Exists(Root::kClassesRoot, kClsidKey + "\\Stray"));

    ASSERT_EQ(com::UnregisterServer(Lib()), HResult::kOk);
    // CLSID and AppID are shared by other classes, so unregistration must take out the control's
    // own entries below them and leave the two parents standing.
    EXPECT_TRUE(Exists(Root::kClassesRoot, "CLSID"));
    EXPECT_TRUE(Exists(Root::kClassesRoot, "AppID"));
    for (const std::string& gone :
         {kClsidKey, progid, independent, std::string("AppID\\") + kInkboardAppId,
          std::string("AppID\\Inkboard.DLL"), std::string("TypeLib\\") + kInkboardLibId,
          std::string("Interface\\") + kCaptureEditIid})
        EXPECT_FALSE(Exists(Root::kClassesRoot, gone)) << gone;
    // Puts back the suite's registration, which the other tests count on.
    ASSERT_EQ(com::RegisterServer(Lib()), HResult::kOk);
}

TEST_F(InkboardModule, InstallGoesPerUserOnlyForUserAndEveryExportAnswersByOrdinalToo) {
    auto library = dl::Library::Load(Lib());
    ASSERT_TRUE(library);
    // The order matters: the name at index n must be the export with ordinal n + 1. DllInstall at
    // index 2 is therefore ordinal 3, the one fetched below.
    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllInstall",
                           "DllRegisterServer", "DllUnregisterServer"};
    for (std::uint32_t ordinal = 1; ordinal <= 5; ++ordinal)
        EXPECT_EQ(library->FindOrdinal(ordinal), library->Find(names[ordinal - 1])) << ordinal;
    using InstallFn = std::uint32_t(int, const char*);
    auto* install = library->FindOrdinalAs<InstallFn>(3);
    ASSERT_NE(install, nullptr);

    const std::string user_key = "Software\\Classes\\" + kClsidKey;
    // With the machine's registration gone, the check on kClassesRoot shows that the per-user
    // install wrote nothing there, and CreateObject has just the user's keys to find the class by.
    ASSERT_EQ(com::UnregisterServer(Lib()), HResult::kOk);
    // The word is matched without regard to case, "USER" here and "user" for the removal, but as a
    // whole: "users" below falls through to the machine-wide install.
    EXPECT_EQ(static_cast<HResult>(install(1, "USER")), HResult::kOk);
    EXPECT_TRUE(Exists(Root::kCurrentUser, user_key));
    EXPECT_FALSE(Exists(Root::kClassesRoot, kClsidKey));
    // The runtime finds the user's registration.
    auto made = com::CreateObject(kCaptureEditProgId);
    EXPECT_TRUE(made) << made.error().text;
    // Assigning an error drops the control held by the result, so it is released before its
    // registration is removed.
    made = com::Error{};
    EXPECT_EQ(static_cast<HResult>(install(0, "user")), HResult::kOk);
    EXPECT_FALSE(Exists(Root::kCurrentUser, user_key));

    // This last install also leaves the machine-wide registration in place for the tests that
    // follow.
    EXPECT_EQ(static_cast<HResult>(install(1, "users")), HResult::kOk);
    EXPECT_TRUE(Exists(Root::kClassesRoot, kClsidKey));
    EXPECT_FALSE(Exists(Root::kCurrentUser, user_key));
}

TEST_F(InkboardModule, AFailedInstallLeavesNothingBehind) {
    // Starts from an unregistered library; otherwise the suite's own keys would still be there and
    // the absence checks below could not pass.
    ASSERT_EQ(com::UnregisterServer(Lib()), HResult::kOk);
    registry::SetReadOnly(Root::kLocalMachine, true);
    // EXPECT rather than ASSERT, so that a wrong result still reaches the next line and the
    // registry does not stay read-only for later tests.
    EXPECT_EQ(com::InstallServer(Lib(), true, ""), HResult::kRegistryWrite);
    registry::SetReadOnly(Root::kLocalMachine, false);
    EXPECT_FALSE(Exists(Root::kClassesRoot, kClsidKey));
    EXPECT_FALSE(Exists(Root::kClassesRoot, kCaptureEditProgId));
    EXPECT_FALSE(Exists(Root::kClassesRoot, std::string("AppID\\") + kInkboardAppId));
    ASSERT_EQ(com::RegisterServer(Lib()), HResult::kOk);
}

TEST_F(InkboardModule, TheClientRoadGivesABoardOverThePageThatDrawsAndReplaysOnAnotherControl) {
    // Declared before the control, so the page window outlives the control that has it as parent.
    PageWindow page;
    auto control = Create();
    ASSERT_TRUE(control);
    const win::Hwnd board = OpenOver(*control, page.hwnd());
    ASSERT_NE(board, 0u);
    EXPECT_EQ(Invoke(*control, 21).ToInt(), 1);
    drive::ProcessEvents();
    const auto info = win::GetWindowInfo(board);
    ASSERT_TRUE(info);
    // The window rectangle holds a position and a size: 1840 - 100 = 1740 wide and 1020 - 60 = 960
    // high.
    EXPECT_EQ(info->rect, (win::Rect{100, 60, 1740, 960}));
    EXPECT_EQ(info->owner, page.hwnd());
    ui::SkinnedWindow* shown = ui::WindowFromHandle(board);
    ASSERT_NE(shown, nullptr);
    // Board point (20, 10) lies over screen point (120, 70), since the board starts at (100, 60);
    // the pattern gives that point red 120 and green 70.
    EXPECT_EQ(shown->Render().pixel(20, 10), qRgb(120, 70, 200));

    // A pen stroke pressed through the board's handle, as the class module posts it.
    EXPECT_EQ(Text(*control, 1, {Variant::I4(0)}), "");
    EXPECT_EQ(Text(*control, 7, {Variant::UI1(6)}), "");
    // Drops what the page got while the board opened, so the message looked for below can only
    // come from what follows.
    page.ids.clear();
    // The messages are posted, not sent, so nothing is drawn until ProcessEvents. The stroke runs
    // level at y 300 from x 300 to 500 in twenty moves, and so crosses (400, 300), the point
    // compared later.
    win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(300, 300));
    for (int x = 310; x <= 500; x += 10)
        win::PostMessage(board, win::kWmMouseMove, win::kMkLButton, win::PointLparam(x, 300));
    win::PostMessage(board, win::kWmLButtonUp, 0, win::PointLparam(500, 300));
    drive::ProcessEvents();
    // Looks for message 3040 among all that arrived, because the page may get other messages
    // during the stroke.
    EXPECT_NE(std::find(page.ids.begin(), page.ids.end(), 3040u), page.ids.end());

    // The array has a fixed room of 4096 numbers and the control reports through count how much it
    // used; both are handed on unchanged to the replay.
    std::vector<std::int32_t> record(4096, 0);
    std::int32_t count = 0;
    Invoke(*control, 63,
           {Variant::RefI4Array(record.data(), record.size()), Variant::RefI4(&count)});
    ASSERT_GT(count, 2);

    PageWindow second_page;
    auto second = Create();
    ASSERT_TRUE(second);
    const win::Hwnd second_board = OpenOver(*second, second_page.hwnd());
    ASSERT_NE(second_board, 0u);
    Invoke(*second, 64,
           {Variant::RefI4Array(record.data(), record.size()), Variant::RefI4(&count)});
    drive::ProcessEvents();
    const QImage replayed = ui::WindowFromHandle(second_board)->Render();
    // Both boards lie over the same rectangle of the same screen, so equal pixels in the middle of
    // the stroke mean the replay drew there what the pen did.
    EXPECT_EQ(replayed.pixel(400, 300), shown->Render().pixel(400, 300));
    EXPECT_NE(replayed.pixel(400, 300), qRgb(400 % 256, 300 % 256, 200));

    EXPECT_EQ(Text(*control, 20), "");
    EXPECT_EQ(Text(*control, 1, {Variant::I4(0)}), "Use CaptureImageFromPoint First!");
    const Args rect = {Variant::I4(100), Variant::I4(60), Variant::I4(1840), Variant::I4(1020)};
    // Dispatch 5 opens a board again without a new capture or parent; closing does not make the
    // client repeat those steps.
    EXPECT_EQ(Text(*control, 5, rect), "");
    const win::Hwnd fresh = static_cast<win::Hwnd>(Invoke(*control, 42).ToInt64());
    EXPECT_NE(fresh, board);
    EXPECT_EQ(Invoke(*control, 21).ToInt(), 1);
    // The old board goes only when its pending close is served, so it is checked after the events;
    // the new board's state is read before them.
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(board));
    // Closes both boards and serves their messages while the controls and the page windows still
    // exist.
    Text(*control, 20);
    Text(*second, 20);
    drive::ProcessEvents();
}

TEST_F(InkboardModule, TheCommandLineHostCallsTheControlByProgId) {
    // Runs in a process of its own, which finds the class by its ProgId through the suite's
    // registration. With no board open the control answers with a refusal text; that is an
    // ordinary result, so the host still exits with 0.
    const auto run =
        harness::RunCommand({std::getenv("COMHOST_BIN"), "call", kCaptureEditProgId, "DrawLine"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("result: \"Use CaptureImageFromPoint First!\""), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace crest::ink
