// The layer's widget controls, the ones a window hosts in a WndHost: what
// each tells its window and when.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "harness/ui_test.h"
#include "platform/ui/line_field.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"

namespace crest::ui {
namespace {

constexpr win::MessageId kDone = 0x0400 + 77;

// A window of the layer that records the messages it gets.
class Recorder {
  public:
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
    std::vector<Got> got;

  private:
    win::MessageWindow window_;
};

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
        Recorder window([&](win::Message&) { seen.push_back(field.text().toStdString()); });
        field.SetEnterMessage(window.hwnd(), kDone);
        // The field's own Enter handling empties it: the window still sees the answer.
        QObject::connect(&field, &QLineEdit::returnPressed, &field, [&] { field.clear(); });
        field.setText("42");
        Key(&field, c.key, c.text);
        if (c.tells) {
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

}  // namespace
}  // namespace crest::ui
