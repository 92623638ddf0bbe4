#pragma once
// The logic of the console's settings windows, with no widgets:
//   system settings (administrators): which quick login kinds the login
//   form offers ("LoginKind"), the login pass phrase ("LoginPwd", kept in
//   its protected form, common/passphrase) and the platform's address;
//   teaching settings (teachers): the class name, the lecture tool bar's
//   side and the colour scheme, kept in the teacher's set-up record;
//   the signal prompt's "don't ask again", kept there too.

#include <optional>
#include <string>

#include "webservices/web_records.h"

namespace lectern {

class ConsoleOwner;

// "setBtn" when no pop-up is open, and while it is.
inline constexpr const char* kSetBtnFirstImage =
    "file='Main/更多设置-初始.png' source='1,1,31,31' dest='0,0,30,30' ";
inline constexpr const char* kSetBtnOpenImage =
    "file='Main/更多设置-经过.png' source='1,1,31,31' dest='0,0,30,30' ";

// The system window's two boxes for a "LoginKind" number; nullopt for a
// number the window does not know (the skin's state stays). The pass-phrase
// edit is shown exactly while the pass-phrase box is checked.
struct LoginKindBoxes {
    bool pass_phrase = false;
    bool any_text = false;
    bool operator==(const LoginKindBoxes&) const = default;
};
std::optional<LoginKindBoxes> BoxesOfLoginKind(int kind);
// "0", "2", "4" or "6".
std::string LoginKindOf(const LoginKindBoxes& boxes);

// The pass-phrase edit after a change: a last character that is not an
// ASCII letter or digit is removed (typed text so holds letters and digits;
// a pasted text is judged by its last character alone).
std::string FilterPassPhraseText(const std::string& text);

// "a.b.c.d:port": exactly one ':' with text on both sides, and four dotted
// parts before it. Nullopt otherwise.
struct ServerAddress {
    std::string ip;
    std::string port;
};
std::optional<ServerAddress> ReadServerText(const std::string& text);

// The system settings window's loading and saving, over the registry store.
class SystemSettingsLogic {
  public:
    struct Shown {
        std::optional<LoginKindBoxes> boxes;
        std::string server_text;  // address ':' port
    };
    // Reads "LoginKind", "WebServiceIP" and "WebServicePort". The stored
    // pass phrase is never shown back: the edit starts empty.
    Shown Load();

    enum class Saved {
        kClose,       // nothing else to say
        kNeedPhrase,  // "请先设置登录口令！": nothing written
        kBadServer,  // "服务器地址格式错误，请重新输入！" (the login values are written)
        kServerChanged,  // "服务器修改成功，请重启教学系统！"
    };
    // An empty `phrase` keeps the stored one; a checked pass-phrase box needs
    // a phrase typed or stored.
    Saved Save(const LoginKindBoxes& boxes, const std::string& phrase,
               const std::string& server_text);

  private:
    std::string shown_server_text_;
};

// The set-up record's `Remark` after the teaching settings: side '#' scheme
// '#' and the old third and fourth parts, or "#1#1" after a `Remark` of
// other than four parts.
std::string TeachRemark(const std::string& old_remark, const std::string& side,
                        const std::string& scheme);
// After "don't ask again" of the signal prompt: the third part becomes "2"
// ("2#1#2#1" for a `Remark` of other than four parts).
std::string NoSignalPromptRemark(const std::string& old_remark);

// What the teaching settings window starts from and what it was left with.
struct TeachSettings {
    std::string class_name;  // the teacher program's "ClassName"
    std::string side;        // "1" left, "2" right
    std::string scheme;      // "1" to "4"
};
TeachSettings LoadTeachSettings(ConsoleOwner& console);
// "ConfirmBtn": stores the class name and the set-up record (on the platform
// and in the console), and when the class name changed rebuilds the
// teacher-start text, publishes the in-class information and, below 5303 or
// on 6300, sends the text to the messaging service. Empty side or scheme
// keep the console's.
void ApplyTeachSettings(ConsoleOwner& console, const TeachSettings& loaded,
                        const TeachSettings& chosen, TeacherSetupInfo setup);

// The signal prompt confirmed with "don't ask again": the set-up record
// (on the platform and in the console) and the console's preference.
void ApplyNoSignalPrompt(ConsoleOwner& console, const std::string& web_base,
                         TeacherSetupInfo setup);

}  // namespace lectern
