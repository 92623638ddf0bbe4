#include "gatepass/login_layout.h"

#include <charconv>
#include <cmath>

#include "gatepass/service_codec.h"

namespace gatepass {

const std::vector<LoginFont>& LoginFontTable() {
    static const std::vector<LoginFont> table = {
        {ctl::kUserTip, 10.5}, {ctl::kPwdTip, 10.5},       {ctl::kUserId, 12},
        {ctl::kPwd, 12},       {ctl::kRememberCaption, 9}, {ctl::kGetPwd, 9, false, true},
        {ctl::kBack, 10.5},    {ctl::kOther, 10.5},        {ctl::kTitle, 12, true},
    };
    return table;
}

LoginFont FontOf(const std::string& control) {
    for (const LoginFont& f : LoginFontTable())
        if (control == f.control) return f;
    return {"", 9};
}

double ScaledPointSize(double nominal_points, double dpi) {
    if (dpi <= 0) dpi = 96;
    return nominal_points * 96.0 / dpi;
}

int FontPixelSize(double nominal_points, double dpi) {
    if (dpi <= 0) dpi = 96;
    return static_cast<int>(std::lround(ScaledPointSize(nominal_points, dpi) * dpi / 72.0));
}

TitlePlacement PlaceTitle(const std::string& title) {
    static const std::string kSuffix = "登录";
    TitlePlacement p;
    if (title.empty()) {
        p.title = kDefaultLoginTitle;
        p.shown = p.title;
        p.left = 53;
        p.top = 17;
        return p;
    }
    p.title = title;
    if (title.size() >= kSuffix.size() &&
        title.compare(title.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        p.shown = title.substr(0, title.size() - kSuffix.size()) + "-登录";
    else
        p.shown = title;
    p.left = 55;
    p.top = 15;
    return p;
}

std::vector<std::int16_t> OfferedWays(const std::string& other_types) {
    std::vector<std::int16_t> ways;
    for (const std::string& entry : SplitText(other_types, ",")) {
        int value = 0;
        const char* end = entry.data() + entry.size();
        auto [ptr, ec] = std::from_chars(entry.data(), end, value);
        if (ec != std::errc() || ptr != end) continue;
        if (value < kCardLogin || value > kAnyTextLogin) continue;
        ways.push_back(static_cast<std::int16_t>(value));
        if (ways.size() == 3) break;
    }
    return ways;
}

void PlaceOpening(LoginFormModel& m) {
    m.Place(ctl::kOther, 250, 270);
    m.Place(ctl::kBack, m.Right(ctl::kOther), m.at(ctl::kOther).top);
    m.Place(ctl::kSelect, m.Right(ctl::kOther) + 20, m.at(ctl::kOther).top + 5);
    FormControl& list = m[ctl::kList];
    list.left = 344;
    list.top = 200;
    list.width = 85;
    m.Place(ctl::kSlot1, 1, 1);
    m.Place(ctl::kSlot2, m.at(ctl::kSlot1).left, m.Bottom(ctl::kSlot1));
    m.Place(ctl::kSlot3, m.at(ctl::kSlot1).left, m.Bottom(ctl::kSlot2));
}

void PlaceAccountLayout(LoginFormModel& m) {
    for (const char* name :
         {ctl::kBoxUser, ctl::kBoxPwd, ctl::kUserIcon, ctl::kPwdIcon, ctl::kUserId, ctl::kLogin,
          ctl::kRememberBox, ctl::kRememberCaption, ctl::kGetPwd})
        m.Show(name, true);
    m.Show(ctl::kBack, false);

    m.SetPicture(ctl::kBoxUser, "106");
    m.SetPicture(ctl::kBoxPwd, "106");
    m.SetPicture(ctl::kUserIcon, "User");
    m.SetPicture(ctl::kPwdIcon, "Pwd");
    m.SetPicture(ctl::kLogin, "104");

    m.Place(ctl::kBoxUser, 100, 91);
    m[ctl::kBoxUser].width = 240;
    m[ctl::kBoxUser].height = 36;
    m.Place(ctl::kUserIcon, m.at(ctl::kBoxUser).left + 8, m.at(ctl::kBoxUser).top + 8);
    FormControl& user = m[ctl::kUserId];
    user.left = m.Right(ctl::kUserIcon) + 7;
    user.top = m.at(ctl::kBoxUser).top + 8;
    user.width = m.at(ctl::kBoxUser).width - m.at(ctl::kUserIcon).width - 18;
    user.height = 18;
    m.Place(ctl::kUserTip, user.left, user.top - 2);

    FormControl& box_pwd = m[ctl::kBoxPwd];
    box_pwd.left = m.at(ctl::kBoxUser).left;
    box_pwd.top = m.Bottom(ctl::kBoxUser) + 12;
    box_pwd.width = m.at(ctl::kBoxUser).width;
    box_pwd.height = m.at(ctl::kBoxUser).height;
    m.Place(ctl::kPwdIcon, box_pwd.left + 8, box_pwd.top + 8);
    FormControl& pwd = m[ctl::kPwd];
    pwd.left = m.Right(ctl::kPwdIcon) + 7;
    pwd.top = box_pwd.top + 10;
    pwd.width = box_pwd.width - m.at(ctl::kPwdIcon).width - 18;
    pwd.height = 18;
    m.Place(ctl::kPwdTip, pwd.left, pwd.top - 2);

    m.Place(ctl::kRememberBox, box_pwd.left, m.Bottom(ctl::kBoxPwd) + 8);
    m.Place(ctl::kRememberCaption, m.Right(ctl::kRememberBox) + 5, m.at(ctl::kRememberBox).top - 1);
    m.Place(ctl::kGetPwd, m.Right(ctl::kBoxPwd) - m.at(ctl::kGetPwd).width,
            m.Bottom(ctl::kBoxPwd) + 7);
    m.Place(ctl::kLogin, 95, 211);

    m[ctl::kPwd].tooltip = "请输入登录密码";
    m.SetText(ctl::kPwdTip, "请输入登录密码");
    m[ctl::kPwdTip].tooltip = "请输入登录密码";
}

void FillTypeSelector(LoginFormModel& m, std::int16_t login_type, const std::string& other_types) {
    if (other_types.empty()) {
        m.Show(ctl::kOther, false);
        m.Show(ctl::kList, false);
        return;
    }
    if (login_type != kAccountLogin) return;
    m.Show(ctl::kOther, true);
    m.Show(ctl::kSelect, true);
    m.Show(ctl::kList, false);
    const std::vector<std::int16_t> ways = OfferedWays(other_types);
    const int n = static_cast<int>(ways.size());
    for (int k = 0; k < n; ++k) {
        m.Show(kSlotNames[k], true);
        m.SetPicture(kSlotNames[k], "Type" + std::to_string(ways[k]));
    }
    m[ctl::kOther].colour = kCaptionGrey;
    FormControl& list = m[ctl::kList];
    list.picture = n > 0 ? "TypeBox" + std::to_string(n) : "";
    list.top = 275 - 12 - n * 25;
    list.height = n * 25 + 6;
    m.SetPicture(ctl::kSelect, "OSel");
    m.Place(ctl::kSlot1, 1, 1);
    m.Place(ctl::kSlot2, m.at(ctl::kSlot1).left, m.Bottom(ctl::kSlot1));
    m.Place(ctl::kSlot3, m.at(ctl::kSlot2).left, m.Bottom(ctl::kSlot2));
}

std::string PasswordOnlyTip(std::int16_t login_type) {
    return login_type == kPassPhraseLogin ? "请输入口令" : "请输入任意字符";
}

void PlaceOtherTypeLayout(LoginFormModel& m, std::int16_t login_type) {
    m.Show(ctl::kOther, false);
    m.Show(ctl::kList, false);
    m.Show(ctl::kSelect, false);
    m.Show(ctl::kBack, true);
    if (login_type == kCardLogin) {
        for (const char* name : {ctl::kBoxUser, ctl::kBoxPwd, ctl::kUserIcon, ctl::kPwdIcon,
                                 ctl::kUserId, ctl::kPwd, ctl::kUserTip, ctl::kPwdTip, ctl::kLogin,
                                 ctl::kRememberBox, ctl::kRememberCaption, ctl::kGetPwd})
            m.Show(name, false);
        return;
    }
    for (const char* name : {ctl::kBoxUser, ctl::kUserId, ctl::kUserIcon, ctl::kPwd, ctl::kUserTip,
                             ctl::kRememberBox, ctl::kRememberCaption, ctl::kGetPwd})
        m.Show(name, false);
    for (const char* name : {ctl::kBoxPwd, ctl::kPwdIcon, ctl::kPwdTip, ctl::kLogin})
        m.Show(name, true);
    m[ctl::kBoxPwd].top = 124;
    m.Place(ctl::kPwdIcon, m.at(ctl::kBoxPwd).left + 8, m.at(ctl::kBoxPwd).top + 8);
    FormControl& pwd = m[ctl::kPwd];
    pwd.left = m.Right(ctl::kPwdIcon) + 7;
    pwd.top = m.at(ctl::kBoxPwd).top + 10;
    pwd.width = m.at(ctl::kBoxPwd).width - m.at(ctl::kPwdIcon).width - 18;
    pwd.height = 18;
    m.Place(ctl::kPwdTip, pwd.left, pwd.top - 2);
    m[ctl::kLogin].top = 185;
    const std::string tip = PasswordOnlyTip(login_type);
    m[ctl::kPwd].tooltip = tip;
    m.SetText(ctl::kPwdTip, tip);
    m[ctl::kPwdTip].tooltip = tip;
}

}  // namespace gatepass
