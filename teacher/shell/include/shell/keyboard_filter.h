#pragma once
// The keyboard filter of the teacher program: a few keys pressed in any of
// the program's windows become private messages to the program's windows
// found by title (page turns to the lecture screen, Enter and Tab to the
// server-setting window, Space to the video player), and the Windows (Super)
// keys are swallowed. On Linux it is an application-wide Qt event filter, so
// it sees the keys typed into our own windows only; keys typed elsewhere on
// the desktop stay the desktop's.

#include <QObject>
#include <functional>
#include <string_view>

#include "platform/win/types.h"

namespace lectern {

inline constexpr crest::win::MessageId kWmPageUpMsg = 2035;
inline constexpr crest::win::MessageId kWmPageDownMsg = 2036;
inline constexpr crest::win::MessageId kWmVideoSpaceMsg = 2057;

// Key codes as the filter names them (the Windows virtual-key numbers).
enum VirtualKey : int {
    kVkNone = 0,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkSpace = 0x20,
    kVkPrior = 0x21,  // Page Up
    kVkNext = 0x22,   // Page Down
    kVkUp = 0x26,
    kVkDown = 0x28,
    kVkLeftWin = 0x5B,
    kVkRightWin = 0x5C,
};

enum class KeyStroke {
    kDown,   // a plain key press (also an auto-repeat)
    kUp,     // a plain key release
    kOther,  // with Alt held, as system keys are
};

struct KeyDecision {
    bool swallow = false;
    crest::win::Hwnd target = 0;  // where `message` goes; 0 for none
    crest::win::MessageId message = 0;
};

using FindByTitle = std::function<crest::win::Hwnd(std::string_view title)>;

// What the filter does with one key.
KeyDecision DecideKey(int key, KeyStroke stroke, bool lecture_hidden, const FindByTitle& find);

// The filter's key code of a Qt key; kVkNone for the keys it ignores.
int VirtualKeyFromQt(int qt_key);

// Decides with the program's window table and g_bLectureHidden and posts the
// message; true when the key is swallowed.
bool HandleKey(int key, KeyStroke stroke);

class KeyboardFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the running Qt application (once); false without one.
bool InstallKeyboardFilter();
// Removes it (the main window's exit sequence).
void RemoveKeyboardFilter();

}  // namespace lectern
