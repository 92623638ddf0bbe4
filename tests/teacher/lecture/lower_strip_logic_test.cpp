// The lower strips and the resource switcher, their logic against plain
// windows and recorders: the count badge and the empty hint, the strip's
// two widths, adding materials (duplicates included), the switcher and the
// slide list with the timers that reset their buttons, the switcher's rows
// and icons, switching, deleting, and the press outside after touch input.
#include <gtest/gtest.h>

#include <map>

#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/lower_strip_logic.h"
#include "lecture/switch_res_logic.h"
#include "lecture_testing.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;
using testing::CallsStartingWith;
using testing::RectText;

// The strip's window: a plain window whose timer ticks reach the logic;
// the controls are a map of their texts, visibility and attributes.
// The skin's name of a control, as the fake keeps it.
std::string NameOf(LowerRightControl control) {
    // The returned names are the keys of the fake's maps, so a test looks up "ResNumBtn" or
    // "HLayout.width" as plain text. A value outside the enum's listed cases gives "?".
    switch (control) {
        case LowerRightControl::HLayout:
            return "HLayout";
        case LowerRightControl::AddResBtn:
            return "AddResBtn";
        case LowerRightControl::ResNumBtn:
            return "ResNumBtn";
        case LowerRightControl::PageBtn:
            return "PageBtn";
        case LowerRightControl::SwitchResBtn:
            return "SwitchResBtn";
    }
    return "?";
}

// Stands in for the strip's skin: what the logic sets is kept in public fields for the tests to
// read, while opening the switcher and the slide list goes to the shared log, where its order
// among other calls can be checked.
class FakeLowerRightView : public LowerRightView {
  public:
    explicit FakeLowerRightView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {
        window_ = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("ClassLowerRightWnd", "ClassLowerRightWnd"),
            [this](win::Message& m) {
                // Ticks that come while no logic is attached are dropped. The lambda holds this
                // object's address, so the fake must stay where it was built.
                if (m.id == win::kWmTimer && logic != nullptr) logic->OnTimer(m.wparam);
                return win::DefWindowProc(m);
            });
    }
    // Set by the fixture after both objects exist, since the strip logic needs the view in its
    // constructor. It is cleared in TearDown, because the logic is destroyed before this view.
    LowerRightLogic* logic = nullptr;
    // Set to false, this makes OpenSwitcher log the call and then fail without creating a window.
    bool switcher_opens = true;
    // A key is missing until the logic first sets it. Reading with [] adds an empty entry, so
    // tests that must show that nothing was set use count() instead.
    std::map<std::string, std::string> text;
    std::map<std::string, bool> visible;
    std::map<std::string, std::string> attrs;  // "<control>.<attribute>"
    // The narrow strip at the right of a 1920 wide screen; its right edge is 1749 + 164 = 1913,
    // which the wide form keeps with 1519 + 394.
    Rect rect{1749, 1016, 164, 64};
    bool topmost = false, shown = false;
    std::unique_ptr<win::MessageWindow> switcher;

    crest::win::Hwnd Window() const override { return window_->hwnd(); }
    Rect WindowRect() const override { return rect; }
    void Place(const Rect& r, bool top, bool show) override {
        rect = r;
        topmost = top;
        shown = show;
    }
    void SetControlText(LowerRightControl control, const std::string& t) override {
        text[NameOf(control)] = t;
    }
    void SetControlVisible(LowerRightControl control, bool v) override {
        visible[NameOf(control)] = v;
    }
    void SetControlAttribute(LowerRightControl control, const std::string& name,
                             const std::string& value) override {
        attrs[NameOf(control) + "." + name] = value;
    }
    bool OpenSwitcher(const Rect& r) override {
        log_->Add("strip.OpenSwitcher(" + RectText(r) + ")");
        if (!switcher_opens) return false;
        // A real window with the switcher's title is made, so that the logic's second press and
        // its timer have something that can be found standing or gone.
        switcher = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("SwitchResWnd", "SwitchResWnd"),
            [](win::Message& m) { return win::DefWindowProc(m); });
        return true;
    }
    void ShowSlideList(crest::win::Hwnd list, const Rect& r) override {
        // The list is logged by its title, because a window handle is not a value a test can write
        // down beforehand.
        log_->Add("strip.ShowSlideList(" + win::GetWindowText(list) + ", " + RectText(r) + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
    std::unique_ptr<win::MessageWindow> window_;
};

class FakeSwitchResView : public SwitchResView {
  public:
    explicit FakeSwitchResView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {
        window_ = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("SwitchResWnd", "SwitchResWnd"),
            [](win::Message& m) { return win::DefWindowProc(m); });
    }
    crest::win::Hwnd Window() const override { return window_->hwnd(); }
    // Hiding and closing are just logged and the window stays, so one switcher logic can take
    // several clicks in a row within a test.
    void HideSwitcher() override { log_->Add("switcher.Hide"); }
    void CloseSwitcher() override { log_->Add("switcher.Close"); }
    void MoveCursor(Point p) override {
        log_->Add("switcher.MoveCursor(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
    std::unique_ptr<win::MessageWindow> window_;
};

class LowerStripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console_.Console().platform.m_folders.PC = "/pc";
        // Connects the timer of the fake window to the strip logic; without it the watches that
        // reset the buttons would never run.
        view_.logic = &strip_;
    }
    void TearDown() override { view_.logic = nullptr; }

    // The lecture screen started with these materials, the first one shown.
    void Begin(std::vector<crest::FileItem> items) {
        {
            // The lock covers the assignment and ends with the block, so it is not held while
            // InitWindow runs.
            std::lock_guard lock(console_.Classroom().materials_mutex);
            console_.Classroom().m_vecMaterials = std::move(items);
        }
        lecture_.InitWindow();
        // Clears what the start itself logged, so the expected lists in the tests begin with the
        // first call of the action under test.
        log_->Clear();
    }
    std::vector<crest::FileItem> Materials() {
        // Returns a copy taken under the lock, so callers can walk through it without holding the
        // mutex.
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return console_.Classroom().m_vecMaterials;
    }
    static crest::FileItem Item(const std::string& name) {
        return {name, "0", name, "/pc/" + name, ""};
    }
    ContentController& Screen() { return *lecture_.Screen(); }

    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView lecture_view_{log_};
    // Declared after the console, the services and the view it refers to, and before strip_, which
    // refers to it. Moving these members would build a logic on objects that do not exist yet.
    ClassWndLogic lecture_{console_, rec_.services, lecture_view_};
    FakeLowerRightView view_{log_};
    LowerRightLogic strip_{lecture_, view_};
};

TEST_F(LowerStripTest, TheCountBadgeAndTheEmptyHint) {
    Begin({});
    strip_.SetResourceCount(3);
    EXPECT_EQ(view_.text["ResNumBtn"], "3");
    EXPECT_TRUE(view_.visible["ResNumBtn"]);
    EXPECT_FALSE(lecture_view_.empty_tips_shown);
    EXPECT_FALSE(log_->Has("hub.SwitchPremiumRecording(2)"));

    // Zero is a case of its own: the badge text becomes empty instead of "0", the badge is hidden,
    // the hint appears and the recording is switched with 2.
    strip_.SetResourceCount(0);
    EXPECT_EQ(view_.text["ResNumBtn"], "");
    EXPECT_FALSE(view_.visible["ResNumBtn"]);
    EXPECT_TRUE(lecture_view_.empty_tips_shown);
    EXPECT_TRUE(log_->Has("hub.SwitchPremiumRecording(2)"));
}

TEST_F(LowerStripTest, StartShowsAnEmptyPageLabelAndTheCount) {
    Begin({Item("a.jpg"), Item("b.jpg")});
    strip_.Start();
    // Before any presentation reports its slides the label reads 0/0, the first number in a larger
    // font and another colour than the rest. The resource count, by contrast, comes from the two
    // materials of the lesson.
    EXPECT_EQ(view_.text["PageBtn"],
              "<f 2><c #0074be>0</c></f><f 1><c #454646>/</c></f><f 1><c #454646>0</c></f>");
    EXPECT_EQ(view_.text["ResNumBtn"], "2");
    EXPECT_FALSE(strip_.Touched());
}

TEST_F(LowerStripTest, TheStripIsWideOnlyForAPresentation) {
    Begin({});
    struct Case {
        std::string path;
        bool show;
        std::string width, rect, image;
    };
    // The extension decides, whatever its case: "b.PPT" is wide, while "/pc/ppt" has no extension
    // and stays narrow, as does an empty path. The cases run on one strip, so the change from wide
    // back to narrow is covered too.
    const std::vector<Case> cases = {
        {"/pc/a.pptx", true, "394", "1519,1016 394x64", "Class/Right/添加资料-选中-ppt.png"},
        {"/pc/b.PPT", false, "394", "1519,1016 394x64", "Class/Right/添加资料-选中-ppt.png"},
        {"/pc/c.jpg", true, "164", "1749,1016 164x64", "Class/Right/添加资料-选中.png"},
        {"/pc/ppt", true, "164", "1749,1016 164x64", "Class/Right/添加资料-选中.png"},
        {"", true, "164", "1749,1016 164x64", "Class/Right/添加资料-选中.png"},
    };
    for (const Case& c : cases) {
        strip_.UpdateLayout(c.path, c.show);
        EXPECT_EQ(view_.attrs["HLayout.width"], c.width) << c.path;
        EXPECT_EQ(RectText(view_.rect), c.rect) << c.path;
        // Hidden or shown, the strip is placed as topmost; the show flag does not alter its size
        // or its images.
        EXPECT_TRUE(view_.topmost);
        EXPECT_EQ(view_.shown, c.show);
        EXPECT_EQ(view_.attrs["AddResBtn.hotimage"], c.image);
        EXPECT_EQ(view_.attrs["AddResBtn.pushedimage"], c.image);
    }
}

// picked_files stays empty here, as if the user had chosen nothing. The file dialog is still
// handed the lesson's present materials, hence a.jpg in the call.
TEST_F(LowerStripTest, AddingNothingRaisesTheStripsAgain) {
    Begin({Item("a.jpg")});
    strip_.AddResources();
    EXPECT_EQ(console_.Calls(), (std::vector<std::string>{"AddLessonFiles(a.jpg)"}));
    // With nothing picked there is no upload, no list to the hub and no file opened, but the
    // waiting box must still be closed and the lower left strip raised again.
    EXPECT_EQ(CallsStartingWith(*log_, {"reporter.", "waiting.", "bindings.", "hub.", "screen.Open",
                                        "view.Place(ClassLowerLeft"}),
              (std::vector<std::string>{"reporter.RecordToolUse(1, TOOLT17)",
                                        "waiting.Show(正在加载资料，请稍候...)", "waiting.Close",
                                        "view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)",
                                        "reporter.RecordToolUse(2, TOOLT17)"}));
    EXPECT_EQ(view_.attrs["AddResBtn.normalimage"], "file='Class/Right/添加资料-初始.png' ");
    EXPECT_EQ(view_.attrs["AddResBtn.textcolor"], "#FF454646");
}

TEST_F(LowerStripTest, AddedMaterialsSkipThoseTheLessonHas) {
    struct Case {
        std::vector<crest::FileItem> picked;
        std::vector<std::string> lesson;  // names afterwards
        std::string opened;               // "" for none
    };
    // In the first case a.jpg is skipped, the two others are appended in picked order, and the
    // first new one, b.mp4, opens. In the second nothing is new, so nothing opens and the lesson
    // stays as it was.
    const std::vector<Case> cases = {
        {{Item("b.mp4"), Item("a.jpg"), Item("c.txt")}, {"a.jpg", "b.mp4", "c.txt"}, "b.mp4"},
        {{Item("a.jpg")}, {"a.jpg"}, ""},
    };
    for (const Case& c : cases) {
        Begin({Item("a.jpg")});
        // A playing video is what makes screen.PlayOrPause the first expected call: it is paused
        // before files are picked.
        rec_.screens->flags().video = true;
        rec_.screens->flags().video_playing = true;
        console_.picked_files = c.picked;
        strip_.AddResources();

        std::vector<std::string> names;
        for (const auto& item : Materials()) names.push_back(item.Name);
        EXPECT_EQ(names, c.lesson);
        std::string picked;
        // The upload gets the whole selection joined with "|", duplicates included:
        // "b.mp4|a.jpg|c.txt" in the first case.
        for (const auto& item : c.picked) picked += (picked.empty() ? "" : "|") + item.Name;
        std::vector<std::string> expected = {"screen.PlayOrPause"};
        if (!c.opened.empty())
            expected.push_back("screen.OpenContentFile(" + c.opened + ", /pc/" + c.opened + ")");
        expected.push_back("bindings.CallUpLoadClassFile(" + picked + ")");
        expected.push_back("hub.SendGeneralFileList");
        expected.push_back("waiting.Close");
        expected.push_back("view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)");
        EXPECT_EQ(CallsStartingWith(*log_, {"screen.PlayOrPause", "screen.Open", "bindings.",
                                            "hub.", "waiting.Close", "view.Place(ClassLowerLeft"}),
                  expected);
        // "-" means that the badge was never set. count() is asked first because [] would create
        // the entry; the first case gives "3", the second leaves the badge alone.
        EXPECT_EQ(view_.text.count("ResNumBtn") ? view_.text["ResNumBtn"] : "-",
                  c.opened.empty() ? "-" : std::to_string(c.lesson.size()));
        // The view lives across both cases, so the badge of the first would otherwise be taken for
        // one set in the second.
        view_.text.clear();
    }
}

TEST_F(LowerStripTest, TheSwitcherOpensWithMaterialsOnly) {
    // Time moves just when the test advances it. The checks up to SetClock(nullptr) are EXPECTs,
    // so a failing one does not leave the manual clock in place for later tests.
    auto clock = win::UseManualClock();
    Begin({});
    strip_.ToggleResourceSwitcher();
    EXPECT_EQ(CallsStartingWith(*log_, {"prompt", "strip."}),
              (std::vector<std::string>{"prompt(1, 您当前未选择上课资料！)"}));

    Begin({Item("a.jpg")});
    view_.switcher_opens = false;
    strip_.ToggleResourceSwitcher();
    EXPECT_EQ(view_.attrs.count("SwitchResBtn.normalimage"), 0u)
        << "a failed switcher changes nothing";

    view_.switcher_opens = true;
    strip_.ToggleResourceSwitcher();
    // The switcher sits directly on top of the strip: 616 + 400 gives 1016, the strip's upper
    // edge.
    EXPECT_TRUE(log_->Has("strip.OpenSwitcher(1499,616 340x400)"));
    EXPECT_EQ(view_.attrs["SwitchResBtn.normalimage"], "file='Class/Right/切换资料-选中.png' ");
    EXPECT_EQ(view_.attrs["SwitchResBtn.textcolor"], "#FFFFFFFF");

    // The watch leaves the button while the switcher stands ...
    clock->Advance(200ms);
    win::ProcessPendingMessages();
    EXPECT_EQ(view_.attrs["SwitchResBtn.textcolor"], "#FFFFFFFF");
    // ... and a second press closes it.
    strip_.ToggleResourceSwitcher();
    win::ProcessPendingMessages();
    EXPECT_EQ(view_.switcher->hwnd(), 0u);
    // Cleared so that the placing checked below must come from the next tick and not from the
    // press that closed the switcher.
    log_->Clear();
    clock->Advance(200ms);
    win::ProcessPendingMessages();
    EXPECT_EQ(view_.attrs["SwitchResBtn.normalimage"], "file='Class/Right/切换资料-初始.png' ");
    EXPECT_EQ(view_.attrs["SwitchResBtn.textcolor"], "#FF454646");
    EXPECT_TRUE(log_->Has("view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)"));
    log_->Clear();
    // A second is five times the 200 ms used above, so a watch still running would have raised the
    // strips again within it.
    clock->Advance(1000ms);
    win::ProcessPendingMessages();
    EXPECT_FALSE(log_->Has("view.Place(ClassLowerLeftWnd, 7,1016 148x64, topmost)"))
        << "the watch stops once it reset the button";
    win::SetClock(nullptr);
}

TEST_F(LowerStripTest, TheSlideListOpensAboveThePageButtonAndCloses) {
    auto clock = win::UseManualClock();
    Begin({Item("deck.pptx")});
    rec_.screens->flags().presentation = true;
    // The page button belongs to the wide strip, so the view is given that rectangle by hand. The
    // list then ends at the strip's upper edge, 863 + 153 = 1016.
    view_.rect = {1519, 1016, 394, 64};
    strip_.ToggleSlideList();
    EXPECT_TRUE(log_->Has("strip.ShowSlideList(PPTListWnd, 1722,863 148x153)"));
    for (const char* state : {"normalimage", "hotimage", "pushedimage"})
        EXPECT_EQ(view_.attrs[std::string("PageBtn.") + state], kPageListCloseImage);

    log_->Clear();
    // Closing by the button resets its image at once, since the clock is not advanced here, and
    // gives the presentation the focus again through ActivatePresentation.
    strip_.ToggleSlideList();  // the list stands: it goes
    win::ProcessPendingMessages();
    EXPECT_EQ(win::FindWindowByTitle("PPTListWnd"), 0u);
    EXPECT_EQ(view_.attrs["PageBtn.normalimage"], kPageListOpenImage);
    EXPECT_TRUE(log_->Has("screen.ActivatePresentation"));

    strip_.ToggleSlideList();
    // A list closed by itself tells the button nothing; the reset is left to the timer, so the
    // clock has to move 200 ms before the image is checked.
    win::PostMessage(win::FindWindowByTitle("PPTListWnd"), win::kWmClose);  // closed by a pick
    win::ProcessPendingMessages();
    clock->Advance(200ms);
    win::ProcessPendingMessages();
    EXPECT_EQ(view_.attrs["PageBtn.pushedimage"], kPageListOpenImage);
    win::SetClock(nullptr);
}

TEST_F(LowerStripTest, SlideButtonsStepOnlyAPresentation) {
    Begin({Item("a.jpg")});
    // With a picture on screen both buttons must do nothing; the same two presses reach the screen
    // once the presentation flag is set.
    strip_.OnPreviousSlide();
    strip_.OnNextSlide();
    EXPECT_TRUE(CallsStartingWith(*log_, {"screen."}).empty());
    rec_.screens->flags().presentation = true;
    strip_.OnPreviousSlide();
    strip_.OnNextSlide();
    EXPECT_EQ(CallsStartingWith(*log_, {"screen."}),
              (std::vector<std::string>{"screen.PreviousSlide", "screen.NextSlide"}));
}

TEST_F(LowerStripTest, TheLowerLeftStripLeavesOrGoesToTheDesktop) {
    Begin({});
    LowerLeftLogic left(lecture_);
    {
        // A window with this title counts as a prompt already standing and keeps a second one from
        // opening. The block destroys it, so the next press does ask.
        auto prompt = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("GenericPromptWnd", "GenericPromptWnd"),
            [](win::Message& m) { return win::DefWindowProc(m); });
        left.OnMainWnd();
        EXPECT_TRUE(CallsStartingWith(*log_, {"prompt"}).empty()) << "a prompt stands already";
    }
    left.OnMainWnd();
    EXPECT_EQ(CallsStartingWith(*log_, {"prompt"}),
              (std::vector<std::string>{"prompt(2, 您确定要退出课堂讲解吗？)"}));
    left.OnDesktop();
    EXPECT_TRUE(lecture_.IsMinimised());
    EXPECT_TRUE(log_->Has("bindings.CallShowEBoardWnd(Desktop)"));
    // The flag is a global that going to the desktop sets, so it is put back for the tests that
    // follow in the same process.
    g_bLectureHidden = false;
}

// ---- the resource switcher

TEST(SwitchListTest, RowsForSevenAndForEightMaterials) {
    // Seven rows of 50 fill 350 and need no scroll bar; the eighth makes 400 and the list scrolls.
    // It then drops its inset, and rows and names become 4 narrower.
    for (int n : {7, 8}) {
        std::vector<crest::FileItem> items;
        for (int i = 1; i <= n; ++i)
            items.push_back(
                {"", "0", "资料" + std::to_string(i), "/pc/" + std::to_string(i) + ".jpg", ""});
        const SwitchList list = BuildSwitchList(items, "/pc/2.jpg");
        const bool scrolls = n > 7;
        EXPECT_EQ(list.inset, scrolls ? "" : "5,9,5,9");
        EXPECT_EQ(list.list_height, n * 50);
        ASSERT_EQ(list.rows.size(), static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k) {
            const SwitchRow& row = list.rows[k - 1];
            EXPECT_EQ(row.layout.Attr("width"), scrolls ? "326" : "330");
            EXPECT_EQ(row.layout.Attr("height"), "50");
            // A row's buttons are read by position: name, type icon, a hidden one, delete. The
            // ASSERT guards the indexing that follows.
            ASSERT_EQ(row.buttons.size(), 4u);
            const ControlSpec& name = row.buttons[0];
            EXPECT_EQ(name.name, "ResName_" + std::to_string(k));
            EXPECT_EQ(name.Attr("width"), scrolls ? "322" : "326");
            EXPECT_EQ(name.Attr("text"), items[k - 1].Name);
            EXPECT_EQ(name.Attr("tooltip"), items[k - 1].Name);
            // The row carries the material's path as user data next to the visible name.
            EXPECT_EQ(name.Attr("userdata"), items[k - 1].Path);
            const bool current = k == 2;
            EXPECT_EQ(name.Attr("textcolor"), current ? "#FF009eef" : "#FF333333");
            EXPECT_EQ(name.Attr("normalimage"), std::string("res='Class/Switch/") +
                                                    (current ? "资料-选中" : "资料-初始") +
                                                    ".png' source='0,0,50,25' dest='4,0,326,50' ");
            EXPECT_EQ(row.buttons[1].name, "ResType_" + std::to_string(k));
            EXPECT_EQ(row.buttons[1].Attr("pos"), "20,17,0,0");
            EXPECT_EQ(row.buttons[2].Attr("visible"), "false");
            EXPECT_EQ(row.buttons[3].name, "ResDelete_" + std::to_string(k));
            // The delete button moves left by the same 4 that the row loses when the list scrolls,
            // 295 to 291.
            EXPECT_EQ(row.buttons[3].Attr("pos"), scrolls ? "291,17,0,0" : "295,17,0,0");
            EXPECT_EQ(row.buttons[3].Attr("tooltip"), "删除");
        }
    }
}

TEST(SwitchListTest, TypeIcons) {
    // Case is ignored (a.MKV) and the last extension counts, so a.docx.html is a web page and not
    // a Word file. Unknown extensions and names without one share the icon for other files.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/pc/a.mp4", "Class/Switch/type/视频.png"},
        {"/pc/a.MKV", "Class/Switch/type/视频.png"},
        {"/pc/a.mp3", "Class/Switch/type/音频.png"},
        {"/pc/a.jpg", "Class/Switch/type/图片15.png"},
        {"/pc/a.gif", "Class/Switch/type/图片15.png"},
        {"/pc/a.pptx", "Class/Switch/type/PPT.png"},
        {"/pc/a.ppt", "Class/Switch/type/PPT.png"},
        {"/pc/a.doc", "Class/Switch/type/word15.png"},
        {"/pc/a.wps", "Class/Switch/type/word15.png"},
        {"/pc/a.xlsx", "Class/Switch/type/excel-15.png"},
        {"/pc/a.docx.html", "Class/Switch/type/HTML15.png"},
        {"/pc/a.htm", "Class/Switch/type/HTML15.png"},
        {"/pc/a.txt", "Class/Switch/type/TXT15.png"},
        {"/pc/a.pdf", "Class/Switch/type/pdf.png"},
        {"/pc/a.srt", "Class/Switch/type/资料.png"},
        {"/pc/a.zip", "Class/Switch/type/其他文件15.png"},
        {"/pc/noext", "Class/Switch/type/其他文件15.png"},
    };
    for (const auto& [path, icon] : cases) EXPECT_EQ(SwitchTypeIcon(path), icon) << path;
    const SwitchList list = BuildSwitchList({{"", "0", "x", "/pc/x.txt", ""}}, "");
    EXPECT_EQ(list.rows[0].buttons[1].Attr("bkimage"), "Class/Switch/type/TXT15.png");
}

class SwitcherTest : public LowerStripTest {
  protected:
    void Open(std::vector<crest::FileItem> items) {
        // Tests call Open more than once, so flags set for an earlier round must not carry over.
        // Tests that need a flag set it after Open.
        rec_.screens->flags() = {};
        Begin(std::move(items));
        switcher_ = std::make_unique<SwitchResLogic>(lecture_, strip_, switcher_view_);
        // Clicks name rows by number, so the list has to be built from the current materials
        // before a test sends one.
        switcher_->BuildList();
        log_->Clear();
    }
    FakeSwitchResView switcher_view_{log_};
    std::unique_ptr<SwitchResLogic> switcher_;
};

TEST_F(SwitcherTest, ARowClickOpensItsMaterial) {
    // Embedded or not decides who closes the waiting box: the switcher does it for an embedded
    // presentation, and otherwise the box is still up when the switcher closes.
    for (bool embedded : {true, false}) {
        Open({Item("a.jpg"), Item("deck.pptx")});
        rec_.screens->flags().presentation = true;
        rec_.screens->flags().presentation_embedded = embedded;
        switcher_->OnItemClick("ResName_2");
        std::vector<std::string> expected = {"switcher.Hide",
                                             "waiting.Show(正在切换资料，请稍候...)",
                                             "screen.OpenContentFile(deck.pptx, /pc/deck.pptx)"};
        if (embedded) expected.push_back("waiting.Close");  // else the presentation closes it
        expected.push_back("switcher.Close");
        EXPECT_EQ(CallsStartingWith(*log_, {"switcher.", "waiting.", "screen.Open"}), expected);
    }
    // The icon acts as the name; the material shown now opens again as a no-operation.
    Open({Item("a.jpg")});
    switcher_->OnItemClick("ResType_1");
    EXPECT_EQ(CallsStartingWith(*log_, {"switcher.", "waiting.", "screen.Open"}),
              (std::vector<std::string>{"switcher.Hide", "waiting.Show(正在切换资料，请稍候...)",
                                        "screen.OpenContentFile(a.jpg, /pc/a.jpg)", "waiting.Close",
                                        "switcher.Close"}));
}

TEST_F(SwitcherTest, NamesOfNoRowOnlyCloseTheSwitcher) {
    Open({Item("a.jpg"), Item("b.jpg")});
    // With two rows, 3 and 9 are past the end and 0 and -1 before the start; "x" and "1_2" are not
    // plain numbers, and ResView_1 names a real row but no button that acts. ResDelete_9 must not
    // even ask.
    for (const char* name : {"ResName_3", "ResName_0", "ResName_-1", "ResName_x", "ResName_1_2",
                             "ResView_1", "Other", "ResDelete_9"}) {
        switcher_->OnItemClick(name);
        EXPECT_EQ(CallsStartingWith(*log_, {"switcher.", "waiting.", "screen.", "prompt"}),
                  (std::vector<std::string>{"switcher.Hide", "switcher.Close"}))
            << name;
        log_->Clear();
    }
    // A material deleted elsewhere since the list was built is not opened.
    {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        // Takes b.jpg out of the lesson while the list still shows it as row 2, so the click has
        // to be checked against the materials as they are now.
        console_.Classroom().m_vecMaterials.erase(console_.Classroom().m_vecMaterials.begin() + 1);
    }
    // A yes is ready for the delete prompt, so a missing answer cannot be the reason why nothing
    // is deleted.
    rec_.answers->push_back(true);
    switcher_->OnItemClick("ResName_2");
    switcher_->OnItemClick("ResDelete_2");
    EXPECT_EQ(CallsStartingWith(*log_, {"waiting.", "screen.", "hub.", "strip."}),
              std::vector<std::string>{});
    EXPECT_EQ(Materials().size(), 1u);
}

TEST_F(SwitcherTest, DeletingTheOnlyMaterialClearsTheScreen) {
    Open({Item("a.jpg")});
    rec_.answers->push_back(true);
    switcher_->OnItemClick("ResDelete_1");
    EXPECT_TRUE(Materials().empty());
    // The user is asked before anything is touched. After the last material is gone the strip goes
    // back to its narrow form through an empty path, and the hub is told that nothing is shown.
    EXPECT_EQ(CallsStartingWith(*log_, {"prompt", "screen.", "hub.", "strip.", "switcher."}),
              (std::vector<std::string>{"switcher.Hide", "prompt(2, 您确定要删除该资料吗？)",
                                        "screen.CloseContent(a.jpg, /pc/a.jpg)",
                                        "hub.SendGeneralFileList", "strip.SetResourceCount(0)",
                                        "strip.UpdateLayout(, 1)", "hub.BroadcastDataShow(, )",
                                        "switcher.Close"}));
}

TEST_F(SwitcherTest, DeletingOtherMaterials) {
    // The current one, with others left: the first opens.
    Open({Item("a.jpg"), Item("b.jpg")});
    // Begin leaves a.jpg as the current material; opening b.jpg makes the deletion below hit the
    // one on screen.
    Screen().OpenContentFile("b.jpg", "/pc/b.jpg");
    log_->Clear();
    rec_.answers->push_back(true);
    switcher_->DeleteResource("/pc/b.jpg");
    EXPECT_EQ(CallsStartingWith(*log_, {"screen.", "strip.SetResource"}),
              (std::vector<std::string>{"screen.CloseContent(b.jpg, /pc/b.jpg)",
                                        "strip.SetResourceCount(1)",
                                        "screen.OpenContentFile(a.jpg, /pc/a.jpg)"}));

    // A picture not shown while the image viewer shows another: it is refreshed.
    Open({Item("a.jpg"), Item("b.jpg"), Item("c.txt")});
    // With a picture on show, deleting another picture calls the image viewer again, while
    // deleting c.txt closes its content and leaves the viewer alone.
    rec_.screens->flags().image_shown = true;
    rec_.answers->push_back(true);
    switcher_->DeleteResource("/pc/b.jpg");
    rec_.answers->push_back(true);
    switcher_->DeleteResource("/pc/c.txt");
    EXPECT_EQ(
        CallsStartingWith(*log_, {"screen."}),
        (std::vector<std::string>{"screen.CloseContent(b.jpg, /pc/b.jpg)", "screen.ShowImageViewer",
                                  "screen.CloseContent(c.txt, /pc/c.txt)"}));

    // Declined: nothing goes.
    log_->Clear();
    // Two deletions have already left a.jpg as the single material, so a size of 1 afterwards
    // shows that the refusal kept it.
    rec_.answers->push_back(false);
    switcher_->DeleteResource("/pc/a.jpg");
    EXPECT_EQ(Materials().size(), 1u);
    EXPECT_TRUE(CallsStartingWith(*log_, {"screen.", "hub.", "strip."}).empty());
}

TEST_F(SwitcherTest, APressOutsideAfterTouchMovesThePointerToTheBottomRow) {
    Open({Item("a.jpg")});
    switcher_->OnPress({600, 300}, true);
    EXPECT_TRUE(log_->Calls().empty()) << "a press inside does nothing";

    // Touch arms a single pointer move: the next press outside puts the pointer at its own x and
    // the strip's upper edge, 600,1016, and clears the mark. The press at 700,200 after that
    // closes the switcher and moves nothing.
    strip_.OnTouch();
    switcher_->OnPress({600, 300}, false);
    EXPECT_FALSE(strip_.Touched());
    switcher_->OnPress({700, 200}, false);
    EXPECT_EQ(CallsStartingWith(*log_, {"switcher."}),
              (std::vector<std::string>{"switcher.MoveCursor(600,1016)", "switcher.Close",
                                        "switcher.Close"}));
}

}  // namespace
}  // namespace lectern
