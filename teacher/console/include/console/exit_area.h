#pragma once
// The console's login card, logout, quick links and exit sequence.
//
// The logout and the exit report the lesson to the big-data service the
// same way (LessonReport); the exit ends the program itself once every
// thread that could reach a freed object is stopped: the chat and the
// subscription callbacks first, the subscriber's threads joined before it
// goes, the classroom server's thread before the hub.

#include <string>
#include <vector>

#include "console/console_areas.h"

namespace lectern {

class MainWndLogic;

// The "pos" of the three quick-link pairs: Lab1, Btn1, Lab2, Btn2, Lab3, Btn3.
std::vector<std::string> QuickLinkPositions(bool teaching_plan_shown, bool group_teaching);

// One quick link of the file: its button text, picture and target.
struct QuickLink {
    std::string text;
    std::string picture;
    std::string target;
    bool valid = false;  // the line had three fields
};
// The pairs to show (0 to 3) and each line's link, as the file's lines say.
struct QuickLinkLayout {
    int shown = 0;
    std::vector<QuickLink> links;  // one per line up to three
};
QuickLinkLayout ReadQuickLinks(const std::vector<std::string>& lines);

// A quick link's target is started as a program when its extension (after
// the last '.') is exactly "exe"; anything else goes to the URL opener.
bool IsProgramTarget(const std::string& target);

// The class a lesson report names: the current class with type "0" when it
// was added by a class change and "1" otherwise; without a current class,
// the course class with type "1".
struct ReportClass {
    std::string id;
    std::string type;
};

class ConsoleExit final : public ExitArea {
  public:
    explicit ConsoleExit(MainWndLogic& console);

    void ToggleLogin() override;
    void Logout() override;
    void LayoutQuickLinks() override;
    void OpenQuickLink(MainControl control) override;
    void ShutdownProgram(bool confirm) override;

    void RefreshTeachingPlanButton();

  private:
    ReportClass ChooseReportClass() const;
    // Steps of the exit after the confirmation (2 to 21).
    void RunShutdownSteps();
    // The big-data reports of the end of a lesson; `log` gives the lines'
    // prefix. The bonus points are emptied once the result event has them.
    void ReportLesson(bool at_exit);
    void ReportScheduleEnd();

    MainWndLogic& console_;
    bool teaching_plan_shown_ = false;
    bool shut_down_ = false;
};

}  // namespace lectern
