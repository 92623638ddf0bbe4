// The student handlers: introductions, departures, roll-call sign-ins, quiz
// answers and praise. Questions are in student_questions.cpp.
#include "comm/student_handlers.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <memory>

#include "comm/command_text.h"
#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "comm/window_posts.h"
#include "common/titles/window_titles.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace crest::comm {

// Asks for the setting on every call instead of keeping the answer. Only the exact text "1" turns
// on the reports for praise and questions; anything else leaves them out.
bool ReportsToMessagingService() {
    return lectern::ReadRegString(crest::registry::Root::kLocalMachine, 0, lectern::kDoridedKey,
                                  "intCheck") == "1";
}

// The address is the key: a second introduction from the same address overwrites id and name in
// place, so no second entry is added. Sign-ins, praise and questions later find the student
// through this entry.
void CStudentHandlers::OnStudentInfo(const std::string& address, const std::string& student_id,
                                     const std::string& student_name,
                                     const std::string& handler_text) {
    ClassroomState& state = hub_.Owner().State();
    {
        std::lock_guard lock(lectern::g_mtxStudentList);
        auto& students = state.m_vecLessonStudents;
        const auto it = std::find_if(students.begin(), students.end(),
                                     [&](const ClassStudent& s) { return s.address == address; });
        if (it != students.end()) {
            it->student_id = student_id;
            it->student_name = student_name;
        } else {
            students.push_back({address, student_id, student_name});
        }
    }
    // Posted after the list is updated and its lock released, so a window that looks the student
    // up on this message finds the entry.
    PostToolWindowMsg(crest::titles::kAskQuestion, handler_text);
}

void CStudentHandlers::OnStudentLeave(const std::string& who, const std::string& reason) {
    // For a PS_StudentExitClass the sender comes as "address,rest" and only the first part is the
    // address. With any other number of parts the whole text stands as the address.
    std::string address = who;
    if (reason == "PS_StudentExitClass") {
        const auto fields = SplitString(who, ',');
        if (fields.size() == 2) address = fields[0];
    }
    bool listed = false;
    {
        ClassroomState& state = hub_.Owner().State();
        std::lock_guard lock(lectern::g_mtxStudentList);
        auto& students = state.m_vecLessonStudents;
        const auto it = std::remove_if(students.begin(), students.end(),
                                       [&](const ClassStudent& s) { return s.address == address; });
        // Must be read before the erase, which invalidates the iterator; it equals the end only
        // when no entry had this address.
        listed = it != students.end();
        students.erase(it, students.end());
    }
    PostToolWindowMsg(crest::titles::kAskQuestion, "EnetDisconnect|" + address);
    // The window message above goes out for either reason, but the viewdeck hears only of a lost
    // connection whose student was still listed. After a PS_StudentExitClass has removed the
    // entry, the disconnect that follows finds nothing and is not reported again.
    if (reason == "EnetDisconnect" && listed)
        hub_.Owner().NotifyViewdeck("StudentDisconnect|" + address);
}

// Takes "address,word|id": "A,x|17" gives address A and id 17. Malformed or refused sign-ins
// return empty text and reach neither the list nor the window.
std::string CStudentHandlers::OnStudentLogin(const std::string& handler_text) {
    const auto fields = SplitString(handler_text, ',');
    if (fields.size() < 2) return {};
    const auto parts = SplitString(fields[1], '|');
    if (parts.size() < 2) return {};
    const std::string& address = fields[0];
    const std::string& student_id = parts[1];

    // A client signs in only the student it introduced itself as.
    ClassroomState& state = hub_.Owner().State();
    const auto entry = state.FindClassStudent(address);
    if (!entry || entry->student_id != student_id) {
        hub_.Log().Write("点名登录：", "拒收：学生ID" + student_id + "不属于发送者" + address);
        return {};
    }
    bool repeat = false;
    {
        std::lock_guard lock(state.roll_call_mutex);
        auto& logins = state.m_vecRollCallStudents;
        // Search and insertion share one hold of the lock, so two sign-ins of the same id cannot
        // both count as the first. Only the id is compared: a repeat from another address leaves
        // the first entry as it is.
        repeat = std::any_of(logins.begin(), logins.end(), [&](const RollCallLogin& login) {
            return login.student_id == student_id;
        });
        if (!repeat) logins.push_back({address, student_id, ""});
    }
    // Repeats are posted to the window too; only the reply tells them apart, ending in 0 for a
    // first sign-in and 1 for a repeat.
    PostToolWindowMsg(crest::titles::kRollCall, RollCallLogin{address, student_id, ""});
    const std::string reply = std::string("T|PT_StudentLoginReturn|") + (repeat ? "1" : "0");
    hub_.Log().Write("发送点名回复消息：", reply + "  IP：  " + address);
    return reply;
}

// The window gets the answer before anything is parsed, so malformed JSON affects only the reply.
// A raw text ending in |[{"Index":1},{"Index":3}] is answered with
// "T|PT_QuestionAnswer|Received|3".
std::string CStudentHandlers::OnQuestionAnswer(const std::string& group_form,
                                               const std::string& raw) {
    PostToolWindowMsg(crest::titles::kAnswer, group_form);
    std::string reply = "T|PT_QuestionAnswer|Received|";
    const auto fields = SplitString(raw, '|');
    if (fields.empty()) return reply;
    const std::string& json = fields.back();
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value answers;
    // The reader returns false for bad syntax but throws when the nesting is too deep, so both
    // ways out are needed.
    try {
        if (!reader->parse(json.data(), json.data() + json.size(), &answers, nullptr) ||
            !answers.isArray() || answers.empty()) {
            return reply;
        }
        // The array is known to be non-empty here, so the unsigned subtraction cannot wrap.
        const Json::Value& last = answers[answers.size() - 1];
        if (!last.isObject()) return reply;
        const Json::Value& index = last["Index"];
        // A missing Index reads as null, which is not integral, and leaves the reply bare.
        // Unsigned is tried first to cover values above the signed range; negative ones take the
        // signed branch.
        if (index.isIntegral()) {
            reply += index.isUInt64() ? std::to_string(index.asUInt64())
                                      : std::to_string(index.asInt64());
        }
    } catch (const Json::Exception&) {
        // Malformed answers get the bare acknowledgement.
    }
    return reply;
}

// Needs exactly two comma parts and three bar parts with "1" in the middle: "A,x|1|y" counts as
// praise, "A,x|0|y" is dropped.
void CStudentHandlers::OnQuestionAgree(const std::string& handler_text) {
    const auto fields = SplitString(handler_text, ',');
    if (fields.size() != 2) return;
    const auto parts = SplitString(fields[1], '|');
    if (parts.size() != 3 || parts[1] != "1") return;
    const auto student = hub_.Owner().State().FindClassStudent(fields[0]);
    // An address without an introduced student does not stop the praise; it goes on with empty id
    // and name.
    const std::string id = student ? student->student_id : std::string();
    const std::string name = student ? student->student_name : std::string();
    if (ReportsToMessagingService()) {
        hub_.SendServiceMessage(
            kStudentCode, "MT|MT_Agree|" + hub_.Owner().StudentHandling().room_id + '|' + name);
    }
    hub_.Owner().PraiseStudent(id, name);
}

void CStudentHandlers::OnFileDownloadList(const std::string& command) {
    hub_.OnFileDownloadList(command);
}

}  // namespace crest::comm
