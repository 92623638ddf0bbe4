// Feeds students' texts to the hub's student handlers as the router hands
// them over: the first byte picks the handler, the rest is the client's raw
// text ("<address>S|<word>|..."), or for the cloud a chat event's JSON. The
// lists the handlers keep must stay sound whatever comes.

#include <json/reader.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "comm/command_text.h"
#include "student_hub.h"

namespace {

using namespace crest::comm;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A picture is none, or a plain name in the download folder.
void CheckPicture(const std::string& path, const std::string& folder) {
    // An empty path counts as no picture and passes; anything else has to satisfy both checks
    // below.
    if (path.empty()) return;
    // Searching backwards from position 0 makes this a prefix test. It must come before the
    // substr, which relies on the path being longer than the folder: "/d/DownLoad/a.png" under
    // "/d/DownLoad" leaves "a.png".
    Check(path.rfind(folder + "/", 0) == 0);
    const std::string name = path.substr(folder.size() + 1);
    Check(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
          name.find('\\') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One hub serves the whole run, so students, logins and questions from earlier inputs are
    // still there, and the checks at the end cover what has built up across inputs.
    static crest::fuzz::StudentHub fixture("student-texts-fuzzer");
    if (size == 0) return 0;
    const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string handler_text = HandlerText(raw);
    CStudentHandlers& handlers = *fixture.handlers;
    // The remainder is 0 to 7, so each first byte reaches a case: 10 gives 2, the login.
    switch (data[0] % 8) {
        case 0: {
            const auto fields = SplitString(raw, '|');
            // Field 4 is read below, so a text with fewer than five fields is dropped here.
            if (fields.size() >= 5)
                handlers.OnStudentInfo(fields[2], fields[3], fields[4], handler_text);
            break;
        }
        case 1:
            handlers.OnStudentQuestion(handler_text);
            break;
        case 2: {
            const std::string reply = handlers.OnStudentLogin(handler_text);
            Check(reply.empty() || reply == "T|PT_StudentLoginReturn|0" ||
                  reply == "T|PT_StudentLoginReturn|1");
            break;
        }
        case 3: {
            const std::string prefix = "T|PT_QuestionAnswer|Received|";
            const std::string reply = handlers.OnQuestionAnswer(GroupForm(raw), raw);
            Check(reply.rfind(prefix, 0) == 0);
            // The prefix check above keeps this substr in range. "T|PT_QuestionAnswer|Received|12"
            // leaves "12"; an empty rest passes too, but a letter or a '|' carried over from the
            // pupil's text aborts.
            const std::string index = reply.substr(prefix.size());
            Check(index.find_first_not_of("-0123456789") == std::string::npos);
            break;
        }
        case 4:
            handlers.OnQuestionAgree(handler_text);
            break;
        case 5:
            handlers.OnStudentLeave(handler_text, "PS_StudentExitClass");
            break;
        case 6:
            handlers.OnStudentLeave(raw, "EnetDisconnect");
            break;
        case 7: {
            Json::Value event;
            Json::CharReaderBuilder builder;
            const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            // The parser takes the text by its two ends, so NUL bytes inside it do not cut it
            // short. Text that is not JSON never reaches the handler.
            if (reader->parse(raw.data(), raw.data() + raw.size(), &event, nullptr))
                handlers.OnCloudChatMessage(event);
            break;
        }
    }

    ClassroomState& state = fixture.owner.state;
    std::set<std::string> addresses;
    // insert reports false for an address already in the set, so two students sharing one address
    // abort the run.
    for (const ClassStudent& student : state.StudentList())
        Check(addresses.insert(student.address).second);
    std::set<std::string> ids;
    for (const RollCallLogin& login : state.RollCallList())
        Check(ids.insert(login.student_id).second);
    const auto questions = state.QuestionList();
    if (!questions.empty()) {
        // Only the last question is looked at, and after every input, whichever handler ran.
        CheckPicture(questions.back().sImage1, fixture.download);
        CheckPicture(questions.back().sImage2, fixture.download);
        Check(questions.back().sStudentPhoto.empty());
    }
    // Keep the lists small over a long run.
    if (questions.size() > 64) {
        // The size was taken from a local copy; the hub's own list is changed under its mutex. 64
        // questions stay, 65 are all cleared, and only after the checks have seen the last one.
        std::lock_guard lock(state.question_mutex);
        state.m_vecStudentQuestions.clear();
    }
    {
        std::lock_guard lock(fixture.owner.mutex);
        fixture.owner.photo_requests.clear();
        fixture.owner.viewdeck_texts.clear();
    }
    return 0;
}
