/*
 * Turns a teacher's actions into clicks, keys and strokes sent through DesktopDriver, and measures
 * screen grabs to tell whether the pixels bear out what the program reports. A step gives up at
 * its first failed action, and most end by waiting for the windows the next step needs. The stroke
 * helpers share one list of screen points: ThreeStrokes makes it, Draw draws it, and InkShare and
 * AroundStrokes look for the same points on a grab.
 */
#include "desktop_steps.h"

#include <QString>
#include <cmath>

#include "screen_pictures.h"

namespace desktop {

namespace {

// Longer than anything a login field holds: as many backspaces empty it.
constexpr int kLongestField = 40;

}  // namespace

// Success is judged by the login window going away, not by the click on the button.
bool LogIn(DesktopDriver& d, const std::string& account, const std::string& password) {
    // Each field takes the keys once the click has put its edit up; what it
    // remembers from an earlier login is replaced.
    for (const auto& [box, edit, text] :
         {std::tuple{"BoxUser", "txtUserID", account}, std::tuple{"BoxPwd", "txtPwd", password}}) {
        // The click goes to the box, but the keys need the edit, which is a control of its own;
        // typing before it shows could lose the first keys.
        if (!d.Click(kLoginTitle, box)) return false;
        if (!d.WaitFor(std::string("the login window's field ") + edit + " to take keys",
                       [&] { return d.ShownControl(kLoginTitle, edit).has_value(); }))
            return false;
        for (int i = 0; i < kLongestField; ++i) d.screen().Key("BackSpace");
        d.screen().Type(text);
    }
    return d.Click(kLoginTitle, "btnLogin") && d.WaitGone(kLoginTitle);
}

bool ChooseTheClass(DesktopDriver& d, const std::string& class_name) {
    if (!d.WaitShown(kMainTitle)) return false;
    // Asks for the combo by name and text together, so it has a value only while the combo shows
    // this very class. It asks anew at each call and so serves both as the early exit and as the
    // final wait.
    const auto chosen = [&] { return d.ShownControl(kMainTitle, "ClassCombo", class_name); };
    if (chosen()) return true;
    // The empty name makes the second click find the drop-down's entry by its text alone.
    return d.Click(kMainTitle, "ClassCombo") && d.Click(kMainTitle, "", class_name) &&
           d.WaitFor("the course panel to show the class " + class_name,
                     [&] { return chosen().has_value(); });
}

bool BeginTheLesson(DesktopDriver& d) {
    if (!d.Click(kMainTitle, "NoCourseBtn")) return false;
    for (const char* title :
         {kLectureTitle, "ClassRightMiddleWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd"})
        if (!d.WaitShown(title)) return false;
    return true;
}

const std::vector<BarButton>& LectureBarButtons() {
    static const std::vector<BarButton> buttons = {
        {"ClassRightMiddleWnd", "BlackBoardBtn", "lectern/Class/Right2/电子黑板-初始.png", {16, 6}},
        {"ClassLowerLeftWnd", "MainWndBtn", "lectern/Class/Left/退出-初始.png", {5, 0}},
        {"ClassLowerRightWnd", "AddResBtn", "lectern/Class/Right/添加资料-初始.png", {0, 0}},
    };
    return buttons;
}

// A control that is not shown or a picture that cannot be loaded counts as 0, so it is reported
// rather than skipped. With half the picture matching, an entry reads "ClassLowerLeftWnd (50% of
// MainWndBtn's picture)".
std::string BarsNotShown(DesktopDriver& d, const QImage& grab, const std::string& skin_folder) {
    std::string missing;
    for (const BarButton& b : LectureBarButtons()) {
        const QImage picture(QString::fromStdString(skin_folder + "/" + b.picture));
        const auto rect = d.ShownControl(b.window, b.control);
        // The offset is added to the control's corner: BlackBoardBtn at (1200, 300) has its
        // picture looked for at (1216, 306).
        const double shown = rect && !picture.isNull()
                                 ? PictureShown(grab, QPoint(rect->x, rect->y) + b.offset, picture)
                                 : 0;
        if (shown < 0.9)
            missing += (missing.empty() ? "" : ", ") + b.window + " (" +
                       std::to_string(static_cast<int>(shown * 100)) + "% of " + b.control +
                       "'s picture)";
    }
    return missing;
}

bool EndTheLesson(DesktopDriver& d) {
    return d.Click("ClassLowerLeftWnd", "MainWndBtn") && d.Click(kPromptTitle, "comfirmBtn") &&
           d.WaitGone(kLectureTitle) && d.WaitShown(kMainTitle);
}

// On 1280 x 800 the waves run around y = 240, 360 and 480, from x = 320 to 896 in steps of 4,
// which makes 145 points each. They swing 30 pixels either way, so neighbouring strokes never
// meet.
std::vector<std::vector<ScreenPoint>> ThreeStrokes(int width, int height) {
    std::vector<std::vector<ScreenPoint>> strokes;
    for (const double row : {0.3, 0.45, 0.6}) {
        std::vector<ScreenPoint> stroke;
        const int base = static_cast<int>(height * row);
        for (int x = width / 4; x <= width * 7 / 10; x += 4)
            stroke.push_back(
                {x, base + static_cast<int>(std::lround(30 * std::sin((x - width / 4) / 40.0)))});
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

void Draw(DesktopDriver& d, const std::vector<std::vector<ScreenPoint>>& strokes) {
    for (const auto& stroke : strokes) d.screen().Stroke(stroke);
    d.ParkPointer();
}

// Points are pooled over the strokes, so a longer stroke weighs more: 400 inked of 435 gives about
// 0.92. No points at all gives 0, which reads as no ink.
double InkShare(const QImage& grab, const std::vector<std::vector<ScreenPoint>>& strokes,
                const QImage& reference, QPoint offset) {
    int all = 0, inked = 0;
    for (const auto& stroke : strokes) {
        std::vector<ScreenPoint> moved;
        for (const ScreenPoint& p : stroke) moved.push_back({p.x + offset.x(), p.y + offset.y()});
        all += static_cast<int>(moved.size());
        inked += InkedPoints(grab, moved, reference);
    }
    return all > 0 ? static_cast<double>(inked) / all : 0;
}

std::vector<QRect> AroundStrokes(const std::vector<std::vector<ScreenPoint>>& strokes) {
    std::vector<QRect> rects;
    for (const auto& stroke : strokes) {
        QRect r;
        // A null QRect united with another gives the other, so the first point starts the
        // rectangle. The stroke around y = 240 above spans 320 to 896 by 210 to 270, and 308 to
        // 908 by 198 to 282 with the margin.
        for (const ScreenPoint& p : stroke) r |= QRect(p.x, p.y, 1, 1);
        rects.push_back(r.adjusted(-12, -12, 12, 12));
    }
    return rects;
}

bool OpenTheBoard(DesktopDriver& d) {
    return d.Click(kMainTitle, "VurevurivoBlackboardBtn") && d.WaitShown(kBoardTitle) &&
           d.WaitShown(kBoardToolBar) && d.WaitShown(kBoardFileBar);
}

bool CloseTheBoard(DesktopDriver& d) {
    return d.Click(kBoardFileBar, "close") && d.WaitGone(kBoardTitle) && d.WaitShown(kMainTitle);
}

// Titles not shown are skipped, so the result can be shorter than `titles` and its positions need
// not match.
std::vector<QRect> WindowRects(DesktopDriver& d, const std::vector<std::string>& titles) {
    std::vector<QRect> rects;
    for (const std::string& title : titles) {
        if (const auto w = d.Shown(title))
            rects.emplace_back(w->rect.x, w->rect.y, w->rect.width, w->rect.height);
    }
    return rects;
}

double ChangedShare(const QImage& a, const QImage& b, const std::vector<QRect>& except,
                    int tolerance) {
    // Grabs of different sizes count as wholly changed, which also keeps the loop from reading
    // outside `b`.
    if (a.size() != b.size()) return 1;
    long changed = 0, counted = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool left_out = false;
            for (const QRect& r : except) left_out = left_out || r.contains(x, y);
            // Pixels left out count in neither number: with 1000 of 10000 left out, 90 changed
            // ones give 90 / 9000 = 0.01. If everything is left out, the share is 0.
            if (left_out) continue;
            ++counted;
            if (ColourDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance) ++changed;
        }
    }
    return counted > 0 ? static_cast<double>(changed) / counted : 0;
}

// Returns once the confirming click is made; waiting for the process to end is up to the caller.
bool CloseTheProgram(DesktopDriver& d) {
    return d.Click(kMainTitle, "closeBtn") && d.Click(kPromptTitle, "comfirmBtn");
}

}  // namespace desktop
