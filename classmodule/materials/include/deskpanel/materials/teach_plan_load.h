#pragma once
// The teaching-plan browser's first load, as its worker makes it: the
// resource root, the teaching-plan platform's address (sub-system "310"),
// the textbooks of each subject, the preselection, the chosen textbook's
// chapters and the first chapter's listing. Touches no window: the browser
// builds its rows, path and tiles from the result on the GUI thread.

#include <string>
#include <utility>
#include <vector>

#include "deskpanel/materials/teach_plan_logic.h"
#include "deskpanel/records.h"

namespace deskpanel {

// What the browser was opened with, in the export's order.
struct TeachPlanArgs {
    std::string baseIp, basePort, token, teacherId;
    std::vector<std::pair<std::string, std::string>> subjects;  // (ID, name)
    std::string currentSubject, schoolId;
};

struct TeachPlanLoad {
    enum class Outcome { kReady, kNoPlatform, kNoTextbook };
    Outcome outcome = Outcome::kReady;
    std::string address;  // the teaching-plan platform's
    // The subjects with textbooks, in the order given, and their textbooks.
    std::vector<std::string> subjectIds;
    std::vector<std::vector<TextbookInfo>> books;
    PlanSelection selection;
    std::vector<BookUnitInfo> chapters;
    std::vector<TeachPlanListItem> listing;  // of the first chapter
};

TeachPlanLoad LoadTeachPlan(const TeachPlanArgs& args);

// The prompts of a first load that found nothing to browse.
inline constexpr const char* kNoPlatformPrompt = "Nimbrel未安装，请联系管理员！";
inline constexpr const char* kNoTextbookPrompt = "请先进入Nimbrel制作教案！";

}  // namespace deskpanel
