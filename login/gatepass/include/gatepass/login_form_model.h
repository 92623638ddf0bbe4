#pragma once
// The login window's controls as plain data: kind, place, picture, text and
// state of each, by name. The window's logic works on this model; the
// window draws it. Places are device pixels from the window's client origin
// (for the three slots, from the list's origin).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gatepass {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWindowTextColour{0, 0, 0};
inline constexpr Rgb kGrayTextColour{109, 109, 109};
inline constexpr Rgb kCaptionGrey{153, 153, 153};
inline constexpr Rgb kLinkBlue{0, 102, 255};
inline constexpr Rgb kErrorRed{255, 0, 0};
inline constexpr Rgb kTitleWhite{255, 255, 255};

enum class ControlKind {
    kImage,  // takes the size of the bitmap it shows
    kLabel,  // sized to its text
    kTextBox,
    kCheckBox,
    kPictureBox,  // shows a bitmap at the size it is given
};

struct FormControl {
    ControlKind kind = ControlKind::kImage;
    std::string parent;  // "" for the window, else the containing control
    bool visible = true;
    bool enabled = true;
    int left = 0, top = 0, width = 0, height = 0;
    std::string picture;  // bitmap name, as the code names it ("OSel", "101")
    std::string text;
    std::string tooltip;
    Rgb colour = kWindowTextColour;
};

// Control names.
namespace ctl {
inline constexpr const char* kTopBG = "TopBG";
inline constexpr const char* kTitle = "lblTitle";
inline constexpr const char* kClose = "btnClose";
inline constexpr const char* kBoxUser = "BoxUser";
inline constexpr const char* kUserIcon = "User";
inline constexpr const char* kUserId = "txtUserID";
inline constexpr const char* kUserTip = "lbUserTip";
inline constexpr const char* kBoxPwd = "BoxPwd";
inline constexpr const char* kPwdIcon = "Pwd";
inline constexpr const char* kPwd = "txtPwd";
inline constexpr const char* kPwdTip = "lbPwdTip";
inline constexpr const char* kRememberPwd = "cbRememberPwd";
inline constexpr const char* kRememberBox = "cbRBP";
inline constexpr const char* kRememberCaption = "lbRP";
inline constexpr const char* kGetPwd = "lbGetPwd";
inline constexpr const char* kLogin = "btnLogin";
inline constexpr const char* kOther = "lbOther";
inline constexpr const char* kSelect = "btnSelect";
inline constexpr const char* kList = "ListTypes";
inline constexpr const char* kSlot1 = "btnType2";
inline constexpr const char* kSlot2 = "btnType3";
inline constexpr const char* kSlot3 = "btnType4";
inline constexpr const char* kBack = "lbBack";
}  // namespace ctl

// The three slots of the list of other ways, slot 1 first.
inline constexpr const char* kSlotNames[3] = {ctl::kSlot1, ctl::kSlot2, ctl::kSlot3};

// Width and height of a text in a control's font.
struct TextSize {
    int width = 0;
    int height = 0;
};
using TextMeasure = std::function<TextSize(const std::string& control, const std::string& text)>;

// Size of a bitmap by its name (any case); 0 x 0 for a name without one.
TextSize PictureSize(const std::string& picture);
// Every bitmap name of the window, upper case as the resources name them.
const std::vector<std::string>& PictureNames();

class LoginFormModel {
  public:
    // The controls as the window creates them (their creation state).
    explicit LoginFormModel(TextMeasure measure);

    FormControl& operator[](const std::string& name);
    const FormControl& at(const std::string& name) const;
    bool Has(const std::string& name) const { return controls_.count(name) != 0; }
    // Names in creation order.
    const std::vector<std::string>& Names() const { return names_; }

    // Shows a bitmap; an image takes its size.
    void SetPicture(const std::string& name, const std::string& picture);
    // Sets a text; a label takes the size of its text.
    void SetText(const std::string& name, const std::string& text);
    void Show(const std::string& name, bool visible) { (*this)[name].visible = visible; }
    void Place(const std::string& name, int left, int top);
    // Labels take the size of their texts again (after a font change).
    void RemeasureLabels();
    // Right and bottom edges.
    int Right(const std::string& name) const { return at(name).left + at(name).width; }
    int Bottom(const std::string& name) const { return at(name).top + at(name).height; }

  private:
    void Add(const std::string& name, FormControl control);

    TextMeasure measure_;
    std::map<std::string, FormControl> controls_;
    std::vector<std::string> names_;
};

}  // namespace gatepass
