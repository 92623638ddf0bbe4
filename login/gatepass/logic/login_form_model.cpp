#include "gatepass/login_form_model.h"

#include <cctype>
#include <stdexcept>

namespace gatepass {
namespace {

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct PictureEntry {
    const char* name;
    int width;
    int height;
};

constexpr PictureEntry kPictures[] = {
    {"101", 440, 48},        {"102", 34, 34},      {"103", 34, 34},         {"104", 250, 50},
    {"105", 250, 50},        {"106", 240, 36},     {"107", 240, 36},        {"USER", 17, 19},
    {"PWD", 17, 19},         {"CB", 14, 14},       {"CB_CHECKED", 14, 14},  {"OSEL", 56, 12},
    {"OSEL_HOVER", 56, 12},  {"TYPE2", 83, 25},    {"TYPE2_HOVER", 83, 25}, {"TYPE3", 83, 25},
    {"TYPE3_HOVER", 83, 25}, {"TYPE4", 83, 25},    {"TYPE4_HOVER", 83, 25}, {"TYPEBOX1", 85, 31},
    {"TYPEBOX2", 85, 56},    {"TYPEBOX3", 85, 81},
};

FormControl Image(const char* picture = "") {
    FormControl c;
    c.kind = ControlKind::kImage;
    c.picture = picture;
    const TextSize size = PictureSize(picture);
    c.width = size.width;
    c.height = size.height;
    return c;
}

FormControl Label(const char* text, Rgb colour, const char* tooltip = "") {
    FormControl c;
    c.kind = ControlKind::kLabel;
    c.text = text;
    c.colour = colour;
    c.tooltip = tooltip;
    return c;
}

}  // namespace

TextSize PictureSize(const std::string& picture) {
    const std::string key = Upper(picture);
    for (const PictureEntry& e : kPictures)
        if (key == e.name) return {e.width, e.height};
    return {};
}

const std::vector<std::string>& PictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const PictureEntry& e : kPictures) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

LoginFormModel::LoginFormModel(TextMeasure measure) : measure_(std::move(measure)) {
    Add(ctl::kTopBG, Image("101"));
    Add(ctl::kTitle, Label("", kTitleWhite));
    Add(ctl::kClose, Image("102"));
    Add(ctl::kBoxUser, Image("106"));
    Add(ctl::kUserIcon, Image("User"));
    FormControl user;
    user.kind = ControlKind::kTextBox;
    user.tooltip = "请输入学号/工号/快捷用户名";
    Add(ctl::kUserId, user);
    Add(ctl::kUserTip,
        Label("请输入学号/工号/快捷用户名", kGrayTextColour, "请输入学号/工号/快捷用户名"));
    Add(ctl::kBoxPwd, Image("106"));
    Add(ctl::kPwdIcon, Image("Pwd"));
    FormControl pwd;
    pwd.kind = ControlKind::kTextBox;
    pwd.tooltip = "请输入登录密码";
    Add(ctl::kPwd, pwd);
    Add(ctl::kPwdTip, Label("请输入登录密码", kGrayTextColour, "请输入登录密码"));
    FormControl remember;
    remember.kind = ControlKind::kCheckBox;
    remember.visible = false;
    remember.text = "0";
    Add(ctl::kRememberPwd, remember);
    Add(ctl::kRememberBox, Image("CB"));
    Add(ctl::kRememberCaption, Label("记住密码", kCaptionGrey));
    Add(ctl::kGetPwd, Label("忘记密码", kLinkBlue));
    FormControl login = Image("104");
    login.tooltip = "点击登录";
    Add(ctl::kLogin, login);
    FormControl other = Label("其它登录方式:", kGrayTextColour);
    other.visible = false;
    Add(ctl::kOther, other);
    Add(ctl::kSelect, Image("OSel"));
    FormControl list;
    list.kind = ControlKind::kPictureBox;
    list.visible = false;
    Add(ctl::kList, list);
    for (const char* slot : kSlotNames) {
        // The size of the slot pictures from the start, so the stack of
        // slots stands right before any of them has a picture.
        FormControl c = Image("Type2");
        c.picture.clear();
        c.parent = ctl::kList;
        c.visible = false;
        Add(slot, c);
    }
    Add(ctl::kBack, Label("返回账号登录", kLinkBlue));
}

void LoginFormModel::Add(const std::string& name, FormControl control) {
    names_.push_back(name);
    controls_[name] = std::move(control);
    if (controls_[name].kind == ControlKind::kLabel) SetText(name, controls_[name].text);
}

FormControl& LoginFormModel::operator[](const std::string& name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no login window control " + name);
    return it->second;
}

const FormControl& LoginFormModel::at(const std::string& name) const {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no login window control " + name);
    return it->second;
}

void LoginFormModel::SetPicture(const std::string& name, const std::string& picture) {
    FormControl& c = (*this)[name];
    c.picture = picture;
    if (c.kind != ControlKind::kImage) return;
    const TextSize size = PictureSize(picture);
    c.width = size.width;
    c.height = size.height;
}

void LoginFormModel::SetText(const std::string& name, const std::string& text) {
    FormControl& c = (*this)[name];
    c.text = text;
    if (c.kind != ControlKind::kLabel || !measure_) return;
    const TextSize size = measure_(name, text);
    c.width = size.width;
    c.height = size.height;
}

void LoginFormModel::Place(const std::string& name, int left, int top) {
    FormControl& c = (*this)[name];
    c.left = left;
    c.top = top;
}

void LoginFormModel::RemeasureLabels() {
    for (const std::string& name : names_)
        if (controls_[name].kind == ControlKind::kLabel) SetText(name, controls_[name].text);
}

}  // namespace gatepass
