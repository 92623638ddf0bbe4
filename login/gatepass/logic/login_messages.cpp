#include "gatepass/login_messages.h"

namespace gatepass {

LoginMessage MessageFor(LoginMessageId id) {
    switch (id) {
        case LoginMessageId::kEnterAccount:
            return {"请输入账号！", kNoticeTitle};
        case LoginMessageId::kEnterPassword:
            return {"请输入密码！", kNoticeTitle};
        case LoginMessageId::kAccountFormat:
            return {"账号格式错误", kNoticeTitle, MessageIcon::kInformation};
        case LoginMessageId::kPasswordWrong:
            return {"密码输入错误！", kNoticeTitle};
        case LoginMessageId::kEnterPassPhrase:
            return {"请输入口令", kNoticeTitle};
        case LoginMessageId::kPassPhraseWrong:
            return {"口令错误，请重新输入！", kNoticeTitle};
        case LoginMessageId::kEnterAnyText:
            return {"请输入任意字符", kNoticeTitle};
        case LoginMessageId::kLoginFailed:
            return {"登录异常，请重新再试！", kComponentName};
    }
    return {"", kComponentName};
}

LoginMessage ElsewhereMessage(const std::string& account, const std::string& address) {
    return {"账号：" + account + "已在IP为[" + address + "]的电脑上登录！", kNoticeTitle};
}

LoginMessage RefusedMessage(const std::string& reply_text) { return {reply_text, kNoticeTitle}; }

LoginMessage UnexpectedFailureMessage(const std::string& component, int number,
                                      const std::string& description) {
    return {"登录异常，请重新再试：" + component + " -- " + std::to_string(number) + " -- " +
                description,
            kComponentName};
}

}  // namespace gatepass
