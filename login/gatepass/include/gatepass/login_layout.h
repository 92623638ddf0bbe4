#pragma once
// Where the login window puts its controls: the fixed places of the opening,
// the account layout, the selector of the other ways, and the card and
// password-only layouts; with the title rule and the DPI-scaled fonts.

#include <cstdint>
#include <string>
#include <vector>

#include "gatepass/login_form_model.h"

namespace gatepass {

inline constexpr int kLoginWindowWidth = 440;
inline constexpr int kLoginWindowHeight = 300;
inline constexpr const char* kLoginWindowText = "登录";
inline constexpr const char* kDefaultLoginTitle = "CorvelAulora-登录";

// Ways of logging in (LoginType).
inline constexpr std::int16_t kAccountLogin = 1;
inline constexpr std::int16_t kCardLogin = 2;
inline constexpr std::int16_t kPassPhraseLogin = 3;
inline constexpr std::int16_t kAnyTextLogin = 4;

// The font of a control: nominal point size, scaled by 96 / the screen's DPI.
struct LoginFont {
    const char* control;
    double nominal_points;
    bool bold = false;
    bool underline = false;
};
inline constexpr const char* kLoginFontFamily = "微软雅黑";
const std::vector<LoginFont>& LoginFontTable();
// The font of a control (the table's entry; 9 pt for a control not in it).
LoginFont FontOf(const std::string& control);
// nominal x 96 / dpi; a DPI of 0 or less counts as 96.
double ScaledPointSize(double nominal_points, double dpi);
// The pixel height of the scaled font on that screen: the same at every DPI.
int FontPixelSize(double nominal_points, double dpi);

// What the title label shows and where, for the login state's Title.
struct TitlePlacement {
    std::string shown;
    int left = 0;
    int top = 0;
    // The Title the login state keeps (the default when it was empty).
    std::string title;
};
TitlePlacement PlaceTitle(const std::string& title);

// The ways the list offers: the entries of OtherTypes (split at ",") that
// are 2, 3 or 4, in their order, at most three.
std::vector<std::int16_t> OfferedWays(const std::string& other_types);

// The opening's fixed places: selector row, list and slots, close button.
void PlaceOpening(LoginFormModel& m);
// Steps 1 to 6 of the account layout: shown controls, pictures, places and
// the password texts (no remembered login, no selector).
void PlaceAccountLayout(LoginFormModel& m);
// Shows and fills the selector of other ways (account layout only).
void FillTypeSelector(LoginFormModel& m, std::int16_t login_type, const std::string& other_types);
// The card (2) or password-only (any other) layout; the password box's text
// is left to the caller.
void PlaceOtherTypeLayout(LoginFormModel& m, std::int16_t login_type);
// The placeholder text of the password-only layouts.
std::string PasswordOnlyTip(std::int16_t login_type);

}  // namespace gatepass
