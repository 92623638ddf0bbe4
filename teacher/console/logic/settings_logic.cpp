#include "console/settings_logic.h"

#include <glog/logging.h>

#include "base/text_helpers.h"
#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "common/passphrase/pass_phrase.h"
#include "console/console_owner.h"
#include "platform/registry/registry.h"
#include "shell/registry_config.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string ReadLocalMachine(const char* key, const char* value) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, key, value);
}

}  // namespace

std::optional<LoginKindBoxes> BoxesOfLoginKind(int kind) {
    switch (kind) {
        case 0:
        case 1:
            return LoginKindBoxes{false, false};
        case 2:
        case 3:
            return LoginKindBoxes{true, false};
        case 4:
        case 5:
            return LoginKindBoxes{false, true};
        case 6:
        case 7:
            return LoginKindBoxes{true, true};
        default:
            return std::nullopt;
    }
}

std::string LoginKindOf(const LoginKindBoxes& boxes) {
    return std::to_string((boxes.pass_phrase ? 2 : 0) + (boxes.any_text ? 4 : 0));
}

std::string FilterPassPhraseText(const std::string& text) {
    if (text.empty() || IsAsciiAlnum(static_cast<unsigned char>(text.back()))) return text;
    // Any other last character (in the ANSI code page an ASCII character
    // stays one ASCII byte, every other is none): its UTF-8 bytes go.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::optional<ServerAddress> ReadServerText(const std::string& text) {
    const auto parts = SplitString(text, ':');
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    if (SplitString(parts[0], '.').size() != 4) return std::nullopt;
    return ServerAddress{parts[0], parts[1]};
}

SystemSettingsLogic::Shown SystemSettingsLogic::Load() {
    Shown shown;
    int kind = -1;
    const std::string stored = ReadLocalMachine(kLoginKey, "LoginKind");
    try {
        std::size_t used = 0;
        kind = std::stoi(stored, &used);
        if (used != stored.size()) kind = -1;
    } catch (const std::exception&) {
        kind = -1;
    }
    shown.boxes = BoxesOfLoginKind(kind);
    shown.server_text = ReadLocalMachine(kWebServiceKey, "WebServiceIP") + ":" +
                        ReadLocalMachine(kWebServiceKey, "WebServicePort");
    shown_server_text_ = shown.server_text;
    return shown;
}

SystemSettingsLogic::Saved SystemSettingsLogic::Save(const LoginKindBoxes& boxes,
                                                     const std::string& phrase,
                                                     const std::string& server_text) {
    // A phrase stored before stays when the edit is left empty.
    if (boxes.pass_phrase && phrase.empty() && ReadLocalMachine(kLoginKey, "LoginPwd").empty())
        return Saved::kNeedPhrase;
    WriteRegString(kLoginKey, "LoginKind", LoginKindOf(boxes));
    if (!phrase.empty()) {
        const std::string protected_form = crest::passphrase::ProtectPassPhrase(phrase);
        if (protected_form.empty() || !WriteRegString(kLoginKey, "LoginPwd", protected_form))
            LOG(ERROR) << "系统设置：登录口令保存失败";
    }
    if (server_text == shown_server_text_) return Saved::kClose;
    const auto address = ReadServerText(server_text);
    if (!address) return Saved::kBadServer;
    WriteRegString(kWebServiceKey, "WebServiceIP", address->ip);
    WriteRegString(kWebServiceKey, "WebServicePort", address->port);
    shown_server_text_ = server_text;
    return Saved::kServerChanged;
}

std::string TeachRemark(const std::string& old_remark, const std::string& side,
                        const std::string& scheme) {
    const auto parts = SplitString(old_remark, '#');
    if (parts.size() == 4) return side + "#" + scheme + "#" + parts[2] + "#" + parts[3];
    return side + "#" + scheme + "#1#1";
}

std::string NoSignalPromptRemark(const std::string& old_remark) {
    const auto parts = SplitString(old_remark, '#');
    if (parts.size() == 4) return parts[0] + "#" + parts[1] + "#2#" + parts[3];
    return "2#1#2#1";
}

TeachSettings LoadTeachSettings(ConsoleOwner& console) {
    const LoginFields login = console.Console().CopyLogin();
    return {ReadLocalMachine(kLecternKey, "ClassName"), login.m_strLayoutSide,
            login.m_strColourScheme};
}

void ApplyTeachSettings(ConsoleOwner& console, const TeachSettings& loaded,
                        const TeachSettings& chosen, TeacherSetupInfo setup) {
    ConsoleState& state = console.Console();
    setup.CourseName = chosen.class_name;
    WriteRegString(kLecternKey, "ClassName", chosen.class_name);
    const std::string side = chosen.side.empty() ? loaded.side : chosen.side;
    const std::string scheme = chosen.scheme.empty() ? loaded.scheme : chosen.scheme;
    if (chosen.class_name != loaded.class_name) {
        if (crest::comm::CCommunicate* hub = console.Hub()) {
            std::string text;
            hub->BuildTeacherStartMessage(text);
            state.EditLogin([&](LoginFields& login) { login.m_strTeacherStart = text; });
            console.StartInClassInfoThread();
            if (crest::comm::ExchangesTeacherStart(state.CopyPlatform().m_nServerVersion))
                hub->SendMtMessage(text);
        } else {
            console.StartInClassInfoThread();
        }
    }
    setup.Remark = TeachRemark(setup.Remark, side, scheme);
    const std::string base = state.CopyPlatform().m_strWebBase;
    if (WebServer::InsertTeacherSetup(base, setup) != 0)
        LOG(ERROR) << "教学设置：InsertTeacherSetup 失败";
    state.EditLogin([&](LoginFields& login) {
        login.m_teacherSetup = setup;
        login.m_strLayoutSide = side;
        login.m_strColourScheme = scheme;
    });
}

void ApplyNoSignalPrompt(ConsoleOwner& console, const std::string& web_base,
                         TeacherSetupInfo setup) {
    setup.Remark = NoSignalPromptRemark(setup.Remark);
    if (WebServer::InsertTeacherSetup(web_base, setup) != 0)
        LOG(ERROR) << "信号源：InsertTeacherSetup 失败";
    console.Console().EditLogin([&](LoginFields& login) {
        login.m_teacherSetup = setup;
        login.m_strSignalPrompt = "2";
    });
}

}  // namespace lectern
