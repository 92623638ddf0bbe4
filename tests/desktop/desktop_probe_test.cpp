// The program's window probe from outside (offscreen, over its socket):
// shown windows with their places, controls by name or text with their
// screen rectangles, and the probe refusing to start where others could
// reach it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/ui/ui_probe.h"
#include "platform/ui/window_owner.h"
#include "probe_client.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// Both test windows are of this class, so they hold controls of the same names and only the title
// tells them apart in a query.
class SampleWindow : public crest::ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "SampleWnd"; }
    std::string GetSkinFile() override { return "sample/sample.xml"; }
};

class UiProbe : public crest::harness::UiTest {
  protected:
    // The mode is set with chmod because create_directories is subject to the umask: under 022 the
    // folder would come out as 0755, which the probe refuses.
    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    }
    // The variable belongs to the whole process, so it is cleared here to keep one test's path
    // from reaching the next.
    void TearDown() override {
        ::unsetenv(crest::ui::kUiProbeVariable);
        UiTest::TearDown();
    }
    // Returns the probe's own verdict. The variable stays set until TearDown, also after a
    // refusal.
    bool Start(const std::string& path) {
        ::setenv(crest::ui::kUiProbeVariable, path.c_str(), 1);
        return crest::ui::StartUiProbeFromEnvironment();
    }
    // Runs `ask` off the GUI thread while the GUI loop answers it.
    template <class F>
    auto Asked(F ask) {
        // The client call blocks until the GUI loop replies, so made on the GUI thread it would
        // wait for itself.
        auto answer = std::async(std::launch::async, ask);
        EXPECT_TRUE(crest::harness::WaitUntilUi(
            [&] { return answer.wait_for(0ms) == std::future_status::ready; }, 20s));
        // A timeout above only records a failure; get() still waits for `ask` to return. The
        // caller's locals, which `ask` captures by reference, therefore outlive its use of them.
        return answer.get();
    }

    // Declaration order matters: folder_ is built from dir_, and socket_ from folder_.
    crest::harness::TempDir dir_{"probe"};
    std::string folder_ = dir_.File("private");
    std::string socket_ = folder_ + "/ui.sock";
};

TEST_F(UiProbe, ListsTheShownWindowsAndPlacesTheirControlsOnTheScreen) {
    ASSERT_TRUE(Start(socket_));
    crest::ui::Owned<SampleWindow> shown;
    crest::ui::WindowOptions options;
    // The place is off the origin so that window coordinates passed off as screen coordinates
    // would fail the checks below.
    options.rect = {100, 50, 400, 300};
    options.visible = true;
    options.topmost = true;
    ASSERT_NE(shown.Create(0, "示例窗口", options), 0u);
    crest::ui::Owned<SampleWindow> hidden;
    // The other options carry over, so the hidden window has the same rectangle as the shown one.
    options.visible = false;
    options.topmost = false;
    ASSERT_NE(hidden.Create(0, "隐藏的窗口", options), 0u);
    // A hidden control must still be found, with its rectangle, but reported as not shown.
    shown.Find<crest::ui::Control>("check")->SetVisible(false);

    ProbeClient probe(socket_);
    const auto windows = Asked([&] { return probe.Windows(); });
    ASSERT_TRUE(windows.has_value()) << probe.error();
    // ASSERT rather than EXPECT, since front() needs an element. The count of one also proves that
    // the hidden window is not listed.
    ASSERT_EQ(windows->size(), 1u) << WindowsText(*windows);
    EXPECT_EQ(windows->front().title, "示例窗口");
    EXPECT_TRUE(windows->front().topmost);
    EXPECT_EQ(windows->front().rect.x, 100);
    EXPECT_EQ(windows->front().rect.y, 50);
    EXPECT_EQ(windows->front().rect.width, 400);

    struct Case {
        std::string window, name;
        std::optional<std::string> text;
        const char* control;  // the control it names, nullptr for none
        bool shown;
    };
    // Name and text must both match when both are given: okBtn exists, but not with the text 取消,
    // so that case finds nothing. An empty name searches by text alone. A control of a hidden
    // window is found, yet counts as not shown.
    const Case cases[] = {
        {"示例窗口", "okBtn", std::nullopt, "okBtn", true},
        {"示例窗口", "check", std::nullopt, "check", false},
        {"示例窗口", "", std::string("第二行"), "row1", true},
        {"示例窗口", "okBtn", std::string("取消"), nullptr, false},
        {"示例窗口", "noSuchControl", std::nullopt, nullptr, false},
        {"没有的窗口", "okBtn", std::nullopt, nullptr, false},
        {"隐藏的窗口", "okBtn", std::nullopt, "okBtn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window + "/" + c.name + "/" + c.text.value_or(""));
        const auto control = Asked([&] { return probe.Control(c.window, c.name, c.text); });
        if (c.control == nullptr) {
            EXPECT_FALSE(control.has_value());
            continue;
        }
        ASSERT_TRUE(control.has_value()) << probe.error();
        SampleWindow& w = c.window == "示例窗口" ? shown : hidden;
        // GetPos() is relative to the window, the probe's answer to the screen: a control at (20,
        // 30) is expected at (120, 80). The same 100 and 50 serve both windows.
        const QRect pos = w.FindControl(c.control)->GetPos();
        EXPECT_EQ(control->rect.x, 100 + pos.x());
        EXPECT_EQ(control->rect.y, 50 + pos.y());
        EXPECT_EQ(control->rect.width, pos.width());
        EXPECT_EQ(control->rect.height, pos.height());
        EXPECT_EQ(control->shown, c.shown);
    }
    // Called directly, without the socket. rfind(..., 0) looks only at position 0, so this tests
    // for the prefix "error\t". An unknown verb and a request with too few fields must both get
    // it.
    EXPECT_EQ(crest::ui::AnswerUiProbe("click\tokBtn").rfind("error\t", 0), 0u)
        << "the probe only reads";
    EXPECT_EQ(crest::ui::AnswerUiProbe("control\t示例窗口").rfind("error\t", 0), 0u);
}

TEST_F(UiProbe, StartsOnlyInAPrivateFolderAndOnlyWhenAsked) {
    ::unsetenv(crest::ui::kUiProbeVariable);
    // True means "no failure", not "running": an unset variable is no error.
    EXPECT_TRUE(crest::ui::StartUiProbeFromEnvironment()) << "nothing asked, nothing to refuse";

    const std::string open = dir_.File("open");
    std::filesystem::create_directories(open);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    // This folder is private, so the ordinary file standing at the socket's path is the one reason
    // left to refuse it.
    const std::string taken = folder_ + "/taken";
    std::filesystem::create_directories(taken);
    ASSERT_EQ(::chmod(taken.c_str(), 0700), 0);
    ASSERT_TRUE(crest::harness::WriteFile(taken + "/ui.sock", "a file"));
    // One reason to refuse per path: a folder others can enter, a relative path, a folder that
    // does not exist, and a path already taken by a file.
    for (const std::string& path : {open + "/ui.sock", std::string("relative/ui.sock"),
                                    dir_.File("missing") + "/ui.sock", taken + "/ui.sock"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Start(path));
        struct stat st {};
        // A refusal must leave no socket behind. A path where nothing exists passes too, as lstat
        // then fails.
        EXPECT_FALSE(::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode));
    }
    EXPECT_EQ(crest::harness::ReadFile(taken + "/ui.sock"), "a file") << "a file is left alone";
}

}  // namespace
}  // namespace desktop
