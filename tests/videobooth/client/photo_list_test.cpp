// Photos: taken into the photo folder and listed, shown instead of the
// live picture and back, turned, handed to the teacher program through
// class.ini or saved into a folder; the photo folder goes at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "booth_window_recorder.h"
#include "client_test_support.h"
#include "common/dialogs/generic_tip_wnd.h"
#include "dorided/booth_messages.h"
#include "platform/text/profile.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

namespace fs = std::filesystem;
using testing::BoothWindowRecorder;
using testing::Camera;

class PhotoListTest : public testing::ClientTest {
  protected:
    // Doc Camera stands first and these tests store no other choice, so Open starts with it at
    // 1280*720, its first size.
    void SetUp() override {
        ClientTest::SetUp();
        media::InstallFakeCameras(
            {Camera("Doc Camera", {"1280*720", "640*480"}), Camera("Second", {"640*480"})});
    }
    // Clicks the item at the 0-based place as a pointer would.
    void ClickItem(int position) {
        PhotoWnd& list = *client_->photoList();
        // The position counts from 0, while shownPhoto and the record ids count from 1. The click
        // goes to the centre of the item through the list window, not to the control directly.
        const ui::Control* item = list.Find<ui::List>("photo")->GetItemAt(position);
        ASSERT_NE(item, nullptr);
        harness::drive::ClickAt(list, item->GetPos().center());
        harness::drive::ProcessEvents();
    }
    ui::CheckBox* ItemCheck(int position) {
        // The item has to exist, as its pointer is used unchecked; a control of another type gives
        // null.
        return dynamic_cast<ui::CheckBox*>(
            client_->photoList()->Find<ui::List>("photo")->GetItemAt(position)->FindControl(
                "choose"));
    }
};

TEST_F(PhotoListTest, PhotosAreListedNumberedAcrossSwitchesAndRecordTheirTurn) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    ASSERT_TRUE(TakePhoto());
    PhotoWnd* list = client.photoList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_EQ(RectOf(list->GetHWND()), (win::Rect{1520, 0, 400, 1010}));
    EXPECT_FALSE(client.expand()->IsVisible());
    EXPECT_EQ(list->ItemCount(), 2);
    ASSERT_EQ(PhotoFiles().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Read back from disk: the file has the camera's own 1280 x 720, not the 1831 x 1030 it is
        // shown at.
        const cv::Mat photo = cv::imread(list->ItemPicture(i));
        EXPECT_EQ(photo.cols, 1280);
        EXPECT_EQ(photo.rows, 720);
        EXPECT_EQ(list->ItemPicture(i), client.photos()[i].path);
    }
    EXPECT_NE(client.photos()[0].path, client.photos()[1].path);
    EXPECT_EQ(client.toolbar()->LastPhotoPath(), client.photos()[1].path);
    EXPECT_EQ(client.photos()[0].view, (PictureView{44, 0, 1831, 1030, 1831, 1030, 0, 0, 0}));

    Post(WM_BOOTH_SETTINGS);
    Post(WM_BOOTH_DEVICE_CHOSEN, 0, std::make_unique<ChosenEntry>("Second", 1));
    ASSERT_EQ(client.currentDevice(), "Second");
    // Turned after the switch, so that a 640 x 480 picture is taken on its side: 480 x 640 pixels,
    // shown at 1030 x 1373. Its id is 3 because numbering runs on across cameras.
    Post(WM_BOOTH_ROTATE_LEFT);
    ASSERT_TRUE(TakePhoto());
    const PhotoRecord& turned = client.photos()[2];
    EXPECT_EQ(turned.id, 3);
    EXPECT_EQ(turned.pixelWidth, 480);
    EXPECT_EQ(turned.pixelHeight, 640);
    EXPECT_EQ(turned.view.width, 1030);  // 1373 x 1030 on its side
    EXPECT_EQ(turned.view.height, 1373);
    EXPECT_EQ(list->ItemCount(), 3);
}

TEST_F(PhotoListTest, AnItemShowsItsPhotoAndASecondClickGoesBackToLive) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    ClickItem(0);
    EXPECT_TRUE(client.photoMode());
    EXPECT_EQ(client.shownPhoto(), 1);
    EXPECT_FALSE(client.video()->IsVisible());
    EXPECT_TRUE(client.picture()->IsVisible());
    EXPECT_EQ(RectOf(client.picture()->GetHWND()), (win::Rect{44, 0, 1831, 1030}));
    EXPECT_EQ(client.picture()->PagePicture(0), client.photos()[0].path);
    EXPECT_FALSE(client.toolbar()->FindControl("take_photograph")->IsEnabled());
    PhotoWnd& list = *client.photoList();
    ui::Control* marker = list.Find<ui::List>("photo")->GetItemAt(0)->FindControl("straight");
    EXPECT_TRUE(marker->IsVisible());

    // Zoom and drag now move the picture window, not the live picture.
    Post(WM_BOOTH_ZOOM_IN);
    EXPECT_EQ(RectOf(client.picture()->GetHWND()), (win::Rect{-139, -103, 2197, 1236}));
    EXPECT_EQ(RectOf(client.video()->GetHWND()), (win::Rect{44, 0, 1831, 1030}));
    // Back at x = 44, the drag by 1826 reaches 1870 and is pulled back to 1800 at the release,
    // just as with the live picture. The photo's record takes over the final position.
    Post(WM_BOOTH_ZOOM_OUT);
    client.InputMouse(ui::ControlEvent::kMouseDown, QPoint(100, 100));
    client.InputMouse(ui::ControlEvent::kMouseMove, QPoint(100 + 1826, 100));
    client.InputMouse(ui::ControlEvent::kMouseUp, QPoint(100 + 1826, 100));
    EXPECT_EQ(RectOf(client.picture()->GetHWND()), (win::Rect{1800, 0, 1831, 1030}));
    EXPECT_EQ(client.photos()[0].view.x, 1800);

    // Clicking the item already shown leaves photo mode, hides the marker and enables
    // photographing again.
    ClickItem(0);
    EXPECT_FALSE(client.photoMode());
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_TRUE(client.video()->IsVisible());
    EXPECT_FALSE(client.picture()->IsVisible());
    EXPECT_TRUE(client.toolbar()->FindControl("take_photograph")->IsEnabled());
}

TEST_F(PhotoListTest, TurnsOfAPhotoMakeEachAngleOnce) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    ClickItem(0);
    // Three turns give 90, 180 and 270 degrees, each with a file and a page of its own at angle /
    // 90; page 0 is the photo as taken.
    for (int i = 0; i < 3; ++i) Post(WM_BOOTH_ROTATE_RIGHT);
    EXPECT_EQ(client.picture()->ShownPage(), 3);
    const std::size_t files = PhotoFiles().size();
    EXPECT_EQ(files, 4u);  // the photo and its three turns
    // The step back to 180 finds the file made by the second turn, so the number of files stays at
    // four.
    Post(WM_BOOTH_ROTATE_LEFT);
    EXPECT_EQ(client.picture()->ShownPage(), 2);
    EXPECT_EQ(PhotoFiles().size(), files);
    const PhotoRecord& record = client.photos()[0];
    EXPECT_EQ(record.angle, 180);
    // Each quarter turn swaps width and height; three right and one left make four swaps, which
    // cancel out.
    EXPECT_EQ(record.pixelWidth, 1280);  // four quarter turns
    EXPECT_EQ(record.pixelHeight, 720);
    EXPECT_EQ(RectOf(client.picture()->GetHWND()), (win::Rect{44, 0, 1831, 1030}));
    // The array of turned files has no slot for 0 degrees, so the 180 degrees of page 2 are at 180
    // / 90 - 1 = 1.
    EXPECT_EQ(client.picture()->PagePicture(2), record.turned[1]);
    // The list shows the turned picture, and a hand-off would copy it.
    EXPECT_EQ(client.photoList()->ItemPicture(0), record.turned[1]);
    EXPECT_EQ(cv::imread(record.turned[1]).cols, 1280);
    EXPECT_EQ(client.turns().count(), 0) << "the live picture did not turn";
}

// The command line carries the teacher's window handle as text and the target folder; with them
// the list offers the class button in place of the save button. Both recorders exist before the
// click, so the message and the close request have windows to reach.
TEST_F(PhotoListTest, HandingOffTwoCheckedPhotosWritesClassIniTellsTheTeacherAndCloses) {
    BoothWindowRecorder teacher("TeacherWnd");
    BoothWindowRecorder frame(kFrameTitle);
    const std::string folder = tmp_.path() + "/课堂";
    fs::create_directories(folder);
    ClientWnd& client = Open(BoothCommandLine({std::to_string(teacher.hwnd()), folder}));
    ASSERT_TRUE(TakePhoto());
    ASSERT_TRUE(TakePhoto());
    PhotoWnd& list = *client.photoList();
    EXPECT_TRUE(list.FindControl("class")->IsVisible());
    EXPECT_FALSE(list.FindControl("btnSave")->IsVisible());
    EXPECT_TRUE(list.Find<ui::CheckBox>("chooseall")->IsChecked());

    ASSERT_TRUE(harness::drive::Click(list, "class"));
    harness::drive::ProcessEvents();
    const std::string a = fs::path(client.photos()[0].path).filename().string();
    const std::string b = fs::path(client.photos()[1].path).filename().string();
    // A bar follows each name, the last one included, and the names carry no folder.
    EXPECT_EQ(text::ReadProfileString(folder + "/class.ini", "ClassSet", "Imgs"),
              a + "|" + b + "|");
    EXPECT_TRUE(fs::exists(folder + "/" + a));
    EXPECT_TRUE(fs::exists(folder + "/" + b));
    EXPECT_EQ(teacher.Count(WM_BOOTH_IMAGES_MSG), 1);
    EXPECT_EQ(frame.Count(win::kWmClose), 1);
}

TEST_F(PhotoListTest, AHandOffThatCannotCopyOrHasNothingCheckedPromptsAndTheBoothStays) {
    BoothWindowRecorder teacher("TeacherWnd");
    BoothWindowRecorder frame(kFrameTitle);
    // Neither folder level exists, so the copy fails. No class.ini is left behind, neither the
    // teacher nor the frame gets a message, and the photo itself remains in the photo folder.
    const std::string folder = tmp_.path() + "/missing/inner";
    ClientWnd& client = Open(BoothCommandLine({std::to_string(teacher.hwnd()), folder}));
    ASSERT_TRUE(TakePhoto());
    PhotoWnd& list = *client.photoList();

    ExpectPrompt();
    ASSERT_TRUE(harness::drive::Click(list, "class"));
    harness::drive::ProcessEvents();
    EXPECT_EQ(prompts_, (std::vector<std::string>{"图片复制失败！"}));
    EXPECT_FALSE(fs::exists(folder + "/class.ini"));
    EXPECT_EQ(teacher.Count(WM_BOOTH_IMAGES_MSG), 0);
    EXPECT_EQ(frame.Count(win::kWmClose), 0);
    EXPECT_EQ(PhotoFiles().size(), 1u);

    // Nothing checked.
    ASSERT_TRUE(harness::drive::Click(list, "chooseall"));
    EXPECT_FALSE(ItemCheck(0)->IsChecked());
    ExpectPrompt();
    ASSERT_TRUE(harness::drive::Click(list, "class"));
    harness::drive::ProcessEvents();
    // The vector still holds the first prompt, so the new one is at the back.
    EXPECT_EQ(prompts_.back(), "请选择图片进行上课！");
    EXPECT_EQ(teacher.Count(WM_BOOTH_IMAGES_MSG), 0);
}

TEST_F(PhotoListTest, CheckBoxesFollowEachOtherAndANewPhotoIsChecked) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    ASSERT_TRUE(TakePhoto());
    PhotoWnd& list = *client.photoList();
    auto* all = list.Find<ui::CheckBox>("chooseall");
    // One unchecked item is enough to clear the box for all. The photo taken next arrives checked
    // but cannot set that box, as item 1 is still clear; checking item 1 completes the set and
    // checks the box again.
    harness::drive::ClickAt(list, ItemCheck(1)->GetPos().center());
    EXPECT_FALSE(ItemCheck(1)->IsChecked());
    EXPECT_FALSE(all->IsChecked());
    ASSERT_TRUE(TakePhoto());
    EXPECT_TRUE(ItemCheck(2)->IsChecked());
    EXPECT_FALSE(all->IsChecked());
    harness::drive::ClickAt(list, ItemCheck(1)->GetPos().center());
    EXPECT_TRUE(all->IsChecked());
}

TEST_F(PhotoListTest, SavingCopiesBehindTheWaitingBoxAndEndsWithTheTip) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    ASSERT_TRUE(TakePhoto());
    PhotoWnd& list = *client.photoList();
    EXPECT_FALSE(list.FindControl("class")->IsVisible());
    // Items start checked, so this click takes the first photo out; at the end the second is found
    // in the folder and the first is not.
    harness::drive::ClickAt(list, ItemCheck(0)->GetPos().center());

    const std::string folder = tmp_.path() + "/saved";
    fs::create_directories(folder);
    // The answer is prepared before the click, because the click is what opens the folder dialog.
    harness::drive::FileDialogAnswers answers;
    answers.Folder(folder);
    ASSERT_TRUE(harness::drive::Click(list, "btnSave"));
    std::string tip;
    // The tip follows the copying, so events are run until it shows; its text is read at once,
    // while the window still exists.
    ASSERT_TRUE(harness::WaitUntilUi([&] {
        if (auto* w = harness::FindShown<dialogs::CGenericTipWnd>("GenericTipWnd"))
            tip = w->FindControl("MessageText")->GetText();
        return !tip.empty();
    }));
    EXPECT_EQ(tip, "图片保存成功！");
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].chooseFolder.title, "选择保存路径");
    EXPECT_FALSE(fs::exists(folder + "/" + fs::path(client.photos()[0].path).filename().string()));
    EXPECT_TRUE(fs::exists(folder + "/" + fs::path(client.photos()[1].path).filename().string()));
}

TEST_F(PhotoListTest, TheEndRemovesThePhotoFolderButNoLinkedFolder) {
    ClientWnd& client = Open();
    ASSERT_TRUE(TakePhoto());
    fs::create_directories(tmp_.path() + "/keep");
    // A link inside the photo folder leads to a folder outside it. Clearing the photo folder has
    // to delete the link without following it, or k.txt would be lost.
    fs::create_directory_symlink(tmp_.path() + "/keep", settings_.photoFolder + "/link");
    std::ofstream(tmp_.path() + "/keep/k.txt") << "k";
    // Shows that the photo was there, so that its folder's absence after the reset is the client's
    // doing.
    ASSERT_TRUE(fs::exists(client.photos()[0].path));
    client_.reset();
    // symlink_status examines the path itself without following a link, so even a dangling link
    // left in its place would count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(settings_.photoFolder)));
    EXPECT_TRUE(fs::exists(tmp_.path() + "/keep/k.txt"));
}

}  // namespace
}  // namespace crest::booth
