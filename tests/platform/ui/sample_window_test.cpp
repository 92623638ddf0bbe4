/*
 * Drives a window built from the sample skin through layout, painting, notifications, scrolling,
 * run-time rows and hosted windows. The fixture makes a fresh window for each test; the tests send
 * it input and check control positions, grabbed pixels or the log that the recording window keeps.
 * Positions are in window coordinates and rest on the 400 by 300 size the skin gives. Steps within
 * a test build on each other, so a moved control, a new selection or a cleared log is the starting
 * point of the next check.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>

#include "platform/gfx/image_codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/list.h"
#include "platform/ui/test_driver.h"
#include "platform/win/window.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

namespace t = crest::ui::testing;

class SampleWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        // A zero width and height leave the size to the skin. A failed assert in SetUp keeps the
        // test body from running without a window.
        ASSERT_NE(w_.Create(0, "SampleWindow", {win::Rect{0, 0, 0, 0}, true}), 0u);
        t::ProcessEvents();
    }
    // The name must exist in the skin, as the found control is used straight away.
    QRect Pos(const char* name) { return w_.FindControl(name)->GetPos(); }
    test::RecordingWindow w_;
};

TEST_F(SampleWindow, ControlsSitWhereTheSkinPutsThem) {
    EXPECT_EQ(w_.GetRect(), (win::Rect{0, 0, 400, 300}));
    EXPECT_EQ(w_.GetTitle(), "SampleWindow");
    EXPECT_EQ(Pos("header"), QRect(0, 0, 400, 30));
    EXPECT_EQ(Pos("title"), QRect(0, 0, 120, 30));
    EXPECT_EQ(Pos("closeBtn"), QRect(370, 0, 30, 30));
    // The spacer takes what the title and close button leave of the header: 400 - 120 - 30 = 250.
    EXPECT_EQ(Pos("spacer"), QRect(120, 0, 250, 30));
    EXPECT_EQ(Pos("body"), QRect(0, 30, 400, 270));
    // Floating controls count from their container's corner.
    EXPECT_EQ(Pos("okBtn"), QRect(10, 40, 80, 30));
    // Rows stack 24 pixels apart, at 140, 164 and 188. The button in row 2 ends at the row's right
    // edge: 150 + 40 = 10 + 180.
    EXPECT_EQ(Pos("row0"), QRect(10, 140, 180, 24));
    EXPECT_EQ(Pos("row1"), QRect(10, 164, 180, 24));
    EXPECT_EQ(Pos("row2Btn"), QRect(150, 188, 40, 24));
    EXPECT_EQ(Pos("page1"), QRect(200, 200, 190, 30));
    // Only the selected tab page has a place; the other one's rectangle is empty.
    EXPECT_TRUE(Pos("page0").isEmpty());
    EXPECT_EQ(Pos("tile1"), QRect(70, 230, 60, 30));

    // Attributes set at run time place the control again, as the prompt
    // window moves its icon and text: "pos" x,y with r,b of 0 keeps the size.
    Control* ok = w_.FindControl("okBtn");
    // The body starts at 0,30, so 159,150 inside it is 159,180 in the window.
    ok->SetAttribute("pos", "159,150,0,0");
    EXPECT_EQ(Pos("okBtn"), QRect(159, 180, 80, 30));
    ok->SetAttribute("width", "200");
    EXPECT_EQ(Pos("okBtn"), QRect(159, 180, 200, 30));
    // A position left of the container is kept, not clamped to 0; 78 + 30 gives 108.
    ok->SetAttribute("pos", "-9,78,0,0");
    EXPECT_EQ(Pos("okBtn").topLeft(), QPoint(-9, 108));
    // The body gives up what the header gains: 300 - 40 = 260.
    w_.FindControl("header")->SetAttribute("height", "40");
    EXPECT_EQ(Pos("body"), QRect(0, 40, 400, 260));
    // A hidden control leaves no gap: the spacer moves to 0 and grows by the title's 120, from 250
    // to 370.
    w_.FindControl("title")->SetVisible(false);
    EXPECT_EQ(Pos("spacer"), QRect(0, 0, 370, 40));
}

TEST_F(SampleWindow, PngGrabShowsTheSkinAtItsPositions) {
    const std::string path = QDir::tempPath().toStdString() + "/sample.png";
    ASSERT_TRUE(t::SaveGrab(w_, path));
    QImage img;
    std::string error;
    ASSERT_TRUE(gfx::LoadImageFile(path, &img, &error)) << error;
    // The probes use fixed points as far out as 388,142 and 5,295, so the size has to be right
    // before a pixel is read.
    ASSERT_EQ(img.size(), QSize(400, 300));
    struct Probe {
        QPoint at;
        QRgb colour;
        const char* what;
    } probes[] = {
        {{300, 5}, qRgb(0x1e, 0x3c, 0x78), "header background"},
        {{372, 2}, qRgb(0x20, 0x60, 0xd0), "close button normal image"},
        {{12, 42}, qRgb(0x20, 0x60, 0xd0), "ok button normal image"},
        {{102, 42}, qRgb(0xf0, 0x80, 0x10), "selected option"},
        {{162, 42}, qRgb(0xdd, 0xdd, 0xdd), "unselected option"},
        {{202, 202}, qRgb(0x00, 0xaa, 0x00), "selected tab page"},
        {{12, 232}, qRgb(0xff, 0x00, 0x00), "tile 0"},
        {{72, 232}, qRgb(0x00, 0xff, 0x00), "tile 1"},
        {{132, 232}, qRgb(0x00, 0x00, 0xff), "tile 2"},
        {{332, 237}, qRgb(0xc0, 0x10, 0x10), "icon picture"},
        {{302, 237}, qRgb(0xff, 0x00, 0x00), "first GIF frame"},
        {{202, 142}, qRgb(0x20, 0xb0, 0x40), "progress fore image (value 50)"},
        {{388, 142}, qRgb(0xff, 0xff, 0xff), "progress remainder"},
        {{5, 295}, qRgb(0xf0, 0xf0, 0xf0), "root background"},
    };
    // Setting the top byte makes the alpha opaque, as qRgb does, so that only the colours are
    // compared.
    for (const auto& p : probes)
        EXPECT_EQ(img.pixel(p.at) | 0xff000000u, p.colour)
            << p.what << " at " << p.at.x() << "," << p.at.y() << " is " << std::hex
            << img.pixel(p.at);

    // Hover and press change the button's image.
    ASSERT_TRUE(t::Hover(w_, "okBtn"));
    // The point 12,42 is two pixels inside the button's corner at 10,40, so one place shows the
    // normal, hover and pressed images in turn.
    EXPECT_EQ(t::Grab(w_).pixel(12, 42) | 0xff000000u, qRgb(0x20, 0xb0, 0x40));
    // 50,55 is the middle of the 80 by 30 button. Down and up are sent apart so that the pressed
    // image can be grabbed between them.
    w_.InputMouse(ControlEvent::kMouseDown, QPoint(50, 55));
    EXPECT_EQ(t::Grab(w_).pixel(12, 42) | 0xff000000u, qRgb(0x10, 0x30, 0x70));
    w_.InputMouse(ControlEvent::kMouseUp, QPoint(50, 55));
    // The GIF's next frame is blue.
    auto* gif = w_.Find<GifAnim>("gif");
    ASSERT_EQ(gif->FrameCount(), 2);
    // Stepping the frame by hand keeps this check free of the GIF's own timing.
    gif->AdvanceFrame();
    EXPECT_EQ(t::Grab(w_).pixel(302, 237) | 0xff000000u, qRgb(0, 0, 255));
}

TEST_F(SampleWindow, NotificationsCarryTheControlsNameAndType) {
    // "windowinit" came with the first show.
    ASSERT_FALSE(w_.log.empty());
    // A log entry is the notification's type, the sender's name and the sender's class, joined by
    // colons.
    EXPECT_EQ(w_.log.front(), "windowinit:root:VerticalLayout");
    w_.log.clear();

    ASSERT_TRUE(t::Click(w_, "okBtn"));
    // The whole log is compared, so an extra notification fails too. Focus changes are not in it,
    // because recordFocus is false by default.
    EXPECT_EQ(w_.log, (std::vector<std::string>{"buttondown:okBtn:Button", "click:okBtn:Button"}));
    EXPECT_EQ(w_.last.sender, w_.FindControl("okBtn"));

    // An option reports the click first, then its new selection; the group's
    // other option is unselected with its own "selectchanged".
    w_.log.clear();
    // Starts as true, so the check below also fails if the click never reaches the handler.
    bool selectedDuringClick = true;
    w_.onNotify = [&](NotifyMsg& m) {
        if (m.type == "click" && m.senderName == "opt2")
            selectedDuringClick = w_.Find<Option>("opt2")->IsSelected();
    };
    ASSERT_TRUE(t::Click(w_, "opt2"));
    // The handler refers to a local variable and the window outlives the test body, so it is taken
    // off here.
    w_.onNotify = nullptr;
    EXPECT_FALSE(selectedDuringClick);
    EXPECT_EQ(w_.log,
              (std::vector<std::string>{"buttondown:opt2:Option", "click:opt2:Option",
                                        "selectchanged:opt1:Option", "selectchanged:opt2:Option"}));
    EXPECT_FALSE(w_.Find<Option>("opt1")->IsSelected());
    EXPECT_TRUE(w_.Find<Option>("opt2")->IsSelected());

    auto* check = w_.Find<CheckBox>("check");
    EXPECT_TRUE(t::Click(w_, "check"));
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(t::Click(w_, "check"));
    EXPECT_FALSE(check->IsChecked());

    w_.log.clear();
    ASSERT_TRUE(t::Type(w_, "edit", "ab中"));
    EXPECT_EQ(w_.FindControl("edit")->GetText(), "ab中");
    // One notification per character, not per byte: the text has three characters but five bytes
    // in UTF-8.
    EXPECT_EQ(std::count(w_.log.begin(), w_.log.end(), "textchanged:edit:Edit"), 3);
    // Typing left the focus in the edit, so the key goes there. It removes the whole last
    // character, all three of its bytes.
    t::PressKey(w_, Qt::Key_Backspace);
    EXPECT_EQ(w_.FindControl("edit")->GetText(), "ab");
    t::PressKey(w_, Qt::Key_Return);
    EXPECT_EQ(w_.last.type, "return");
    ASSERT_TRUE(t::Type(w_, "rich", "x"));
    // In the rich edit Return adds a line break, where the plain edit above reported "return".
    t::PressKey(w_, Qt::Key_Return);
    EXPECT_TRUE(t::Type(w_, "rich", "y"));
    EXPECT_EQ(w_.FindControl("rich")->GetText(), "x\ny");

    w_.log.clear();
    t::ClickAt(w_, QPoint(185, 120));  // the slider's right end
    EXPECT_EQ(w_.log, (std::vector<std::string>{"movevaluechanged:slider:Slider",
                                                "valuechanged:slider:Slider"}));
    // A click at the right end jumps straight to the maximum, 100.
    EXPECT_EQ(w_.Find<Slider>("slider")->GetValue(), 100);

    w_.log.clear();
    ASSERT_TRUE(t::Click(w_, "row1"));
    EXPECT_EQ(w_.log, (std::vector<std::string>{"itemclick:row1:ListLabelElement",
                                                "itemselect:list:List"}));
    // For "itemselect", wparam carries the index of the chosen row.
    EXPECT_EQ(w_.last.wparam, 1u);
    EXPECT_EQ(w_.Find<List>("list")->GetCurSel(), 1);
    // A button inside a row is its own control.
    w_.log.clear();
    ASSERT_TRUE(t::Click(w_, "row2Btn"));
    // Only the last entry is checked, so this holds whether or not other notifications come before
    // the click.
    EXPECT_EQ(w_.log.back(), "click:row2Btn:Button");

    auto* combo = w_.Find<Combo>("combo");
    ASSERT_TRUE(t::Click(w_, "combo"));
    EXPECT_TRUE(combo->IsDropped());
    w_.log.clear();
    ASSERT_TRUE(t::Click(w_, "comboB"));
    // Choosing an item closes the drop-down, and the combo takes over the item's index and text.
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetText(), "选项二");
    EXPECT_EQ(w_.log.back(), "itemselect:combo:Combo");

    // Disabled and hidden controls take no clicks.
    w_.FindControl("okBtn")->SetEnabled(false);
    w_.log.clear();
    // Click is true here although nothing is logged: its result does not tell whether the control
    // reacted. For the hidden button below it is false.
    EXPECT_TRUE(t::Click(w_, "okBtn"));
    EXPECT_TRUE(w_.log.empty());
    w_.FindControl("okBtn")->SetVisible(false);
    EXPECT_FALSE(t::Click(w_, "okBtn"));
}

TEST_F(SampleWindow, TabsScrollingAndEllipsis) {
    auto* tabs = w_.Find<TabLayout>("tabs");
    // The skin starts on page1, so this is a real change, and page0 gets the rectangle that page1
    // had.
    ASSERT_TRUE(tabs->SelectItem(0));
    EXPECT_EQ(Pos("page0"), QRect(200, 200, 190, 30));
    EXPECT_EQ(t::Grab(w_).pixel(202, 202) | 0xff000000u, qRgb(255, 0, 0));
    // An index with no page is refused.
    EXPECT_FALSE(tabs->SelectItem(5));

    auto* scroller = w_.FindControl("scroller")->AsContainer();
    // Four rows of 26 pixels make 104, of which 60 are in view, so 44 are left to scroll.
    EXPECT_EQ(scroller->GetScrollRange().height(), 4 * 26 - 60);
    const int firstTop = scroller->GetItemAt(0)->GetPos().top();
    // A negative delta scrolls down, which moves the rows up and makes their top smaller.
    w_.InputWheel(QPoint(240, 240), -120);
    EXPECT_LT(scroller->GetItemAt(0)->GetPos().top(), firstTop);
    // A position past the end is held at the largest one, here 44.
    scroller->SetScrollPos(QPoint(0, 1000));
    EXPECT_EQ(scroller->GetScrollPos().y(), scroller->GetScrollRange().height());

    // The long label is cut with an ellipsis, so its last pixels stay clear.
    const QImage img = t::Grab(w_);
    const Control* label = w_.FindControl("longLabel");
    EXPECT_TRUE(label->EndEllipsis());
    // Stays -1 if no dark pixel is found, so a blank label fails the first check below. Columns
    // are scanned from left to right, so the last value stored is the rightmost dark one.
    int inkRight = -1;
    // A QRect's right and bottom edges belong to it, hence the <= in both loops.
    for (int x = label->GetPos().left(); x <= label->GetPos().right(); ++x)
        for (int y = label->GetPos().top(); y <= label->GetPos().bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128) inkRight = x;
    EXPECT_GT(inkRight, label->GetPos().left());
    EXPECT_LE(inkRight, label->GetPos().right());
}

TEST_F(SampleWindow, ControlsAddedAndRemovedInCode) {
    auto* list = w_.Find<List>("list");
    auto row = std::make_unique<ListLabelElement>();
    row->SetName("added");
    row->SetAttribute("height", "24");
    row->SetText("新行");
    // The list owns the row after the move and the local pointer is empty, so the row is looked up
    // by name from here on. Going in at index 0, it pushes row0 down by its height, from 140 to
    // 164.
    ASSERT_TRUE(list->AddAt(std::move(row), 0));
    EXPECT_EQ(Pos("added"), QRect(10, 140, 180, 24));
    EXPECT_EQ(Pos("row0"), QRect(10, 164, 180, 24));
    // A click handler that removes the clicked row is safe.
    w_.onNotify = [&](NotifyMsg& m) {
        // The row is removed while its own click is still being reported, so the sender must stay
        // usable until that is done.
        if (m.type == "itemclick" && m.senderName == "added") list->Remove(m.sender);
    };
    ASSERT_TRUE(t::Click(w_, "added"));
    w_.onNotify = nullptr;
    t::ProcessEvents();
    EXPECT_EQ(w_.FindControl("added"), nullptr);
    EXPECT_EQ(Pos("row0"), QRect(10, 140, 180, 24));
}

TEST_F(SampleWindow, HostedWidgetFollowsItsControl) {
    auto* host = w_.Find<WndHost>("host");
    auto* child = new QWidget;
    host->AttachWidget(child);
    // The window's widget is now the child's parent, and with that Qt deletes the child along with
    // it.
    EXPECT_EQ(child->parentWidget(), w_.Widget());
    EXPECT_EQ(child->geometry(), QRect(300, 260, 90, 35));
    host->SetVisible(false);
    // isVisibleTo asks about the child relative to the window, so the answer does not hang on the
    // window itself being on screen.
    EXPECT_FALSE(child->isVisibleTo(w_.Widget()));

    // A window of the window layer is re-parented and placed the same way.
    class Plain : public win::WindowProc {
        win::Lresult Handle(win::Message& m) override { return win::DefWindowProc(m); }
    } proc;
    win::WindowSpec spec;
    spec.class_name = "Hosted";
    // The window is given the address of proc, so it has to be destroyed before proc goes out of
    // scope, as the last line does.
    const win::Hwnd h = win::CreateWindow(spec, &proc);
    ASSERT_NE(h, 0u);
    // The host was hidden above and has to show again before the next window is placed in it.
    host->SetVisible(true);
    host->AttachWindow(h);
    EXPECT_EQ(win::GetParent(h), w_.GetHWND());
    EXPECT_EQ(win::GetWindowInfo(h)->rect, (win::Rect{300, 260, 90, 35}));
    win::DestroyWindow(h);
}

}  // namespace
}  // namespace crest::ui
