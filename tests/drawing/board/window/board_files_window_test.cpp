// The board window's part of files and paste: the save dialogs, the message
// box of a document that does not open, and left Ctrl+A pasting the
// clipboard's picture with UM_IMAGE_PASTED to the parent.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>

#include "board_window_fixture.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/window/paint_dlg.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"
#include "platform/ui/message_box.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

// Adds nothing to the base, which brings OpenBoard, the data folder and the recording parent; it
// gives these tests a suite name of their own.
class BoardFilesWindowTest : public testing::BoardWindowTest {};

TEST_F(BoardFilesWindowTest, SaveDialogsOfferTheirFormats) {
    PaintDlg* dlg = OpenBoard();
    ASSERT_NE(dlg, nullptr);
    // The answers are queued ahead and used up in order, one per dialog. An empty path makes
    // SaveImage and SaveDocument ask for a name, and the cancelled third dialog makes SaveImage
    // return false.
    drive::FileDialogAnswers answers;
    answers.Save(data.File("shown.jpg"));
    answers.Save(data.File("drawing.crd"));
    answers.Cancel();
    EXPECT_TRUE(dlg->Board().SaveImage(""));
    EXPECT_TRUE(dlg->Board().SaveDocument(""));
    EXPECT_FALSE(dlg->Board().SaveImage(""));
    ASSERT_EQ(answers.Requests().size(), 3u);
    const ui::SaveFileRequest& picture = answers.Requests()[0].saveAs;
    EXPECT_EQ(picture.suggestedName, "未命名");
    EXPECT_EQ(picture.defaultExtension, "bmp");
    ASSERT_EQ(picture.filters.size(), 3u);
    EXPECT_EQ(picture.filters[2].label, "JPG 图片格式");
    EXPECT_EQ(answers.Requests()[1].saveAs.filters.at(0).patterns,
              std::vector<std::string>{"*.crd"});
    QImage saved;
    ASSERT_TRUE(gfx::LoadImageFile(data.File("shown.jpg"), &saved));
    EXPECT_TRUE(std::filesystem::exists(data.File("drawing.crd")));
    dlg->Destroy();
}

TEST_F(BoardFilesWindowTest, ADocumentThatDoesNotOpenSaysSoInAMessageBox) {
    PaintDlg* dlg = OpenBoard();
    ASSERT_NE(dlg, nullptr);
    std::string shown;
    // The handler is registered before OpenDocument because the box comes up inside that call. The
    // text is compared straight afterwards with no event processing in between, so it must have
    // been stored by then.
    harness::WhenShown<ui::MessageBoxWnd>(kBoardMessageTitle, [&](ui::MessageBoxWnd& box) {
        shown = box.Text();
        EXPECT_TRUE(drive::Click(box, "okBtn"));
    });
    EXPECT_FALSE(dlg->Board().OpenDocument(data.File("missing")));
    EXPECT_EQ(shown, "无法打开文件！");
    dlg->Destroy();
}

TEST_F(BoardFilesWindowTest, LeftControlAPastesTheClipboardPicture) {
    PaintDlg* dlg = OpenBoard();
    ASSERT_NE(dlg, nullptr);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    QGuiApplication::clipboard()->setImage(picture);
    drive::ClickAt(*dlg, QPoint(700, 500), ui::MouseButton::kRight);  // where the pointer is
    // The right click above is there to place the pointer; whatever it sent to the parent is
    // dropped, so that the list compared below holds just what the paste sends.
    parent.received.clear();
    drive::KeyDown(*dlg, Qt::Key_Control);
    drive::KeyDown(*dlg, Qt::Key_A, ui::kModControl);
    drive::ProcessEvents();
    auto* image = dynamic_cast<CImageEntity*>(dlg->Board().Drawing().At(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_pt1, (Point{700, 500}));
    // The pasted picture starts at the pointer and keeps its 30 by 20 pixels: 700 + 30 = 730 and
    // 500 + 20 = 520.
    EXPECT_EQ(image->m_pt2, (Point{730, 520}));
    ASSERT_EQ(parent.Ids(), std::vector<win::MessageId>{UM_IMAGE_PASTED});
    EXPECT_EQ(parent.texts, std::vector<std::string>{data.File("StuImage.jpg")});
    // This point lies 10 pixels inside the picture on both axes; the green may differ from 200 by
    // up to 8.
    const QRgb shown = drive::Grab(*dlg).pixel(710, 510);
    EXPECT_NEAR(qGreen(shown), 200, 8);
    // The clipboard is shared by the whole application, so the picture must not stay there for a
    // later test.
    QGuiApplication::clipboard()->clear();
    dlg->Destroy();
}

}  // namespace
}  // namespace crest::ink
