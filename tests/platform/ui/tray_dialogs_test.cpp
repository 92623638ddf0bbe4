// The tray icon's messages and the file dialogs' seam.

#include <gtest/gtest.h>

#include "harness/ui_test.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/tray_icon.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

// Lies in the range for a program's own messages, so the icon's posts can be told from the
// window's standard ones.
constexpr win::MessageId kTrayMsg = win::kWmUser + 100;

class TrayAndDialogs : public harness::UiTest {};

TEST_F(TrayAndDialogs, TrayClicksAndItsMenuPostToTheWindow) {
    std::vector<std::tuple<win::MessageId, win::Wparam, win::Lparam>> got;
    win::MessageWindow window(win::WindowSpec::Of("TrayHost", "TrayHost"), [&](win::Message& m) {
        // The create message comes while the window is being made and is no part of what the tray
        // posts.
        if (m.id != win::kWmCreate) got.emplace_back(m.id, m.wparam, m.lparam);
        return win::Lresult{0};
    });
    // The 7 is the icon's id, which comes back as wparam in its messages.
    TrayIcon tray(window.hwnd(), kTrayMsg, 7);
    EXPECT_TRUE(tray.SetIcon("sample/icon.png"));
    EXPECT_FALSE(tray.SetIcon("sample/no-such-icon.png"));
    tray.SetToolTip("课堂");
    tray.SetMenu({{2031, "退出"}});
    tray.Show();
    // The icon counts as shown once Show was called, even with no notification area to put it in.
    EXPECT_TRUE(tray.IsShown());
    EXPECT_FALSE(TrayIcon::Available());  // offscreen has no notification area
    tray.PopupMenu();
    EXPECT_FALSE(tray.IsMenuOpen());

    EXPECT_TRUE(tray.Click(win::kWmLButtonDblClk));
    EXPECT_TRUE(tray.Click(win::kWmRButtonUp));
    EXPECT_TRUE(tray.ChooseMenuItem(2031));
    // The menu has no item 2032, so nothing is posted for it.
    EXPECT_FALSE(tray.ChooseMenuItem(2032));
    // Messages are posted, not sent, so they arrive only when the queue runs.
    drive::ProcessEvents();
    using Row = std::tuple<win::MessageId, win::Wparam, win::Lparam>;
    // For the icon, lparam is the mouse message itself: 515 is the left double-click and 517 the
    // right button's release. A menu choice comes as a command with the item's id in wparam.
    EXPECT_EQ(got, (std::vector<Row>{
                       {kTrayMsg, 7, 515}, {kTrayMsg, 7, 517}, {win::kWmCommand, 2031, 0}}));
}

TEST_F(TrayAndDialogs, FileDialogsTakeTheTestsAnswers) {
    // Answers are used up in order, one per dialog: two opens, a save and a cancel.
    drive::FileDialogAnswers answers;
    answers.Open({"/tmp/a.png", "/tmp/b.png"});
    answers.Open({"/tmp/c.png", "/tmp/d.png"});
    answers.Save("/tmp/out.png");
    answers.Cancel();

    OpenFileRequest open;
    open.title = "选择图片";
    open.filters = {{"图片", {"*.png", "*.jpg"}}};
    open.multiple = true;
    EXPECT_EQ(ChooseFilesToOpen(open), (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));
    open.multiple = false;  // one file at most when one is asked for
    EXPECT_EQ(ChooseFilesToOpen(open), (std::vector<std::string>{"/tmp/c.png"}));
    SaveFileRequest save;
    save.suggestedName = "截图.png";
    EXPECT_EQ(ChooseFileToSave(save), "/tmp/out.png");
    EXPECT_EQ(ChooseFileToSave(save), std::nullopt);  // cancelled
    EXPECT_EQ(ChooseFileToSave(save), std::nullopt);  // nothing left: cancelled
    // Five requests against four answers: a dialog that finds no answer left is recorded as well.
    ASSERT_EQ(answers.Requests().size(), 5u);
    EXPECT_EQ(answers.Requests()[0].open.title, "选择图片");
    EXPECT_EQ(answers.Requests()[0].open.filters.at(0).patterns.at(1), "*.jpg");
    EXPECT_TRUE(answers.Requests()[2].save);
    EXPECT_EQ(answers.Requests()[2].saveAs.suggestedName, "截图.png");
}

TEST_F(TrayAndDialogs, OffscreenWithNoAnswerADialogIsCancelledNotWaitedFor) {
    // Cancelling gives an empty list when opening files and nullopt for the other two dialogs.
    EXPECT_TRUE(ChooseFilesToOpen({}).empty());
    EXPECT_EQ(ChooseFileToSave({}), std::nullopt);
    EXPECT_EQ(ChooseFolder({}), std::nullopt);
}

}  // namespace
}  // namespace crest::ui
