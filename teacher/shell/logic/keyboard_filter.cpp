#include "shell/keyboard_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "common/titles/window_titles.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/server_setting_model.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

constexpr const char* kVideoCtrlTitle = crest::titles::kVideoCtrl;

KeyboardFilter* g_filter = nullptr;  // GUI thread only

KeyDecision Post(crest::win::Hwnd target, crest::win::MessageId message, bool swallow) {
    return {swallow, target, message};
}

KeyDecision PageTurn(crest::win::MessageId message, bool lecture_hidden, const FindByTitle& find) {
    if (lecture_hidden) return {};
    if (crest::win::Hwnd lecture = find(crest::titles::kLecture))
        return Post(lecture, message, true);
    if (crest::win::Hwnd main = find(crest::titles::kGroupConsole))
        return Post(main, message, true);
    return {};
}

}  // namespace

KeyDecision DecideKey(int key, KeyStroke stroke, bool lecture_hidden, const FindByTitle& find) {
    const bool down = stroke == KeyStroke::kDown;
    const bool up = stroke == KeyStroke::kUp;
    if ((key == kVkReturn || key == kVkTab) && up) {
        if (crest::win::Hwnd set = find(kServerSetTitle))
            return Post(set, key == kVkReturn ? kWmServerSetEnterMsg : kWmServerSetTabMsg, false);
        return {};
    }
    if (key == kVkSpace && up) {
        crest::win::Hwnd video = find(kVideoCtrlTitle);
        if (video != 0 && find(crest::titles::kAskQuestion) == 0)
            return Post(video, kWmVideoSpaceMsg, true);
        return {};
    }
    if ((key == kVkUp || key == kVkPrior) && down) {
        KeyDecision turn = PageTurn(kWmPageUpMsg, lecture_hidden, find);
        return turn;
    }
    if ((key == kVkDown || key == kVkNext) && down)
        return PageTurn(kWmPageDownMsg, lecture_hidden, find);
    if (key == kVkLeftWin || key == kVkRightWin) return {true, 0, 0};
    if (key == kVkUp) return {true, 0, 0};
    return {};
}

int VirtualKeyFromQt(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Tab:
            return kVkTab;
        case Qt::Key_Space:
            return kVkSpace;
        case Qt::Key_PageUp:
            return kVkPrior;
        case Qt::Key_PageDown:
            return kVkNext;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return kVkLeftWin;
        case Qt::Key_Super_R:
            return kVkRightWin;
        default:
            return kVkNone;
    }
}

bool HandleKey(int key, KeyStroke stroke) {
    const KeyDecision decision =
        DecideKey(key, stroke, g_bLectureHidden.load(),
                  [](std::string_view title) { return crest::win::FindWindowByTitle(title); });
    if (decision.target != 0) crest::win::PostMessage(decision.target, decision.message, 0, 0);
    return decision.swallow;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the top-level window first and is then handed on to its
    // widgets (and their parents); looking at it once, at the window, keeps
    // one key from posting twice.
    if (!watched->isWindowType()) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key_event = static_cast<QKeyEvent*>(event);
    const int key = VirtualKeyFromQt(key_event->key());
    if (key == kVkNone) return false;
    KeyStroke stroke = event->type() == QEvent::KeyPress ? KeyStroke::kDown : KeyStroke::kUp;
    // Qt reports an auto-repeat as a release and a press; only the press counts.
    if (stroke == KeyStroke::kUp && key_event->isAutoRepeat()) return false;
    if ((key_event->modifiers() & Qt::AltModifier) != 0) stroke = KeyStroke::kOther;
    return HandleKey(key, stroke);
}

bool InstallKeyboardFilter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    if (g_filter == nullptr) {
        g_filter = new KeyboardFilter(app);
        app->installEventFilter(g_filter);
    }
    return true;
}

void RemoveKeyboardFilter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (g_filter == nullptr) return;
    if (app != nullptr) app->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
}

}  // namespace lectern
