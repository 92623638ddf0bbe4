/*
 * Checks the prompt's layout as plain data: a message, an icon type, a button style, a flavour and
 * a screen width go in, and attribute strings, control moves and a window size come out, with no
 * window created. Lay supplies the defaults, and the tests read the result back by control and
 * attribute name. The cases run from one-line and split messages to ones too long for the standard
 * size, and end with the prompt's place on the screen.
 */
#include "common/dialogs/prompt_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace crest::dialogs {
namespace {

// A "pos" value "l,t,r,b" as four integers (missing ones are 0).
struct Quad {
    int l = 0, t = 0, r = 0, b = 0;
};
Quad ParseQuad(const std::string& text) {
    Quad q;
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &q.l, &q.t, &q.r, &q.b);
    return q;
}

std::string Repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// The defaults ask for the one-button style 3 with icon 1. Both captions are the same, so a test
// that tells the buttons apart by text has to call LayOutPrompt itself.
PromptLayout Lay(const std::string& message, int style = 3, int icon = 1,
                 PromptFlavour flavour = PromptFlavour::kLectern, int screen = 1920) {
    return LayOutPrompt({message, icon, "知道了", "知道了", style}, flavour, screen);
}

// Icon and text are centred as one block: 11 characters are 220 pixels wide, (370 - 220) / 2 = 75
// places the icon, and the text starts 56 further right at 131.
TEST(PromptLayout, OneLineMessageIsCentredTwentyPixelsACharacter) {
    const PromptLayout l = Lay("网络连接失败请稍后重试");  // 11 characters
    EXPECT_EQ(l.Value("ImageLabel", "pos"), "75,65,0,0");
    EXPECT_EQ(l.Value("MessageText", "pos"), "131,78,0,0");
    EXPECT_EQ(l.Value("MessageText", "width"), "220");
    EXPECT_EQ(l.Value("MessageText", "text"), "网络连接失败请稍后重试");

    const PromptLayout ten = Lay("保存课堂资料失败了！");  // 10 characters
    EXPECT_EQ(ten.Value("ImageLabel", "pos"), "85,65,0,0");
    EXPECT_EQ(ten.Value("MessageText", "pos"), "141,78,0,0");
    EXPECT_EQ(ten.Value("MessageText", "width"), "200");
    EXPECT_EQ(ten.width, kPromptWidth);
    EXPECT_EQ(ten.height, kPromptHeight);
    EXPECT_TRUE(ten.moves.empty());
    EXPECT_EQ(ten.Value("MessageText2", "text"), "");
    // Characters count as UTF-16 units, ASCII included; d = 370 - w is
    // halved toward zero.
    EXPECT_EQ(Lay("abc").Value("ImageLabel", "pos"), "155,65,0,0");
}

TEST(PromptLayout, TheFourSplitMessagesTakeTwoCentredLines) {
    struct Case {
        std::string message, first, second, icon_pos;
    };
    // "-" marks the rows whose icon place is not checked. In the others the longer line decides
    // it: 14 characters make 280 pixels, and (370 - 280) / 2 = 45. The login message's first line
    // ends in an ASCII comma where the message has a full-width one, so the two lines are not
    // simply the message cut in two.
    const Case cases[] = {
        {"CorvelAulora正在运行，请关闭后重试！", "CorvelAulora正在运行，", "请关闭后重试！", "-"},
        {"CorvelBrightdesk正在运行，请关闭后重试！", "CorvelBrightdesk正在运行，", "请关闭后重试！",
         "-"},
        {"您当前身份没有权限使用本系统，请联系管理员！", "您当前身份没有权限使用",
         "本系统，请联系管理员！", "75,65,0,0"},
        {"未获取到您的登录信息，请使用教师或管理员账号登录！", "未获取到您的登录信息,",
         "请使用教师或管理员账号登录！", "45,65,0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const PromptLayout l = Lay(c.message);
        EXPECT_EQ(l.lines, 2);
        EXPECT_EQ(l.Value("MessageText", "text"), c.first);
        EXPECT_EQ(l.Value("MessageText2", "text"), c.second);
        EXPECT_EQ(l.Value("MessageText", "align"), "center");
        EXPECT_EQ(l.Value("MessageText2", "align"), "center");
        // The lines stand 18 pixels above and below 78, the top of a single line.
        EXPECT_EQ(ParseQuad(l.Value("MessageText", "pos")).t, 60);
        EXPECT_EQ(ParseQuad(l.Value("MessageText2", "pos")).t, 96);
        EXPECT_EQ(l.shown, std::vector<std::string>{"MessageText2"});
        if (c.icon_pos != "-") {
            EXPECT_EQ(l.Value("ImageLabel", "pos"), c.icon_pos);
        }
    }
    const PromptLayout rights = Lay("您当前身份没有权限使用本系统，请联系管理员！");
    EXPECT_EQ(rights.Value("MessageText", "pos"), "131,60,0,0");
    EXPECT_EQ(rights.Value("MessageText2", "pos"), "131,96,0,0");
    EXPECT_EQ(rights.Value("MessageText2", "width"), "220");
}

TEST(PromptLayout, FlavoursDifferInWhichMessagesSplit) {
    const std::string login = "未获取到您的登录信息，请使用教师或管理员账号登录！";
    const std::string rights = "您当前身份没有权限使用本系统，请联系管理员！";
    EXPECT_TRUE(TwoLineSplit(login, PromptFlavour::kLectern).has_value());
    // The flavour is part of the match: kDeskpanel splits the rights message but not the login
    // one, and kKitbag leaves the rights message whole.
    EXPECT_FALSE(TwoLineSplit(login, PromptFlavour::kDeskpanel).has_value());
    EXPECT_TRUE(TwoLineSplit(rights, PromptFlavour::kDeskpanel).has_value());
    EXPECT_FALSE(TwoLineSplit(rights, PromptFlavour::kKitbag).has_value());
    // The whole message has to match; its opening words alone do not split.
    EXPECT_FALSE(TwoLineSplit("您当前身份没有权限使用本系统", PromptFlavour::kLectern));

    const PromptLayout kitbag = Lay(rights, 3, 1, PromptFlavour::kKitbag);
    EXPECT_EQ(kitbag.lines, 1);
    EXPECT_EQ(kitbag.Value("MessageText", "text"), rights);
    EXPECT_TRUE(kitbag.shown.empty());
}

// Style 1 highlights comfirmBtn, style 2 cancelBtn, and style 3 hides cancelBtn and centres
// comfirmBtn without a highlight. The control names are lookup keys, and the prompt window tests
// find the live controls by the same spelling.
TEST(PromptLayout, ButtonStyles) {
    const std::string solid = "Main/Prompt/按钮背景（实心圆）.png";
    const std::string solidHot = "Main/Prompt/按钮背景（实心圆）（经过）.png";
    const std::string shadow = "Main/Prompt/按钮背景（实心圆）投影效果.png";

    const PromptLayout one = LayOutPrompt({"确定要结束上课吗？", 2, "确定操作", "再想想", 1},
                                          PromptFlavour::kLectern, 1920);
    EXPECT_EQ(one.Value("comfirmBtn", "text"), "确定操作");
    EXPECT_EQ(one.Value("cancelBtn", "text"), "再想想");
    EXPECT_EQ(one.Value("comfirmBtn", "normalimage"), solid);
    EXPECT_EQ(one.Value("comfirmBtn", "hotimage"), solidHot);
    EXPECT_EQ(one.Value("comfirmBtn", "pushedimage"), solidHot);
    EXPECT_EQ(one.Value("comfirmBtn", "textcolor"), "#FFFFFFFF");
    EXPECT_EQ(one.Value("comfirmLab", "bkimage"), shadow);
    EXPECT_EQ(one.Value("cancelBtn", "normalimage"), "");
    EXPECT_TRUE(one.hidden.empty());

    const PromptLayout two = Lay("确定要结束上课吗？", 2);
    EXPECT_EQ(two.Value("cancelBtn", "normalimage"), solid);
    EXPECT_EQ(two.Value("cancelLab", "bkimage"), shadow);
    EXPECT_EQ(two.Value("comfirmBtn", "normalimage"), "");

    const PromptLayout three = Lay("确定要结束上课吗？", 3);
    EXPECT_TRUE(three.IsHidden("cancelBtn"));
    EXPECT_TRUE(three.IsHidden("cancelLab"));
    // 159 centres the 98-pixel button in the 416-pixel prompt: (416 - 98) / 2.
    EXPECT_EQ(three.Value("comfirmBtn", "pos"), "159,150,0,0");
    EXPECT_EQ(three.Value("comfirmLab", "pos"), "159,163,0,0");
    EXPECT_EQ(three.Value("comfirmBtn", "normalimage"), "");

    // In this flavour a style outside 1 to 3 hides neither button and gives them no new place or
    // picture.
    for (int style : {0, 4, -1}) {
        const PromptLayout other = Lay("确定要结束上课吗？", style);
        EXPECT_TRUE(other.hidden.empty());
        EXPECT_EQ(other.Value("comfirmBtn", "pos"), "");
        EXPECT_EQ(other.Value("comfirmBtn", "normalimage"), "");
        EXPECT_EQ(other.Value("cancelBtn", "normalimage"), "");
    }
}

TEST(PromptLayout, IconTypes) {
    // Types outside 1 to 5 give no picture instead of falling back to one of the five.
    const std::pair<int, std::string> icons[] = {
        {1, "Main/Prompt/图标（中）---操作提示.png"},
        {2, "Main/Prompt/图标（中）---操作询问.png"},
        {3, "Main/Prompt/图标（中）---操作成功.png"},
        {4, "Main/Prompt/图标（中）---操作失败.png"},
        {5, "Main/Prompt/图标（中）---操作确认.png"},
        {0, ""},
        {6, ""},
    };
    for (const auto& [type, image] : icons) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Lay("出错了", 3, type).Value("ImageLabel", "bkimage"), image);
    }
}

// A message too long for 416 pixels widens the prompt instead of going left
// of the window (the 25-character case would put the icon at -65).
TEST(PromptLayout, LongMessageWidensThePromptAndKeepsEverythingInside) {
    const PromptLayout l = Lay(Repeat("字", 25));
    // The text needs 76 pixels beside it: 71 on the left for the icon and margins, 5 on the right.
    EXPECT_EQ(l.width, 500 + 76);
    EXPECT_EQ(l.height, kPromptHeight);
    EXPECT_EQ(l.Value("ImageLabel", "pos"), "15,65,0,0");
    EXPECT_EQ(l.Value("MessageText", "pos"), "71,78,0,0");
    EXPECT_EQ(l.Value("MessageText", "width"), "500");
    // The buttons move to the middle of the wider prompt.
    EXPECT_EQ(l.moves.size(), 4u);
    // Half of the extra width: (576 - 416) / 2 = 80. The height is unchanged, so dy is 0.
    EXPECT_EQ(l.moves[0], (ControlMove{"comfirmBtn", 80, 0}));

    // The widening starts where the text would no longer fit: 17 characters
    // still fit the 416 pixels, 18 do not.
    EXPECT_EQ(Lay(Repeat("字", 17)).width, kPromptWidth);
    // Here (370 - 340) / 2 = 15, and the text ends at 71 + 340 = 411. With 18 characters it would
    // run from 61 to 421, past 416, so the width becomes 360 + 76 = 436.
    EXPECT_EQ(Lay(Repeat("字", 17)).Value("ImageLabel", "pos"), "15,65,0,0");
    EXPECT_EQ(Lay(Repeat("字", 18)).width, 436);
}

TEST(PromptLayout, MessageWiderThanTheScreenWraps) {
    const PromptLayout l = Lay(Repeat("字", 200), 3, 1, PromptFlavour::kLectern, 1024);
    EXPECT_EQ(l.width, 1024);
    // 47 characters fit a line of 948 pixels, and rounding up gives (200 + 46) / 47 = 5 lines.
    const int per_line = (1024 - 76) / 20;
    EXPECT_EQ(l.lines, (200 + per_line - 1) / per_line);
    EXPECT_EQ(l.Value("MessageText", "multiline"), "true");
    EXPECT_EQ(l.Value("MessageText", "width"), std::to_string(1024 - 76));
    EXPECT_EQ(l.Value("MessageText", "height"), std::to_string(l.lines * kPromptLineHeight));
    const Quad text = ParseQuad(l.Value("MessageText", "pos"));
    const int bottom = text.t + l.lines * kPromptLineHeight;
    EXPECT_GT(l.height, kPromptHeight);
    // The buttons stay below the text.
    EXPECT_EQ(l.moves[0].dy, l.height - kPromptHeight);
    // 150 is the button's standard top, so the move must carry it past the last text line.
    EXPECT_LT(bottom, 150 + l.moves[0].dy);
}

TEST(PromptLayout, NoMessageLengthGivesNegativeOrClippedPlaces) {
    for (int screen : {800, 1024, 1920}) {
        // Sweeps the lengths from an empty message through a widened prompt to wrapped text. The
        // last check asks that the lines, times the whole characters per line, can hold all n.
        // ASSERT stops at the first bad length, which the trace names.
        for (int n = 0; n <= 260; ++n) {
            SCOPED_TRACE("screen " + std::to_string(screen) + ", " + std::to_string(n) + " chars");
            const PromptLayout l = Lay(Repeat("字", n), 3, 1, PromptFlavour::kLectern, screen);
            const Quad icon = ParseQuad(l.Value("ImageLabel", "pos"));
            const Quad text = ParseQuad(l.Value("MessageText", "pos"));
            const int width = std::stoi(l.Value("MessageText", "width"));
            ASSERT_GE(icon.l, 0);
            ASSERT_GE(text.l, 0);
            ASSERT_LE(text.l + width, l.width);
            ASSERT_LE(l.width, std::max(kPromptWidth, screen));
            ASSERT_GE(l.lines * (width / kPromptPixelsPerChar), n);
        }
    }
}

// The booth's build: its pictures under "Common/Prompt", button style 4 as
// one highlighted button, no split lines, placed by its own size.
TEST(PromptLayout, TheBoothsFlavour) {
    const PromptFlavour booth = PromptFlavour::kDorided;
    const PromptLayout ten = Lay("保存课堂资料失败了！", 3, 4, booth);
    EXPECT_EQ(ten.Value("ImageLabel", "pos"), "85,65,0,0");
    EXPECT_EQ(ten.Value("MessageText", "pos"), "141,78,0,0");
    EXPECT_EQ(ten.Value("MessageText", "width"), "200");
    EXPECT_EQ(ten.Value("ImageLabel", "bkimage"), "Common/Prompt/图标（中）---操作失败.png");
    EXPECT_TRUE(ten.IsHidden("cancelBtn"));
    EXPECT_EQ(ten.Value("comfirmBtn", "pos"), "159,150,0,0");
    EXPECT_EQ(ten.Value("comfirmBtn", "normalimage"), "");

    // For kLectern style 4 changes nothing; here it hides cancelBtn as style 3 does and adds the
    // highlight.
    const PromptLayout four = Lay("打开摄像头失败！", 4, 4, booth);
    EXPECT_TRUE(four.IsHidden("cancelBtn"));
    EXPECT_TRUE(four.IsHidden("cancelLab"));
    EXPECT_EQ(four.Value("comfirmBtn", "pos"), "159,150,0,0");
    EXPECT_EQ(four.Value("comfirmLab", "pos"), "159,163,0,0");
    EXPECT_EQ(four.Value("comfirmBtn", "normalimage"), "Common/Prompt/按钮背景（实心圆）.png");
    EXPECT_EQ(four.Value("comfirmLab", "bkimage"), "Common/Prompt/按钮背景（实心圆）投影效果.png");
    EXPECT_EQ(Lay("确定？", 1, 2, booth).Value("comfirmBtn", "hotimage"),
              "Common/Prompt/按钮背景（实心圆）（经过）.png");

    EXPECT_EQ(Lay("CorvelAulora正在运行，请关闭后重试！", 3, 1, booth).lines, 1);
    // A long message still widens the prompt rather than going off its left.
    const PromptLayout wide = Lay(Repeat("字", 25), 3, 1, booth);
    EXPECT_EQ(wide.width, 576);
    // Centred by the prompt's real size: (1920 - 416) / 2 = 752 and (1080 - 216) / 2 = 432.
    EXPECT_EQ(PlacePrompt(416, 216, 1920, 1080, booth), (PromptPlace{752, 432}));
    EXPECT_EQ(PlacePrompt(576, 216, 1280, 720, booth), (PromptPlace{352, 252}));
}

TEST(PromptLayout, Placement) {
    // Without a flavour argument the place is worked out from a size 10 wider and 50 taller than
    // the prompt: (1920 - 426) / 2 = 747 and (1080 - 266) / 2 = 407. A prompt as wide as the
    // screen would come to -5 and is held at 0.
    EXPECT_EQ(PlacePrompt(416, 216, 1920, 1080), (PromptPlace{747, 407}));
    EXPECT_EQ(PlacePrompt(416, 216, 1024, 768), (PromptPlace{299, 251}));
    EXPECT_EQ(PlacePrompt(1920, 300, 1920, 1080), (PromptPlace{0, 365}));
}

}  // namespace
}  // namespace crest::dialogs
