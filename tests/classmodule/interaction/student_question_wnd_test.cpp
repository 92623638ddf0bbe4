// The students' questions window and its picture viewer, offscreen, with the
// questions handed to the export and posted while it is open.
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "classroom.h"
#include "comm/window_posts.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/student_question_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "harness/temp_dir.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using crest::harness::WaitShown;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;

// The screen as the viewer's windows make it: each shown window drawn at
// its place, the lowest first, with the layered ones' opacity.
void SaveScreen(const std::string& name) {
    QImage screen(1280, 800, QImage::Format_ARGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    const std::vector<ui::SkinnedWindow*> windows = ui::WindowsInZOrder();
    // WindowsInZOrder lists the topmost window first, so the walk goes backwards to paint the
    // lowest first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->IsVisible()) continue;
        const win::Rect r = (*it)->GetRect();
        painter.drawImage(QPoint(r.x, r.y), drive::Grab(**it));
    }
    painter.end();
    screen.save(QString::fromStdString(GrabFile(name)));
}

class StudentQuestions : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Ten pixels a byte, whatever fonts the machine has.
        ui::SetTextWidthMeasure([](const QFont&, const std::string& text) {
            // Bytes, not characters: a Chinese character of three UTF-8 bytes is 30 wide.
            return static_cast<int>(text.size()) * 10;
        });
    }
    void TearDown() override {
        // The measure would otherwise stay in force for the tests after this one.
        ui::SetTextWidthMeasure({});
        BoardTest::TearDown();
    }
    std::string Picture(const std::string& name, int w, int h, QColor colour) {
        const std::string path = dir.File(name);
        fs::create_directories(fs::path(path).parent_path());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    static crest::StudentQuestionItem Question(std::string text, std::string image1 = {},
                                               std::string image2 = {}) {
        crest::StudentQuestionItem q;
        q.sStudentIP = "127.0.0.2";
        q.sStudentName = "李明";
        q.sStudentID = "ST001";
        q.sQuestion = std::move(text);
        q.sImage1 = std::move(image1);
        q.sImage2 = std::move(image2);
        q.sTime = "2024-03-01 08:00:00";
        return q;
    }
    static ui::Control* Row(StudentQuestionWnd& w, int i) {
        return w.Find<ui::Container>("client")->GetItemAt(i);
    }
    // The shown viewer window of that title.
    template <class T = ui::SkinnedWindow>
    static T* Viewer(const char* title) {
        return WaitShown<T>(title);
    }

    crest::harness::TempDir dir{"dpquestions"};
};

// StudentQuestion runs until its window closes, so the checks are handed to WhenShown before the
// call. The flag `checked` is set at the end of the step: a failing ASSERT leaves just the lambda,
// and the flag shows whether the step got that far.
TEST_F(StudentQuestions, RowsStackBelowEachOtherAndNewQuestionsJoinThem) {
    const std::string photo = Picture("photos/ST001.png", 60, 40, Qt::blue);
    std::vector<crest::StudentQuestionItem> items = {
        Question(""), Question(std::string(100, 'a'), Picture("a.png", 400, 300, Qt::red))};
    // One photo that exists and one that does not, for the two pictures label_1 can show: a copy
    // of the photo, or question/photo.png.
    items[0].sStudentPhoto = photo;
    items[1].sStudentPhoto = dir.File("missing.png");
    bool checked = false;
    WhenShown<StudentQuestionWnd>("StudentQuestionWnd", [&](StudentQuestionWnd& w) {
        EXPECT_FALSE(w.Find<ui::Control>("placeholder")->IsVisible());
        ASSERT_EQ(w.Find<ui::Container>("client")->GetCount(), 2);
        // An empty text: a row of 70 pixels, the next one 100 lower.
        EXPECT_EQ(Row(w, 0)->GetFixedPos(), (ui::Quad{30, 30, 780, 100}));
        EXPECT_EQ(Row(w, 0)->FindControl("text_1")->GetFixedHeight(), 1);
        // One line of 1000 pixels counts two: height 43, and a picture row.
        EXPECT_EQ(Row(w, 1)->FindControl("text_1")->GetFixedHeight(), 43);
        EXPECT_EQ(Row(w, 1)->FindControl("content")->GetFixedHeight(), 43);
        EXPECT_EQ(Row(w, 1)->GetFixedPos(), (ui::Quad{30, 130, 780, 342}));
        // The first row is 70 high with a text of 1. The second is 69 + 43 for its text + 100 for
        // the picture row = 212, from 130 to 342, and the next place is 30 lower, 372.
        EXPECT_EQ(w.nextTop(), 372);
        // The photo is shown from a copy made beside it, named with a 1 before the extension.
        EXPECT_EQ(Row(w, 0)->FindControl("label_1")->BkImage(),
                  "file='" + dir.File("photos/ST0011.png") + "'");
        EXPECT_TRUE(fs::exists(dir.File("photos/ST0011.png")));
        EXPECT_EQ(Row(w, 1)->FindControl("label_1")->BkImage(), "question/photo.png");
        EXPECT_EQ(Row(w, 1)->FindControl("label_2")->GetText(), "李明");
        EXPECT_EQ(Row(w, 1)->FindControl("label_3")->GetText(), "2024-03-01 08:00:00");
        ui::Control* thumb = Row(w, 1)->FindControl("button_1");
        EXPECT_TRUE(thumb->IsVisible());
        EXPECT_FALSE(Row(w, 1)->FindControl("button_2")->IsVisible());
        // The button carries the original's path and its number among the pictures, parted by a
        // comma, while the thumbnail is drawn from the copy "a1.png".
        EXPECT_EQ(thumb->GetUserData(), dir.File("a.png") + ",0");
        EXPECT_EQ(thumb->BkImage(), "file='" + dir.File("a1.png") + "'");

        // A question that arrives now gets the next place and picture number.
        ASSERT_TRUE(crest::comm::PostToolWindowMsg(
            "StudentQuestionWnd", Question("为什么？", "", Picture("b.png", 50, 50, Qt::green))));
        // The posted question becomes a row once the message loop has run, so the third row may be
        // read after this wait and not before.
        ASSERT_TRUE(WaitUntilUi([&] { return w.Find<ui::Container>("client")->GetCount() == 3; }));
        EXPECT_EQ(Row(w, 2)->GetFixedPos().t, 372);
        // Numbers count pictures, not rows: the first row has none, "a.png" is 0 and this one is
        // 1. It is the question's second picture, hence button_2.
        EXPECT_EQ(Row(w, 2)->FindControl("button_2")->GetUserData(), dir.File("b.png") + ",1");
        EXPECT_EQ(w.lastQuestion().sQuestion, "为什么？");
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("student_questions.png")));
        checked = true;
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    StudentQuestion(0, &items);
    EXPECT_TRUE(checked);
    EXPECT_EQ(FindShown("StudentQuestionWnd"), nullptr);
}

TEST_F(StudentQuestions, AnEmptyListShowsThePlaceholderUntilAQuestionComes) {
    WhenShown<StudentQuestionWnd>("StudentQuestionWnd", [&](StudentQuestionWnd& w) {
        EXPECT_TRUE(w.Find<ui::Control>("placeholder")->IsVisible());
        EXPECT_EQ(w.GetRect(),
                  (win::Rect{(kScreenWidth - 835) / 2, (kScreenHeight - 645) / 2, 835, 645}));
        ASSERT_TRUE(crest::comm::PostToolWindowMsg("StudentQuestionWnd", Question("x")));
        ASSERT_TRUE(WaitUntilUi([&] { return !w.Find<ui::Control>("placeholder")->IsVisible(); }));
        w.Close(1);
    });
    // No list at all is taken like an empty one.
    StudentQuestion(0, nullptr);
}

TEST_F(StudentQuestions, OnePictureOpensWithoutArrowsAndItsBarZoomsAndTurnsIt) {
    // The picture's folder holds a comma: the viewer opens the whole path.
    const std::string picture = Picture("x,y/a.png", 400, 300, Qt::red);
    // The button's data then ends in "x,y/a.png,0", so the number has to be cut off at the last
    // comma.
    std::vector<crest::StudentQuestionItem> items = {Question("看图", picture)};
    // A window that bears the title MaskWnd but is not the viewer's; it must outlive the viewer's
    // close.
    StandInWindow otherMask("MaskWnd");
    bool checked = false;
    WhenShown<StudentQuestionWnd>("StudentQuestionWnd", [&](StudentQuestionWnd& w) {
        ASSERT_TRUE(drive::Click(w, "button_1"));
        auto* pic = Viewer<PicWnd>("PicWnd");
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->view().path(), picture);
        // Centred on the 1280 by 800 screen: (1280 - 400) / 2 = 440, (800 - 300) / 2 = 250.
        EXPECT_EQ(pic->GetRect(), (win::Rect{440, 250, 400, 300}));
        EXPECT_TRUE(pic->IsTopmost());
        EXPECT_EQ(pic->Find<ui::Label>("main")->BkImage(), "file='" + picture + "'");
        EXPECT_EQ(FindShown("ImageLeftWnd"), nullptr);
        EXPECT_EQ(FindShown("ImageRightWnd"), nullptr);
        auto* bar = Viewer("ImageControlWnd");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetRect(), (win::Rect{480, 602, 320, 48}));

        // Twenty steps of 0.05, the step the arrow test sees for enlarging, would bring 1.0 to
        // nothing, but the picture stays at about 0.05.
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(drive::Click(*bar, "reduce"));
        ASSERT_TRUE(WaitUntilUi([&] { return pic->view().zoom().factor() < 0.051; }));
        // One pixel under the 20 by 15 of an exact 0.05, still centred: (1280 - 19) / 2 = 630,
        // (800 - 14) / 2 = 393.
        EXPECT_EQ(pic->GetRect(), (win::Rect{630, 393, 19, 14}));
        ASSERT_TRUE(drive::Click(*bar, "turnleft"));
        // A turn sets the zoom back to 1.0 and swaps the sides, so the 400 by 300 picture is now
        // 300 by 400.
        ASSERT_TRUE(WaitUntilUi([&] { return pic->view().zoom().factor() == 1.0; }));
        EXPECT_EQ(pic->GetRect(), (win::Rect{490, 200, 300, 400}));
        EXPECT_TRUE(fs::exists(pic->view().path()));

        // Both handles are taken before the close, since `pic` must not be used once its window is
        // gone.
        const win::Hwnd mask = w.viewerMask();
        const win::Hwnd picture_window = pic->GetHWND();
        ASSERT_TRUE(drive::Click(*bar, "close"));
        ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(mask); }));
        EXPECT_FALSE(win::IsWindow(picture_window));
        EXPECT_TRUE(otherMask.alive());
        EXPECT_TRUE(w.IsVisible());
        checked = true;
        w.Close(1);
    });
    StudentQuestion(0, &items);
    EXPECT_TRUE(checked);
}

TEST_F(StudentQuestions, TheArrowsStepThroughThePicturesOfAllRows) {
    const std::string first = Picture("a.png", 400, 300, Qt::red);
    const std::string wide = Picture("wide.png", 2560, 800, Qt::darkCyan);
    // The first row has a first picture and the second row a second one; the arrows go through the
    // pictures of all rows, so these two are neighbours.
    std::vector<crest::StudentQuestionItem> items = {Question("一", first),
                                                     Question("二", "", wide)};
    bool checked = false;
    WhenShown<StudentQuestionWnd>("StudentQuestionWnd", [&](StudentQuestionWnd& w) {
        ASSERT_TRUE(drive::Click(w, "button_1"));
        auto* pic = Viewer<PicWnd>("PicWnd");
        auto* left = Viewer<ImageLeftWnd>("ImageLeftWnd");
        auto* right = Viewer<ImageRightWnd>("ImageRightWnd");
        ASSERT_TRUE(pic && left && right);
        EXPECT_EQ(left->GetRect(), (win::Rect{215, 362, 76, 76}));
        // The arrows mirror each other: 215 from the left, 1280 - 989 - 76 = 215 from the right,
        // and (800 - 76) / 2 = 362 down.
        EXPECT_EQ(right->GetRect(), (win::Rect{989, 362, 76, 76}));
        auto* prev = left->Find<ui::Button>("prev");
        auto* next = right->Find<ui::Button>("next");
        EXPECT_FALSE(prev->IsEnabled());
        EXPECT_EQ(prev->GetToolTip(), "已是第一张");
        EXPECT_TRUE(next->IsEnabled());
        SaveScreen("picture_viewer.png");

        // The zoom stays when the next picture comes.
        win::PostMessage(pic->GetHWND(), UM_WND_COMMAND, 0, kEnlarge);
        ASSERT_TRUE(drive::Click(*right, "next"));
        ASSERT_TRUE(WaitUntilUi([&] { return pic->view().path() == wide; }));
        // At half size the 2560 by 800 picture fits the screen's width as 1280 by 400, at y (800 -
        // 400) / 2 = 200. The factor of 1.05 is kept but does not make the window wider than the
        // screen.
        EXPECT_EQ(pic->GetRect(), (win::Rect{0, 200, 1280, 400}));
        EXPECT_NEAR(pic->view().zoom().factor(), 1.05, 1e-9);
        EXPECT_FALSE(next->IsEnabled());
        EXPECT_EQ(next->GetToolTip(), "已是最后一张");
        // The left arrow is a window of its own and may follow after the picture has changed, so
        // it is waited for.
        ASSERT_TRUE(WaitUntilUi([&] { return prev->IsEnabled(); }));
        EXPECT_EQ(prev->GetToolTip(), "上一张");

        ASSERT_TRUE(drive::Click(*left, "prev"));
        ASSERT_TRUE(WaitUntilUi([&] { return pic->view().path() == first; }));
        EXPECT_FALSE(prev->IsEnabled());
        ASSERT_TRUE(WaitUntilUi([&] { return next->IsEnabled(); }));
        EXPECT_EQ(next->GetToolTip(), "下一张");
        checked = true;
        w.Close(1);
    });
    StudentQuestion(0, &items);
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace deskpanel::testing
