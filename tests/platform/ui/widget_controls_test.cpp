// The layer's widget controls, the ones a window hosts in a WndHost: what
// each tells its window and when.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <string>
#include <vector>

#include "harness/ui_test.h"
#include "platform/ui/line_field.h"
#include "platform/ui/menu.h"
#include "platform/ui/painted_widget.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"

namespace crest::ui {
namespace {

// Lies above 0x0400 so that Recorder's filter lets it through.
constexpr win::MessageId kDone = 0x0400 + 77;

// A window of the layer that records the messages it gets.
class Recorder {
  public:
    // The window procedure keeps only ids from 0x0400 up and kWmCommand, so creation, show and
    // other system messages never disturb the counts in got. The optional callback runs inside the
    // procedure, after the record is stored, which lets a test sample other state at the moment of
    // delivery. Whatever the id, DefWindowProc gives the result.
    explicit Recorder(std::function<void(win::Message&)> also = nullptr)
        : window_(win::WindowSpec::Of("WidgetRecorder", "WidgetRecorder"),
                  [this, also = std::move(also)](win::Message& m) {
                      if (m.id >= 0x0400 || m.id == win::kWmCommand) {
                          got.push_back({m.id, m.wparam, m.lparam});
                          if (also) also(m);
                      }
                      return win::DefWindowProc(m);
                  }) {}
    win::Hwnd hwnd() const { return window_.hwnd(); }

    struct Got {
        win::MessageId id;
        win::Wparam wparam;
        win::Lparam lparam;
    };
    // Declared before window_, so it exists before the first message can arrive and outlives the
    // window.
    std::vector<Got> got;

  private:
    win::MessageWindow window_;
};

// Sends a press and then a release straight to the widget. sendEvent returns after the widget has
// handled the event, so neither focus nor a turn of the event loop is needed.
void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

namespace drive = harness::drive;

class WidgetControls : public harness::UiTest {};

TEST_F(WidgetControls, EnterInALineFieldTellsTheWindowBeforeTheFieldActs) {
    struct Case {
        int key;
        QString text;
        bool tells;
    } cases[] = {
        {Qt::Key_Return, "\r", true},
        {Qt::Key_Enter, "\r", true},
        {Qt::Key_A, "a", false},
        {Qt::Key_Escape, "", false},
    };
    for (const Case& c : cases) {
        LineField field;
        std::vector<std::string> seen;
        // Reads the field while the message is being delivered, not afterwards. That is how the
        // test tells the order: "42" here means the message came before returnPressed cleared the
        // text.
        Recorder window([&](win::Message&) { seen.push_back(field.text().toStdString()); });
        field.SetEnterMessage(window.hwnd(), kDone);
        // The field's own Enter handling empties it: the window still sees the answer.
        QObject::connect(&field, &QLineEdit::returnPressed, &field, [&] { field.clear(); });
        field.setText("42");
        Key(&field, c.key, c.text);
        if (c.tells) {
            // No events were processed since the key, so the message must have been delivered
            // during the key press itself.
            ASSERT_EQ(window.got.size(), 1u) << c.key;
            EXPECT_EQ(window.got[0].id, kDone);
            EXPECT_EQ(seen, std::vector<std::string>{"42"});
            EXPECT_EQ(field.text(), "");
        } else {
            EXPECT_TRUE(window.got.empty()) << c.key;
        }
    }
    LineField alone;  // no window: Enter is only the field's
    Key(&alone, Qt::Key_Return, "\r");
}

// Items 40 x 18, red under the pointer and blue otherwise.
class ColouredMenu : public Menu {
  public:
    using Menu::Menu;
    using Menu::OwnerDraw;
    QSize MeasureItem() const override { return {40, 18}; }
    void DrawItem(QPainter& p, const QRect& rect, const QString&, bool selected) const override {
        p.fillRect(rect, selected ? Qt::red : Qt::blue);
    }
};

TEST_F(WidgetControls, AChosenMenuItemIsPostedToItsOwnerWithItsId) {
    Recorder owner;
    // The items are triggered in reverse, so the ids 7 and then 32773 show that posts keep the
    // order of the choices. 32773 is above 32767, the largest signed 16-bit value, so it also
    // shows that a large id arrives without turning negative.
    ColouredMenu menu(owner.hwnd());
    menu.AppendItem(32773, "first");
    menu.AppendItem(7, "second");
    const auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    actions[1]->trigger();
    actions[0]->trigger();
    EXPECT_TRUE(owner.got.empty());  // posted, not sent
    drive::ProcessEvents();
    ASSERT_EQ(owner.got.size(), 2u);
    EXPECT_EQ(owner.got[0].id, win::kWmCommand);
    EXPECT_EQ(owner.got[0].wparam, 7u);
    EXPECT_EQ(owner.got[1].wparam, 32773u);

    // An owner that is gone, or none, hears nothing and nothing fails.
    ColouredMenu orphan(0);
    orphan.AppendItem(1, "x")->trigger();
    drive::ProcessEvents();
}

TEST_F(WidgetControls, AnOwnerDrawnMenuMeasuresAndDrawsEveryItem) {
    ColouredMenu menu(0);
    menu.AppendItem(1, "a");
    menu.AppendItem(2, "b");
    menu.OwnerDraw();
    const auto actions = menu.actions();
    for (QAction* a : actions) EXPECT_EQ(menu.actionGeometry(a).size(), QSize(40, 18));
    // No frame or margin: the first item starts at the menu's corner.
    EXPECT_EQ(menu.actionGeometry(actions[0]).topLeft(), QPoint(0, 0));
    // Makes the second item the selected one, so DrawItem should paint it red and leave the first
    // blue.
    menu.setActiveAction(actions[1]);
    const QImage shown = menu.grab().toImage();
    // The centre of a 40 x 18 item at the corner is (19, 8), well inside the fill. The mask in the
    // comparisons below drops the alpha byte and leaves 0xRRGGBB.
    const QPoint first = menu.actionGeometry(actions[0]).center();
    const QPoint second = menu.actionGeometry(actions[1]).center();
    EXPECT_EQ(shown.pixel(first) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown.pixel(second) & 0xFFFFFF, 0xFF0000u);
}

// Every case starts at 20 in the range 0 to 40 with a page of 10, so a page up should report 20 -
// 10 = 10 and a page down 30. The handler hears the position the action would reach, and its
// return value becomes the bar's value. The answer 25 equals none of the reached positions, so
// finding it in the bar proves that the answer was used.
TEST_F(WidgetControls, AScrollBarReportsEachActionAsAScrollCodeAndTakesTheAnswer) {
    ScrollBar bar(true);
    bar.SetScrollInfo(0, 40, 10, 20);
    EXPECT_EQ(bar.pageStep(), 10);
    struct Case {
        QAbstractSlider::SliderAction action;
        int code;
        int reached;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepSub, ScrollBar::kLineUp, 19},
        {QAbstractSlider::SliderSingleStepAdd, ScrollBar::kLineDown, 21},
        {QAbstractSlider::SliderPageStepSub, ScrollBar::kPageUp, 10},
        {QAbstractSlider::SliderPageStepAdd, ScrollBar::kPageDown, 30},
        {QAbstractSlider::SliderToMinimum, ScrollBar::kTop, 0},
        {QAbstractSlider::SliderToMaximum, ScrollBar::kBottom, 40},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> heard;
        // The handler holds a reference to this round's heard, so it must be replaced before the
        // bar is touched in the next round.
        bar.SetHandler([&](int code, int pos) {
            heard.push_back({code, pos});
            return 25;  // the owner puts the bar elsewhere
        });
        // Brings the bar back from the 25 of the round before. The handler is already set, so the
        // single entry expected in heard also shows that this call reports nothing.
        bar.SetScrollInfo(0, 40, 10, 20);
        bar.triggerAction(c.action);
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{c.code, c.reached}})) << c.action;
        EXPECT_EQ(bar.value(), 25) << c.action;
    }
    // What the owner sets is reported to nobody; an empty range is one place.
    int reports = 0;
    bar.SetHandler([&](int, int pos) {
        ++reports;
        return pos;
    });
    // The maximum 2 lies below the minimum 5 and is raised to it, and a page of 0 becomes 1.
    bar.SetScrollInfo(5, 2, 0, 5);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 5);
    EXPECT_EQ(bar.pageStep(), 1);
}

// A field of at most five characters that keeps Tab and records its keys.
class ShortField : public TextField {
  public:
    // Returning true keeps the key from the field. Both press and release are recorded before that
    // choice, so keys also lists those the field later refuses.
    bool OnKey(const KeyInput& k) override {
        keys.push_back((k.down ? "down:" : "up:") + k.text);
        return k.key == Qt::Key_Tab;
    }
    int MaxChars() const override { return 5; }
    void OnRefused() override { ++refused; }
    // Goes through the field's own insertion of mime data, without touching the system clipboard.
    void Paste(const QString& text) {
        QMimeData data;
        data.setText(text);
        insertFromMimeData(&data);
    }
    std::vector<std::string> keys;
    int refused = 0;
};

TEST_F(WidgetControls, ATextFieldRefusesWhatItCannotTakeAndHandsKeysOnFirst) {
    ShortField field;
    field.resize(300, 200);
    field.show();
    field.setPlainText("abcd");
    // setPlainText leaves the cursor at the start, where the next key would give "eabcd".
    field.moveCursor(QTextCursor::End);
    Key(&field, Qt::Key_E, "e");
    EXPECT_EQ(field.toPlainText(), "abcde");
    Key(&field, Qt::Key_F, "f");  // a sixth character
    EXPECT_EQ(field.toPlainText(), "abcde");
    EXPECT_EQ(field.textCursor().position(), 5);
    EXPECT_EQ(field.refused, 1);
    // Three more characters would make eight. The paste is refused as a whole, not cut to fit, and
    // counts as one refusal.
    field.Paste("xyz");
    EXPECT_EQ(field.toPlainText(), "abcde");
    EXPECT_EQ(field.refused, 2);
    Key(&field, Qt::Key_Tab, "\t");  // kept from the field
    EXPECT_EQ(field.toPlainText(), "abcde");
    // The refused "f" is listed, because OnKey runs before the limit is applied. The paste is not,
    // as it is no key.
    EXPECT_EQ(field.keys,
              (std::vector<std::string>{"down:e", "up:e", "down:f", "up:f", "down:\t", "up:\t"}));

    // Text taller than the field is refused too.
    field.setPlainText("");
    // Leaves room for one line and a few pixels, so "a" fits while the line break from Return
    // would need a second line. The count goes from 2 to 3, so only Return was refused.
    field.resize(300, field.fontMetrics().height() + 4);
    Key(&field, Qt::Key_A, "a");
    EXPECT_TRUE(field.Fits());
    Key(&field, Qt::Key_Return, "\r");
    EXPECT_EQ(field.toPlainText(), "a");
    EXPECT_EQ(field.refused, 3);
}

// A widget that records the pointer as the layer's records.
class Pad : public PaintedWidget {
  public:
    using PaintedWidget::PaintedWidget;
    using PaintedWidget::SetCornerRadius;
    void OnPaint(QPainter& p) override { p.fillRect(rect(), Qt::green); }
    void OnMouse(const MouseInput& e, QPoint screen) override { seen.push_back({e, screen}); }
    void OnResize(QSize size) override { sizes.push_back(size); }
    std::vector<std::pair<MouseInput, QPoint>> seen;
    std::vector<QSize> sizes;
};

TEST_F(WidgetControls, APaintedWidgetHearsThePointerAsTheLayersRecords) {
    Pad pad;
    pad.resize(50, 40);
    pad.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so sizes is filled only
    // after show.
    drive::ProcessEvents();
    ASSERT_FALSE(pad.sizes.empty());
    EXPECT_EQ(pad.sizes.back(), QSize(50, 40));
    // The two points differ in both coordinates, so a mix-up of widget and screen position would
    // fail.
    const QPoint at(7, 9), screen(107, 209);
    // held is the state after the event, as in Qt: a release of the only button passes NoButton,
    // and a move has no button of its own but still lists the held one.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(screen), button, held, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&pad, &e);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    // Qt sends this type in place of the second press of a double click, and the widget must hear
    // it as an ordinary kDown.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);  // a second press
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&pad, &leave);
    const MouseAction want[] = {MouseAction::kDown, MouseAction::kMove, MouseAction::kUp,
                                MouseAction::kDown, MouseAction::kLeave};
    // An exact count, so showing the pad must not have added records of its own.
    ASSERT_EQ(pad.seen.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(pad.seen[i].first.action, want[i]) << i;
        // A leave event carries no position or modifiers, so there is nothing more to compare.
        if (want[i] == MouseAction::kLeave) continue;
        EXPECT_EQ(pad.seen[i].first.pos, at) << i;
        EXPECT_EQ(pad.seen[i].second, screen) << i;
        EXPECT_EQ(pad.seen[i].first.modifiers, static_cast<unsigned>(kModShift)) << i;
    }
    EXPECT_TRUE(pad.seen[0].first.Is(MouseAction::kDown, MouseButton::kRight));
    EXPECT_EQ(pad.seen[1].first.buttons, ButtonBit(MouseButton::kRight));
    EXPECT_TRUE(pad.seen[3].first.Is(MouseAction::kDown, MouseButton::kLeft));
    EXPECT_EQ(pad.grab().toImage().pixel(25, 20) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(WidgetControls, APopupPaintedWidgetStaysOnTopUnfocusedWithItsCornersCut) {
    Pad popup(PaintedWidget::Kind::kTopmostPopup);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    popup.SetCornerRadius(4);
    popup.resize(60, 30);
    popup.show();
    drive::ProcessEvents();
    // In a 60 x 30 popup with radius 4, the corner pixel must be out, while the centre and the
    // middle of the top edge stay in: only the corners are cut.
    const QRegion mask = popup.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(30, 15)));
    EXPECT_TRUE(mask.contains(QPoint(30, 0)));
    // In Qt an empty mask means that none is set, not that the whole widget is hidden.
    EXPECT_TRUE(Pad().mask().isEmpty());  // a child keeps its corners
}

}  // namespace
}  // namespace crest::ui
