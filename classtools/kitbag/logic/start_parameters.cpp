/*
 * Sets up the question context from the start text and the list of online students. The start text
 * is parsed first, then the log folder and classroom details are set, then the roster is fetched,
 * and last the online students are merged in. That order matters, since the merge depends on
 * whether a roster was loaded. Platform calls go through StartServices, a set of replaceable
 * functions. A malformed start text or an expired login ends the start with -1.
 */
#include "kitbag/start_parameters.h"

#include "common/log/mask.h"
#include "kitbag/helpers.h"
#include "kitbag/online_students.h"
#include "kitbag/operation_log.h"
#include "kitbag/platform_calls.h"
#include "kitbag/start_text.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/proc/folders.h"

namespace kitbag {

namespace {

constexpr const char* kLoginExpired = "用户登录已失效，请重新登录！";

void LoadClassroomInfo(QuestionContext& context, const std::string& field) {
    WriteOperationLog("************** 课堂信息 **************");
    WriteOperationLog("课堂信息：%s", field.c_str());
    const std::vector<std::string> parts = SplitString(field, '#');
    // Parts beyond kCount are ignored. With too few, none are stored.
    if (parts.size() >= ClassroomInfo::kCount) {
        for (std::size_t i = 0; i < ClassroomInfo::kCount; ++i) {
            context.Classroom.values[i] = parts[i];
            WriteOperationLog("%s：%s", ClassroomInfo::kNames[i], parts[i].c_str());
        }
    } else {
        WriteOperationLog("课堂信息参数错误！");
    }
    WriteOperationLog("**************************************************");
}

// The roster of the course class; false when the login has expired.
bool LoadRoster(QuestionContext& context, const StartText& start, const StartServices& services) {
    // Without a class id there is no roster to ask for. Returning true lets the start go on, with
    // the online students as the only source.
    if (start.course_class_id.empty()) {
        context.Students.Clear();
        context.RosterLoaded = false;
        context.ShowLastQuestion = false;
        WriteOperationLog("不显示上次提问按钮");
        return true;
    }
    const auto& url = context.PlatformUrl;
    // The second service is asked only if the first gives no students; an empty roster counts as a
    // miss just like a failure code.
    if (services.course_students(url, start.token, start.course_class_id, context.Students) >= 1 ||
        services.class_students(url, start.token, start.course_class_id, context.Students) >= 1) {
        context.RosterLoaded = true;
        return true;
    }
    context.RosterLoaded = false;
    // Neither call gave this class's students: what is left in the list is
    // an earlier class's, and the online students stand in for the roster.
    context.Students.Clear();
    // The token is checked only after both calls came back without students. A valid token means
    // the login is not the cause, so the start continues with an empty list.
    if (services.token_check(url, start.token)) return true;
    // The prompt is optional; the finish message is posted with or without it.
    if (services.prompt) services.prompt(kLoginExpired);
    services.post("T|PT_QuestionFinish", "");
    return false;
}

}  // namespace

// Leaves prompt unset, so a caller that wants the expiry notice shown must supply one.
StartServices StartServices::Default() {
    StartServices services;
    services.course_students = GetCourseStudents;
    services.class_students = GetStudent;
    services.token_check = TokenCheck;
    services.post = CUIProInterface::PostThreadMsg;
    return services;
}

int LoadStartParameters(QuestionContext& context, const std::string& start_text,
                        const std::string& students_json, const StartServices& services) {
    // Goes back to the default folder first, so a rejected start text is logged there and not in
    // the folder of an earlier start.
    SetLogFolder(crest::proc::DataFolder() + "/MyLog");
    const std::optional<StartText> start = ParseStartText(start_text);
    if (!start) {
        WriteOperationLog("启动参数错误");
        return -1;
    }
    context.PlatformUrl = start->platform_url;
    context.HostThreadId = start->host_thread;

    if (!start->log_root.empty()) {
        const LogRoot root = MapLogRoot(start->log_root, crest::proc::DataFolder());
        // Switched before the lines below, so they already land in the new folder.
        SetLogFolder(root.log_folder);
        WriteOperationLog("日志所在盘：%s", FirstCharacter(start->log_root).c_str());
        if (root.on_drive_d) {
            context.ShowLastQuestion = true;
            // Class 12 with log folder "/x/MyLog" gives "/x/MyLog/12.json". The id is escaped
            // because it becomes a file name.
            context.LastQuestionFile =
                root.log_folder + "/" + EscapeFileNamePart(start->course_class_id) + ".json";
            WriteOperationLog("上次提问：%s", context.LastQuestionFile.c_str());
        }
    }

    context.Classroom.courseId().clear();
    // Classroom details are read only when there are exactly six fields, although four are enough
    // for the start itself.
    if (start->fields.size() == 6) LoadClassroomInfo(context, start->fields[5]);
    if (context.Classroom.courseClassId().empty()) WriteOperationLog("课程班ID为空...");

    const std::string& token = start->token;
    WriteOperationLog("日志路径：%s", LogFolder().c_str());
    // The start text contains the token, so it is masked here; the Token line below shows only
    // whether one was given.
    WriteOperationLog("传入启动参数：%s", MaskToken(start_text, token).c_str());
    WriteOperationLog("基础平台：%s", context.PlatformUrl.c_str());
    WriteOperationLog("Token：%s", token.empty() ? "" : std::string(crest::log::kMasked).c_str());
    WriteOperationLog("课程班ID：%s", start->course_class_id.c_str());
    WriteOperationLog("SendHwnd：%s", start->fields[3].c_str());

    if (!LoadRoster(context, *start, services)) return -1;

    WriteOperationLog("传入学生列表：[%s]", students_json.c_str());
    const auto online = ParseOnlineStudents(students_json);
    if (!online) {
        // Unreadable online data does not fail the start: the context keeps whatever LoadRoster
        // left in it.
        WriteOperationLog("更新在线学生信息失败！传入Json有误！");
        return 0;
    }
    WriteOperationLog("收到学生列表个数为：%zu", online->size());
    // LoadRoster has set RosterLoaded by now, so the merge cannot move ahead of it.
    MergeOnlineStudents(*online, context.RosterLoaded, context.Students);
    return 0;
}

}  // namespace kitbag
