/*
 * Works out, as plain data, how a prompt looks: the skin attributes to set, the controls to show,
 * hide or shift, and the window's size. LayOutPrompt first lays the message out on one, two or
 * several rows, which fixes width and height, then adds the button texts, button style and icon,
 * and last the shifts that follow from the final size. No window is touched and no state is kept
 * here; the caller applies the result and asks PlacePrompt for the position.
 */
#include "common/dialogs/prompt_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/text/codepage.h"

namespace crest::dialogs {
namespace {

// The two rows are stored beside the message, not cut from it, so rewording a message means
// changing all three strings.
struct SplitMessage {
    const char* message;
    const char* first;
    const char* second;
    bool deskpanel;  // the class module's build splits it too
};

constexpr std::array<SplitMessage, 4> kSplitMessages{{
    {"CorvelAulora正在运行，请关闭后重试！", "CorvelAulora正在运行，", "请关闭后重试！", true},
    {"CorvelBrightdesk正在运行，请关闭后重试！", "CorvelBrightdesk正在运行，", "请关闭后重试！",
     true},
    {"您当前身份没有权限使用本系统，请联系管理员！", "您当前身份没有权限使用",
     "本系统，请联系管理员！", true},
    {"未获取到您的登录信息，请使用教师或管理员账号登录！", "未获取到您的登录信息,",
     "请使用教师或管理员账号登录！", false},
}};

// Skin places the layout starts from.
constexpr int kIconTop = 65;
constexpr int kOneLineTop = 78;
constexpr int kFirstLineTop = 60;
constexpr int kSecondLineTop = 96;
constexpr int kTextGap = 56;          // from the icon's left edge to the text
// At a width of exactly text + 76 the icon starts at (76 - 46) / 2 = 15 and the text at 15 + 56 =
// 71, which leaves 5 pixels free to the right of the text.
constexpr int kMessageMargin = 76;    // window width beyond the text that keeps both ends inside
constexpr int kTextBlockCentre = 89;  // vertical middle of the icon and the message
constexpr int kTextBlockTop = 48;     // below the title bar
constexpr int kTextBlockBottom = 118;

std::string Pos(int x, int y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", x, y, 0, 0);
    return buf;
}

std::string Int(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

// Counts UTF-16 units, not bytes: a common Chinese character is 1 although it takes three bytes in
// UTF-8, and a character outside the basic plane is 2.
int CharCount(const std::string& text) { return static_cast<int>(crest::text::Utf16Length(text)); }

// The prompt's width for a message row `text_width` pixels wide.
int WidthFor(int text_width, int screen_width) {
    const int wanted = text_width + kMessageMargin;
    if (wanted <= kPromptWidth) return kPromptWidth;
    // The screen caps the width, but the result never drops below kPromptWidth, even on a narrower
    // screen.
    return std::max(kPromptWidth, std::min(wanted, screen_width));
}

// The folder of the prompt's pictures under the skin folder.
std::string PictureFolder(PromptFlavour flavour) {
    return flavour == PromptFlavour::kDorided ? "Common/Prompt/" : "Main/Prompt/";
}

void Highlight(PromptLayout& out, const std::string& button, const std::string& shadow,
               PromptFlavour flavour) {
    const std::string folder = PictureFolder(flavour);
    out.changes.push_back({button, "normalimage", folder + "按钮背景（实心圆）.png"});
    out.changes.push_back({button, "hotimage", folder + "按钮背景（实心圆）（经过）.png"});
    out.changes.push_back({button, "pushedimage", folder + "按钮背景（实心圆）（经过）.png"});
    out.changes.push_back({button, "textcolor", "#FFFFFFFF"});
    out.changes.push_back({shadow, "bkimage", folder + "按钮背景（实心圆）投影效果.png"});
}

// These places suit a prompt of the standard width. The shifts LayOutPrompt appends later are
// added to them, so in a prompt 40 pixels wider the button lands at 159 + 20 = 179.
void OneButton(PromptLayout& out) {
    out.hidden.push_back("cancelBtn");
    out.hidden.push_back("cancelLab");
    out.changes.push_back({"comfirmBtn", "pos", "159,150,0,0"});
    out.changes.push_back({"comfirmLab", "pos", "159,163,0,0"});
}

void LayOutOneLine(const std::string& message, int screen_width, PromptLayout& out) {
    const int n = CharCount(message);
    // The text is not measured: each UTF-16 unit is given the same room, so narrow letters count
    // as much as wide characters.
    const int w = kPromptPixelsPerChar * n;
    out.width = WidthFor(w, screen_width);
    // Holds whenever WidthFor did not have to cut the width down to the screen.
    if (w + kMessageMargin <= out.width) {
        const int d = out.width - 46 - w;
        const int x = d / 2;
        out.changes.push_back({"ImageLabel", "pos", Pos(x, kIconTop)});
        out.changes.push_back({"MessageText", "pos", Pos(x + kTextGap, kOneLineTop)});
        out.changes.push_back({"MessageText", "width", Int(w)});
        out.changes.push_back({"MessageText", "text", message});
        return;
    }
    // Wider than the screen allows: wrap within the widest prompt.
    const int text_width = out.width - kMessageMargin;
    // At least one character per row, which also keeps the division below from dividing by zero.
    const int per_line = std::max(1, text_width / kPromptPixelsPerChar);
    // Rounds up so that a last, partly filled row counts: 45 characters at 20 per row give (45 +
    // 19) / 20 = 3.
    out.lines = (n + per_line - 1) / per_line;
    const int x = (out.width - 46 - text_width) / 2;
    const int block = out.lines * kPromptLineHeight;
    // The block is centred on y = 89 until it would reach above 48; from there it grows downwards
    // only. A block of 60 pixels starts at 59, one of 120 at 48 and not at 29.
    const int top = std::max(kTextBlockTop, kTextBlockCentre - block / 2);
    out.changes.push_back({"ImageLabel", "pos", Pos(x, kIconTop)});
    out.changes.push_back({"MessageText", "pos", Pos(x + kTextGap, top)});
    out.changes.push_back({"MessageText", "width", Int(text_width)});
    out.changes.push_back({"MessageText", "height", Int(block)});
    out.changes.push_back({"MessageText", "multiline", "true"});
    out.changes.push_back({"MessageText", "text", message});
    // Only what hangs below y = 118 makes the window taller: a block of 120 from 48 ends at 168
    // and adds 50 pixels.
    out.height = kPromptHeight + std::max(0, top + block - kTextBlockBottom);
}

// Both rows get the width of the longer one and are centred in it. On a screen too narrow for
// that, the width is cut but the rows are not wrapped again.
void LayOutTwoLines(const std::string& first, const std::string& second, int screen_width,
                    PromptLayout& out) {
    int w = kPromptPixelsPerChar * std::max(CharCount(first), CharCount(second));
    out.width = WidthFor(w, screen_width);
    w = std::min(w, out.width - kMessageMargin);
    const int d = out.width - 46 - w;
    const int x = d / 2;
    out.lines = 2;
    out.changes.push_back({"ImageLabel", "pos", Pos(x, kIconTop)});
    out.changes.push_back({"MessageText", "pos", Pos(x + kTextGap, kFirstLineTop)});
    out.changes.push_back({"MessageText", "width", Int(w)});
    out.changes.push_back({"MessageText", "align", "center"});
    out.changes.push_back({"MessageText", "text", first});
    out.changes.push_back({"MessageText2", "pos", Pos(x + kTextGap, kSecondLineTop)});
    out.changes.push_back({"MessageText2", "width", Int(w)});
    out.changes.push_back({"MessageText2", "align", "center"});
    out.changes.push_back({"MessageText2", "text", second});
    // The other layouts never name MessageText2, so here it has to be made visible as well as
    // filled.
    out.shown.push_back("MessageText2");
}

}  // namespace

// Searches from the back because changes are applied in order and a later one overrides an earlier
// one. An empty result can also mean that the layout does not set the attribute.
std::string PromptLayout::Value(const std::string& control, const std::string& name) const {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        if (it->control == control && it->name == name) return it->value;
    return "";
}

// Knows only what this layout hides, not what the skin itself keeps hidden.
bool PromptLayout::IsHidden(const std::string& control) const {
    return std::find(hidden.begin(), hidden.end(), control) != hidden.end();
}

// Only an exact match of the whole message splits. kKitbag and kDorided never split, kDeskpanel
// only the rows marked for it, and the remaining flavours every row of the table.
std::optional<std::pair<std::string, std::string>> TwoLineSplit(const std::string& message,
                                                                PromptFlavour flavour) {
    if (flavour == PromptFlavour::kKitbag || flavour == PromptFlavour::kDorided)
        return std::nullopt;
    for (const auto& s : kSplitMessages) {
        if (message != s.message) continue;
        if (flavour == PromptFlavour::kDeskpanel && !s.deskpanel) return std::nullopt;
        return std::make_pair(std::string(s.first), std::string(s.second));
    }
    return std::nullopt;
}

// An empty result stands for a type outside 1 to 5; callers then leave the skin's picture alone.
std::string IconImage(int icon_type, PromptFlavour flavour) {
    const char* name = nullptr;
    switch (icon_type) {
        case 1:
            name = "图标（中）---操作提示.png";
            break;
        case 2:
            name = "图标（中）---操作询问.png";
            break;
        case 3:
            name = "图标（中）---操作成功.png";
            break;
        case 4:
            name = "图标（中）---操作失败.png";
            break;
        case 5:
            name = "图标（中）---操作确认.png";
            break;
        default:
            return "";
    }
    return PictureFolder(flavour) + name;
}

// The message must come first: it settles out.width and out.height, from which the button shifts
// at the end are taken.
PromptLayout LayOutPrompt(const PromptContent& content, PromptFlavour flavour, int screen_width) {
    PromptLayout out;
    if (auto split = TwoLineSplit(content.message, flavour))
        LayOutTwoLines(split->first, split->second, screen_width, out);
    else
        LayOutOneLine(content.message, screen_width, out);

    out.changes.push_back({"comfirmBtn", "text", content.confirm_text});
    out.changes.push_back({"cancelBtn", "text", content.cancel_text});
    switch (content.button_style) {
        case 1:
            Highlight(out, "comfirmBtn", "comfirmLab", flavour);
            break;
        case 2:
            Highlight(out, "cancelBtn", "cancelLab", flavour);
            break;
        case 3:
            OneButton(out);
            break;
        case 4:
            // Style 4, a single highlighted button, exists for kDorided alone; elsewhere both
            // buttons stay as the skin has them.
            if (flavour != PromptFlavour::kDorided) break;
            OneButton(out);
            Highlight(out, "comfirmBtn", "comfirmLab", flavour);
            break;
        default:
            break;
    }
    if (const std::string icon = IconImage(content.icon_type, flavour); !icon.empty())
        out.changes.push_back({"ImageLabel", "bkimage", icon});

    // The buttons stay centred under a widened message and below a taller one.
    const int dx = (out.width - kPromptWidth) / 2;
    // A prompt 60 pixels wider and 50 taller shifts all four controls by 30 and 50. The shifts are
    // relative, so they must be applied after the "pos" changes.
    const int dy = out.height - kPromptHeight;
    if (dx != 0 || dy != 0)
        for (const char* c : {"comfirmBtn", "comfirmLab", "cancelBtn", "cancelLab"})
            out.moves.push_back({c, dx, dy});
    return out;
}

PromptPlace PlacePrompt(int width, int height, int screen_width, int screen_height,
                        PromptFlavour flavour) {
    if (flavour == PromptFlavour::kDorided)
        return {std::max(0, (screen_width - width) / 2), std::max(0, (screen_height - height) / 2)};
    // The allowance of 10 and 50 pixels puts the prompt 5 left of and 25 above the true centre:
    // 400 x 200 on 1920 x 1080 stands at (755, 415), not (760, 440).
    return {std::max(0, (screen_width - (width + 10)) / 2),
            std::max(0, (screen_height - (height + 50)) / 2)};
}

}  // namespace crest::dialogs
