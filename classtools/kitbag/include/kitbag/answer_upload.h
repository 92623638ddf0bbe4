#pragma once
// The report of one question to the platform once collecting it ended in
// answer mode "1" with a course class: who answered and who did not, as one
// JSON POST to the multimedia-teaching service, whose address the platform's
// sub-system list gives. Each upload runs on a thread of its own from a copy
// made on the UI thread, so the window never waits for the network and the
// lists may change meanwhile.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

// What one upload reports, copied from the context when it starts.
struct UploadContent {
    std::string platform_url;
    int question_type = 0;
    ClassroomInfo classroom;
    std::vector<std::pair<std::string, std::string>> answered;    // (id, name)
    std::vector<std::pair<std::string, std::string>> unanswered;  // (id, name)
};

// The content for the question at `position` (number position + 1), in the
// order of StudentList; nullopt for a position outside the list.
std::optional<UploadContent> TakeUploadContent(const QuestionContext& context, int position);

// The upload's body: compact JSON, members in byte order, every value a
// text, characters as they are, a final line feed.
std::string UploadBody(const UploadContent& content, const std::string& create_time);

// `base` and `path` with exactly one '/' between them.
std::string JoinUrl(std::string_view base, std::string_view path);

// The servers of a sub-system: the third and fourth texts of the platform's
// "ArrayOfString" answer (decoded, in the ANSI code page); nullopt when it is
// no such list or has fewer than four texts.
struct SubSystemServers {
    std::string first;
    std::string second;
};
std::optional<SubSystemServers> ParseSubSystemReply(std::string_view xml);

// GET "<platform>/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo".
bool GetSubSystemServerInfo(const std::string& platform_url, const std::string& sys_id,
                            const std::string& subject_id, std::string& first, std::string& second);

// The wait before an upload of a question left while still collecting:
// setting "AnswerUploadWaitMs" under Kitbag's key (5000).
std::chrono::milliseconds LoadUploadWait();

// Posts the content (after `wait` when given) and logs the outcome; called
// on the upload's own thread.
void UploadAnswers(const UploadContent& content, std::optional<std::chrono::milliseconds> wait);

// Starts an upload on a thread of its own. Uploads still running when the
// program ends are waited for (a wait under way is cut short).
void StartUploadThread(UploadContent content, std::optional<std::chrono::milliseconds> wait);
// Waits until every upload started so far has ended (tests).
void WaitForUploads();

}  // namespace kitbag
