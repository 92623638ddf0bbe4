// The students' questions: from a student's text on the server thread, and
// from the live course's cloud on the chat thread. Both end in the same
// list, report and windows.
#include <glog/logging.h>
#include <json/value.h>

#include <algorithm>

#include "base/local_time.h"
#include "comm/command_text.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/outside_names.h"
#include "comm/service_messages.h"
#include "comm/student_handlers.h"
#include "comm/window_posts.h"
#include "common/titles/window_titles.h"
#include "platform/win/window.h"
#include "webservices/basic_server.h"

namespace crest::comm {
namespace {

// A member's text, or empty for a member that is missing or no text.
std::string TextOf(const Json::Value& object, const char* name) {
    // Looking up a name in a JSON value that is neither object nor null is an error in the
    // library, so this check lets callers pass members of unknown type.
    if (!object.isObject()) return {};
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

// The picture of a student's question: a file the student put into the
// download folder, named by a plain name; "(null)" or nothing is none.
std::string QuestionPicture(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "(null)") return {};
    return FileInFolder(folder, name);
}

}  // namespace

// Returns the path only when the record was found, its photo address is a web address and the
// download succeeded; otherwise empty. Both callers run this before PublishQuestion, so a slow
// service delays the question's appearance.
std::string CStudentHandlers::FetchStudentPhoto(const std::string& student_id) {
    const StudentContext context = hub_.Owner().StudentHandling();
    const std::string path = FileInFolder(context.student_folder, student_id + ".jpg");
    // The id becomes part of a file name, so it is checked itself as well as the joined path,
    // before any request is made.
    if (path.empty() || !IsPlainFileName(student_id)) return {};
    std::string token;
    {
        // The lock covers only the copy of the token, so the web request and the download do not
        // hold up other users of the course.
        const ClassroomState& state = hub_.Owner().State();
        std::lock_guard lock(state.course_mutex);
        token = state.course.Token;
    }
    lectern::StudentInfo record;
    if (!lectern::WS_UserMgr_G_GetStudent(context.platform_ip, context.platform_port, token,
                                          student_id, record) ||
        !IsWebAddress(record.PhotoPath)) {
        return {};
    }
    return hub_.Owner().DownloadPhoto(record.PhotoPath, path) ? path : std::string();
}

// The text is split twice on its own: at commas only to get the sender, at bars for the rest.
// Commas inside the question therefore survive.
void CStudentHandlers::OnStudentQuestion(const std::string& handler_text) {
    const auto sender = SplitString(handler_text, ',');
    if (sender.size() < 2) return;
    const auto fields = SplitString(handler_text, '|');
    if (fields.size() < 4) return;

    StudentQuestionItem item;
    item.sStudentIP = sender[0];
    // A question may hold '|' itself: everything between the word and the
    // last two fields is the question.
    for (std::size_t i = 1; i + 2 < fields.size(); ++i) {
        // "A,x|why|so|p1|(null)" has five fields, so i runs over 1 and 2 and the question becomes
        // "why|so"; p1 is the first picture and there is no second.
        if (i > 1) item.sQuestion += '|';
        item.sQuestion += fields[i];
    }
    const StudentContext context = hub_.Owner().StudentHandling();
    item.sImage1 = QuestionPicture(context.download_folder, fields[fields.size() - 2]);
    item.sImage2 = QuestionPicture(context.download_folder, fields.back());
    item.sTime = lectern::FormatLocalTime(1, lectern::CurrentLocalTime());
    // A sender who is not in the class list still gets the question published, without id, name or
    // photo.
    if (const auto student = hub_.Owner().State().FindClassStudent(item.sStudentIP)) {
        item.sStudentID = student->student_id;
        item.sStudentName = student->student_name;
        item.sStudentPhoto = FetchStudentPhoto(item.sStudentID);
    }
    PublishQuestion(item);
}

// Events other than an "ask" message are ignored. The item keeps the cloud's own send time and
// gets no address, unlike a question that comes from a client.
void CStudentHandlers::OnCloudChatMessage(const Json::Value& event) {
    if (!event.isObject() || TextOf(event, "Code") != "msg_event") return;
    const Json::Value& params = event["Params"];
    if (TextOf(params, "MessageType") != "ask") return;
    StudentQuestionItem item;
    item.sStudentID = TextOf(params, "SenderId");
    item.sStudentName = TextOf(params, "SenderName");
    item.sTime = TextOf(params, "SendTime");
    // The lookup is sound only because the "ask" test above has passed: TextOf gives empty text
    // for params that are no object, and the method has then returned.
    const Json::Value& body = params["MessageBody"];
    item.sQuestion = TextOf(body, "Message");
    item.sStudentPhoto = FetchStudentPhoto(item.sStudentID);

    // The first two pictures, each under its address's last part in the
    // download folder; a failed download keeps the path (the question
    // window shows what is there).
    const StudentContext context = hub_.Owner().StudentHandling();
    std::string* pictures[] = {&item.sImage1, &item.sImage2};
    // The null value stands in when the body is no object; it is not an array, so the question
    // goes on without pictures.
    const Json::Value& urls = body.isObject() ? body["PicURL"] : Json::Value::nullSingleton();
    if (urls.isArray()) {
        // The position in the list decides the slot: if the first address is skipped, the second
        // still lands in sImage2 and sImage1 stays empty. The bound of 2 also matches the size of
        // pictures.
        for (Json::ArrayIndex i = 0; i < urls.size() && i < 2; ++i) {
            const std::string url = urls[i].isString() ? urls[i].asString() : std::string();
            if (!IsWebAddress(url)) continue;
            const std::string path = FileInFolder(context.download_folder, LastUrlPart(url));
            if (path.empty()) continue;
            if (!hub_.Owner().DownloadPhoto(url, path))
                LOG(WARNING) << "The cloud question's picture could not be fetched: " << url;
            *pictures[i] = path;
        }
    }
    hub_.Log().Write("直播课堂云：", "IP:" + item.sStudentIP + "  ID:" + item.sStudentID +
                                         "  name:" + item.sStudentName +
                                         "  头像:" + item.sStudentPhoto +
                                         "  问题:" + item.sQuestion + "  图1:" + item.sImage1 +
                                         "  图2:" + item.sImage2 + "  时间:" + item.sTime);
    PublishQuestion(item);
}

// Runs on the server thread and on the chat thread, hence the lock around the list. The item is
// stored before any window is told, so a window that turns to the list then finds it there.
void CStudentHandlers::PublishQuestion(const StudentQuestionItem& item) {
    ClassroomState& state = hub_.Owner().State();
    std::size_t count = 0;
    {
        std::lock_guard lock(state.question_mutex);
        state.m_vecStudentQuestions.push_back(item);
        // Taken under the same lock as the insertion, so it counts the list up to and including
        // this item, whatever another thread adds afterwards.
        count = state.m_vecStudentQuestions.size();
    }
    const StudentContext context = hub_.Owner().StudentHandling();
    if (ReportsToMessagingService()) {
        // A missing picture gives an empty field rather than none, so the fields of the report
        // keep their positions.
        const auto link = [&](const std::string& picture) {
            return picture.empty() ? std::string() : hub_.FileLink(picture);
        };
        hub_.SendServiceMessage(kStudentCode, "MT|MT_Question|" + context.room_id + '|' +
                                                  item.sStudentName + "||" + item.sQuestion + '|' +
                                                  link(item.sImage1) + '|' + link(item.sImage2));
    }
    // Without a lecture window nothing is posted, but the question is already in the list and,
    // where reporting is on, sent to the service.
    if (crest::win::FindWindowByTitle(crest::titles::kLecture) == 0) return;
    if (crest::win::FindWindowByTitle(crest::titles::kStudentQuestion) != 0) {
        {
            std::lock_guard lock(state.question_mutex);
            // Two threads may get here out of order: if the one with count 5 stores first, the one
            // with count 4 must not set the number back.
            state.m_nQuestionsSeen = std::max(state.m_nQuestionsSeen, static_cast<int>(count));
        }
        // In group teaching the item is not posted to the question window, though it has been
        // counted as seen and the bar is still refreshed.
        if (!context.group_teaching) PostToolWindowMsg(crest::titles::kStudentQuestion, item);
        PostToWindowTitled(crest::titles::kClassRightBar, WM_TOOLBAR_REFRESH_MSG, nullptr);
    } else {
        // With the question window closed the seen count is left alone, so it does not take in
        // this question.
        PostToolbarRefresh();
    }
}

}  // namespace crest::comm
