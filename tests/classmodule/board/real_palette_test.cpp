// The Normal pen's "tool" opens the real palette of libkitbag.so from the
// program folder; closed by title, it leaves its input and nothing goes to
// the host.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "common/records/tool_messages.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/lectern/exported_functions.h"
#include "harness/ui_test.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "program_folder.h"

namespace deskpanel::testing {
namespace {

namespace win = crest::win;
namespace drive = crest::harness::drive;

class RealPalette : public BoardTest {
  protected:
    static void SetUpTestSuite() { crest::ink::testing::UseOwnProgramFolder(); }
};

TEST_F(RealPalette, OpensFromTheToolButtonAndClosesByTitle) {
    int hostTexts = 0;
    win::WindowSpec spec = win::WindowSpec::Of("HostStandIn", "Aulora");
    spec.visible = true;
    win::MessageWindow host(spec, [&](win::Message& m) {
        if (m.id == crest::WM_HOST_COMMAND_MSG) ++hostTexts;
        return win::DefWindowProc(m);
    });
    ShowEBoardWnd(host.hwnd(), "Normal", "/lesson/board", 5, false);
    Pump();
    auto* bar = crest::harness::FindShown("NormalEpenWnd");
    ASSERT_NE(bar, nullptr);
    bool shown = false;
    crest::harness::WhenShown<crest::ui::SkinnedWindow>(
        "KitbagWnd", [&](crest::ui::SkinnedWindow&) {
            shown = true;
            win::PostMessage(win::FindProcessWindowByTitle("KitbagWnd"), win::kWmClose);
        });
    ASSERT_TRUE(drive::Click(*bar, "tool"));  // returns when the palette has closed
    Pump();
    EXPECT_TRUE(shown);
    EXPECT_EQ(win::FindProcessWindowByTitle("KitbagWnd"), 0u);
    EXPECT_EQ(hostTexts, 0);
    CloseEBoardWnd();
    Pump();
}

}  // namespace
}  // namespace deskpanel::testing
