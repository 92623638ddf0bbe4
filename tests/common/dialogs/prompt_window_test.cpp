/*
 * Drives the real prompt through its modal call. ShowPromptWindow does not return until the prompt
 * closes, so a click is queued beforehand and runs inside that call, where it also records the
 * window's state for later checks. A second fixture skips the modal call, draws the prompt into a
 * picture and looks for dark pixels where the layout should have put icon and text.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/dialogs/prompt_window.h"
#include "dialogs_app.h"
#include "platform/gfx/image_codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"

namespace crest::dialogs {
namespace {

namespace t = crest::ui::testing;

class PromptWindow : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
    // A queued step holds a copy of this pointer and checks it before touching the fixture, so a
    // step left over after the test cannot reach a destroyed object.
    void TearDown() override { *alive = false; }

    PromptOptions Logged() {
        PromptOptions o;
        o.log = [this](const std::string& line) { log.push_back(line); };
        return o;
    }
    // Shows the prompt and clicks `button` in it; records what it looked like.
    bool ShowAndClick(const std::string& message, int style, const std::string& button,
                      const PromptOptions& options, win::Hwnd parent = 0) {
        test::WhenShown<CGenericPromptWnd>(
            "GenericPromptWnd",
            [=, this](CGenericPromptWnd& w) {
                // The state is copied out here because the window is gone once the modal call
                // returns.
                rect = w.GetRect();
                topmost = w.IsTopmost();
                owner = win::GetOwner(w.GetHWND());
                cancelShown = w.FindControl("cancelBtn")->IsVisible();
                confirmPos = w.FindControl("comfirmBtn")->GetPos();
                EXPECT_TRUE(t::Click(w, button));
            },
            alive);
        return ShowPromptWindow(parent, message, 1, "知道了", "再想想", style, options);
    }

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::vector<std::string> log;
    win::Rect rect;
    // topmost starts false and cancelShown true, the opposite of what the topmost check and the
    // one-button test expect, so those checks fail if the queued step never ran.
    bool topmost = false;
    win::Hwnd owner = 0;
    bool cancelShown = true;
    QRect confirmPos;
};

TEST_F(PromptWindow, OneButtonPromptReturnsTrueOnlyForItsButton) {
    EXPECT_TRUE(ShowAndClick("保存课堂资料失败了！", 3, "comfirmBtn", Logged()));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(confirmPos, QRect(159, 150, 98, 36));
    EXPECT_EQ(log,
              (std::vector<std::string>{"提示：保存课堂资料失败了！", "关闭提示框（确定）！"}));

    log.clear();
    // Closing counts as a no even when the prompt has a single button.
    EXPECT_FALSE(ShowAndClick("保存课堂资料失败了！", 3, "closeBtn", Logged()));
    EXPECT_EQ(log.back(), "关闭提示框（关闭）！");
    EXPECT_EQ(win::FindWindowByTitle("GenericPromptWnd"), 0u);
}

TEST_F(PromptWindow, TwoButtonPromptAndItsPlace) {
    win::MessageWindow parent(win::WindowSpec::Of("OwnerWnd", "Owner"),
                              [](win::Message& m) { return win::DefWindowProc(m); });
    EXPECT_FALSE(ShowAndClick("确定要结束上课吗？", 1, "cancelBtn", Logged(), parent.hwnd()));
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(log.back(), "关闭提示框（取消）！");
    EXPECT_EQ(owner, parent.hwnd());
    EXPECT_TRUE(topmost);
    // Placed with 426 and 266 on the 1920 x 1080 screen of the tests, not with
    // the prompt's own 416 and 216.
    EXPECT_EQ(rect, (win::Rect{747, 407, 416, 216}));
    // The modal call must leave its owner enabled, or the owner would take no more input.
    EXPECT_TRUE(win::IsWindowEnabled(parent.hwnd()));

    // Style 2 only moves the highlight; comfirmBtn still means true.
    EXPECT_TRUE(ShowAndClick("确定要结束上课吗？", 2, "comfirmBtn", Logged()));
}

TEST_F(PromptWindow, OtherFlavoursWriteNoClickLines) {
    PromptOptions o = Logged();
    o.flavour = PromptFlavour::kKitbag;
    EXPECT_TRUE(ShowAndClick("已导出", 3, "comfirmBtn", o));
    EXPECT_EQ(log, std::vector<std::string>{"提示：已导出"});
}

TEST_F(PromptWindow, MissingSkinMakesNoPromptAndReturnsFalse) {
    PromptOptions o = Logged();
    o.skin_folder = "/nonexistent/skin";
    // No click is queued, so the call has to return by itself.
    EXPECT_FALSE(ShowPromptWindow(0, "无皮肤", 1, "知道了", "知道了", 3, o));
    EXPECT_EQ(win::FindWindowByTitle("GenericPromptWnd"), 0u);
}

TEST_F(PromptWindow, APromptAskedForOffTheGuiThreadIsRefused) {
    bool shown = true;
    // `shown` starts true, so the false can only come from the call. The test thread waits in join
    // and runs no events meanwhile, so the refusal must not depend on the GUI thread.
    std::thread([&] {
        shown = ShowPromptWindow(0, "后台", 1, "知道了", "知道了", 3, Logged());
    }).join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(win::FindWindowByTitle("GenericPromptWnd"), 0u);
}

// The drawn prompt has its icon and its text where the layout says.
class PromptPicture : public PromptWindow {
  protected:
    QImage Draw(const std::string& message, int icon_type) {
        CGenericPromptWnd w(Logged());
        EXPECT_NE(w.Create(0, "GenericPromptWnd"), 0u);
        w.SetPromptContent(message, icon_type, "知道了", "知道了", 3);
        // With the client area at the layout's own size, pixel positions in the picture equal
        // layout coordinates.
        w.ResizeClient(w.Layout().width, w.Layout().height);
        const char* tmp = std::getenv("TMPDIR");
        const std::string png = std::string(tmp ? tmp : "/tmp") + "/prompt.png";
        EXPECT_TRUE(t::SaveGrab(w, png));
        QImage img(QString::fromStdString(png));
        EXPECT_FALSE(img.isNull());
        return img.convertToFormat(QImage::Format_ARGB32);
    }
    // A fully transparent pixel may be stored as black, so alpha is checked as well.
    static bool IsDark(QRgb px) { return qAlpha(px) > 128 && qGray(px) < 128; }
    // The leftmost and rightmost dark pixel columns within rows [top, bottom).
    static std::pair<int, int> DarkColumns(const QImage& img, int top, int bottom, int from = 0) {
        // Both stay -1 if no dark pixel is found. `from` lets a caller start past the icon, whose
        // own dark pixels could otherwise count as text.
        int left = -1, right = -1;
        for (int x = from; x < img.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (IsDark(img.pixel(x, y))) {
                    if (left < 0) left = x;
                    right = x;
                }
        return {left, right};
    }
};

TEST_F(PromptPicture, IconAndTextStandWhereTheLayoutPutsThem) {
    const QImage img = Draw("保存课堂资料失败了！", 4);  // 10 characters
    ASSERT_EQ(img.size(), QSize(416, 216));
    // The failure icon (red) fills the square at 85,65.
    const QColor icon = img.pixelColor(85 + 23, 65 + 6);
    EXPECT_GT(icon.red(), 200);
    EXPECT_LT(icon.green(), 120);
    EXPECT_NE(img.pixelColor(80, 88).red(), icon.red());  // left of the icon: background
    // The text row: dark glyphs from 141 and within the 200 pixels after it.
    const auto [left, right] = DarkColumns(img, 78, 100, 85 + 46);
    // The scan starts at 131, the icon's right edge. The first dark column must fall in the first
    // 20-pixel character cell and the last one in the final two cells.
    EXPECT_GE(left, 141);
    EXPECT_LT(left, 141 + 20);
    EXPECT_GT(right, 141 + 160);
    EXPECT_LE(right, 141 + 200);
    // Nothing dark left of the icon on the message rows.
    EXPECT_EQ(DarkColumns(img, 60, 110).first >= 85, true);
}

TEST_F(PromptPicture, TwoLineMessageIsDrawnOnTwoCentredLines) {
    const QImage img = Draw("您当前身份没有权限使用本系统，请联系管理员！", 2);
    // Both lines of 11 characters fill 131 .. 351, one at 60, one at 96.
    for (const int top : {60, 96}) {
        SCOPED_TRACE(top);
        const auto [left, right] = DarkColumns(img, top, top + 22, 75 + 46);
        EXPECT_GE(left, 131);
        EXPECT_LT(left, 131 + 20);
        EXPECT_GT(right, 131 + 180);
        EXPECT_LE(right, 131 + 220);
    }
    // The gap between the lines stays empty.
    EXPECT_EQ(DarkColumns(img, 84, 94, 75 + 46).first, -1);
}

TEST_F(PromptPicture, LongMessageIsDrawnWhole) {
    std::string message;
    for (int i = 0; i < 30; ++i) message += "长";
    const QImage img = Draw(message, 1);
    ASSERT_EQ(img.width(), 600 + 76);
    // The text runs from 71 to 671, so a last dark column past 631 shows that the end of the
    // message was drawn.
    const auto [left, right] = DarkColumns(img, 78, 100, 15 + 46);
    EXPECT_GE(left, 71);
    EXPECT_GT(right, 71 + 560);
    EXPECT_LT(right, img.width() - 4);  // the last glyph is inside the window
}

}  // namespace
}  // namespace crest::dialogs
