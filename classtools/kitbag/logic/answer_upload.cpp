/*
 * Reports who answered a question, and who did not, to a web service from a background thread. The
 * content is first gathered from the question context, so the thread works on data of its own. The
 * thread builds the JSON body, may wait a while, asks the platform for the address of the target
 * server and then posts. A single registry of running threads starts them, lets their waits be cut
 * short and joins them, either on request or at the end of the program.
 */
#include "kitbag/answer_upload.h"

#include <json/value.h>
#include <tinyxml2.h>

#include <condition_variable>
#include <ctime>
#include <list>
#include <mutex>
#include <thread>

#include "kitbag/operation_log.h"
#include "kitbag/question_json.h"
#include "kitbag/web_client.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/text/codepage.h"
#include "platform/thread/named_thread.h"

namespace kitbag {

namespace {

// Joins the pairs as id$name with commas between them, for example "7$A,9$B"; an empty list gives
// an empty text.
std::string Items(const std::vector<std::pair<std::string, std::string>>& students) {
    std::string text;
    for (const auto& [id, name] : students) {
        if (!text.empty()) text += ',';
        text += id + "$" + name;
    }
    return text;
}

std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &t);
    return text;
}

// The uploads under way. Their threads are kept until they end; the
// program's end waits for them after cutting their waits short.
class Uploads {
  public:
    static Uploads& Instance() {
        static Uploads uploads;
        return uploads;
    }
    ~Uploads() {
        {
            // The flag is set under the mutex so that a thread between testing it and going to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        WaitAll();
    }
    void Start(UploadContent content, std::optional<std::chrono::milliseconds> wait) {
        // Held until the new thread is in the list, so it cannot mark itself done before it is
        // listed. Threads that have ended are joined here, at each new start, which keeps the list
        // from growing.
        std::lock_guard lock(mutex_);
        Reap();
        auto done = std::make_shared<bool>(false);
        threads_.push_back(
            {crest::thread::StartNamed("answer-upload",
                                       [this, content = std::move(content), wait, done] {
                                           UploadAnswers(content, wait);
                                           std::lock_guard inner(mutex_);
                                           *done = true;
                                           changed_.notify_all();
                                       }),
             done});
    }
    // Sleeps `wait`, or less when the program ends; false when it ends.
    bool Sleep(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        // Finishing threads notify the same condition, so the predicate is needed to keep an
        // unrelated wake-up from ending the wait early.
        changed_.wait_for(lock, wait, [this] { return ending_; });
        return !ending_;
    }
    void WaitAll() {
        std::list<Running> running;
        {
            std::lock_guard lock(mutex_);
            // The list is taken out under the lock but joined without it. The threads need the
            // mutex to leave their sleep and to mark themselves done, so joining while holding it
            // would deadlock.
            running.swap(threads_);
        }
        for (Running& r : running)
            if (r.thread.joinable()) r.thread.join();
    }

  private:
    struct Running {
        std::thread thread;
        std::shared_ptr<bool> done;  // guarded by mutex_
    };
    // Joins the threads that have ended (mutex_ held; they only wait for it
    // to mark themselves done, which they did).
    void Reap() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (*it->done) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<Running> threads_;
    bool ending_ = false;
};

}  // namespace

// The position counts from 0 while answers carry numbers from 1, so position 2 looks for entries
// with Index 3. A position outside the question list gives nullopt. Each student lands in exactly
// one of the two lists, and any entry for the number counts as answered, whatever its value.
std::optional<UploadContent> TakeUploadContent(const QuestionContext& context, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= context.QuestionList.size())
        return std::nullopt;
    UploadContent content;
    content.platform_url = context.PlatformUrl;
    content.question_type = context.QuestionList[static_cast<std::size_t>(position)].QueType;
    content.classroom = context.Classroom;
    const int number = position + 1;
    for (const auto& student : context.Students) {
        bool answered = false;
        for (const AnswerEntry& a : student->Answers) answered = answered || a.Index == number;
        (answered ? content.answered : content.unanswered)
            .emplace_back(student->StudentID, student->StudentName);
    }
    return content;
}

// The type goes out as text and one higher than it is held, so 0 becomes "1". The classroom names
// and values are parallel arrays and must keep the same order.
std::string UploadBody(const UploadContent& content, const std::string& create_time) {
    Json::Value body(Json::objectValue);
    body["questionType"] = std::to_string(content.question_type + 1);
    for (std::size_t i = 0; i < ClassroomInfo::kCount; ++i)
        body[ClassroomInfo::kNames[i]] = content.classroom.values[i];
    body["createTime"] = create_time;
    body["answeredStudents"] = Items(content.answered);
    body["unAnswerStudents"] = Items(content.unanswered);
    return CompactJson(body);
}

// Leaves exactly one slash at the joint, however many either side brings: "a//" and "/b" give
// "a/b". An empty base still yields a leading slash.
std::string JoinUrl(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string url(base);
    url += '/';
    url += path;
    return url;
}

// Expects an ArrayOfString root with at least four string children and returns the third and
// fourth. Anything else, malformed XML included, gives nullopt.
std::optional<SubSystemServers> ParseSubSystemReply(std::string_view xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::string_view(root->Name()) != "ArrayOfString") return std::nullopt;
    std::vector<std::string> texts;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("string"); e != nullptr;
         e = e->NextSiblingElement("string")) {
        const char* text = e->GetText();
        // An empty element is kept as an empty text, since skipping it would shift the positions
        // that are read below.
        texts.push_back(text == nullptr ? std::string() : crest::text::AnsiToUtf8(text));
    }
    if (texts.size() < 4) return std::nullopt;
    return SubSystemServers{texts[2], texts[3]};
}

// Both outputs are assigned only on success; when the request or the parsing fails they keep what
// the caller put in them.
bool GetSubSystemServerInfo(const std::string& platform_url, const std::string& sys_id,
                            const std::string& subject_id, std::string& first,
                            std::string& second) {
    const std::string url = JoinUrl(
        platform_url, "Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo?sysID=" + sys_id +
                          "&subjectID=" + subject_id);
    WriteOperationLog("获取服务器信息信息 地址：%s", url.c_str());
    std::string reply;
    if (MakeWebClient()->GetResponse(url, reply) != 0) return false;
    const auto servers = ParseSubSystemReply(reply);
    if (!servers) return false;
    first = servers->first;
    second = servers->second;
    return true;
}

std::chrono::milliseconds LoadUploadWait() {
    using namespace crest::registry;
    // Five seconds apply when the settings key cannot be opened.
    std::chrono::milliseconds wait{5000};
    Key key;
    if (Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key)))
        ReadMilliseconds(key, "AnswerUploadWaitMs", &wait);
    return wait;
}

// Runs the whole upload on the calling thread. Without a wait it goes straight on to the server
// lookup.
void UploadAnswers(const UploadContent& content, std::optional<std::chrono::milliseconds> wait) {
    WriteOperationLog("************** 上传作答数据到服务器 **************");
    // Built before the wait, so createTime tells when the upload was begun and not when it was
    // sent.
    const std::string body = UploadBody(content, LocalTime());
    WriteOperationLog("上传作答数据(参数)：%s", body.c_str());
    if (wait) {
        WriteOperationLog("上传作答数据(上一题) --> 等待%lld秒....",
                          static_cast<long long>(wait->count() / 1000));
        // False means that the program is ending; the upload is then dropped so that the exit is
        // not held up by the wait and the requests.
        if (!Uploads::Instance().Sleep(*wait)) {
            WriteOperationLog("上传作答数据：程序结束，未上传");
            return;
        }
    }
    std::string first;
    std::string second;
    if (!GetSubSystemServerInfo(content.platform_url, "D00", "", first, second))
        WriteOperationLog("获取服务器信息失败！");
    const std::string url = second.empty() ? std::string("api/mediateach/question/")
                                           : JoinUrl(second, "api/mediateach/question/");
    WriteOperationLog("上传作答数据(接口)：%s", url.c_str());
    std::string reply;
    MakeWebClient()->SendJsonPostRequest(url, body, reply);
    WriteOperationLog("上传作答数据(结果)：%s", reply.c_str());
    WriteOperationLog("**************************************************");
}

void StartUploadThread(UploadContent content, std::optional<std::chrono::milliseconds> wait) {
    Uploads::Instance().Start(std::move(content), wait);
}

// Joins without cutting any wait short, so it can block for the full delay of an upload plus its
// requests.
void WaitForUploads() { Uploads::Instance().WaitAll(); }

}  // namespace kitbag
