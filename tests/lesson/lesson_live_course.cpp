/*
 * Sets up a live course around the running program and plays its remote listener. Prepare loads
 * the platform peer with the course, the chat server's address and the clock, writes the program's
 * chat settings, makes the listener's account and starts watching the notices; it comes before
 * everything else. The listener then goes step by step: StartListener, wait for ListenerConnected,
 * JoinTheRoom, wait for ListenerJoined. Failures in Prepare and in moving the clock leave their
 * reason in error_.
 */
#include "lesson_live_course.h"

#include <json/json.h>

#include <algorithm>
#include <filesystem>

#include "lesson_services.h"
#include "remote_listener.h"
#include "shell/registry_config.h"

namespace lesson {
namespace {

constexpr const char* kChatPassword = "lesson-chat-pw";
constexpr const char* kListener = "remote1";
constexpr const char* kListenerPassword = "remote1-pw";
constexpr const char* kListenerName = "远程同学";
// The watcher subscribes to this topic alone, so Announced can find only notices published on it.
constexpr const char* kTopic = "Tidecast";

// Wraps `data` in the envelope the platform's answers share, with the error code as the string
// "0". The data may be an array, as for the courses, or a plain string, as for the clock.
std::string WebApi(const Json::Value& data) {
    Json::Value answer;
    answer["error"] = "0";
    answer["data"] = data;
    return CompactJson(answer);
}

// The room's address, lower case as the program makes it.
std::string RoomOf(const std::string& muc_domain) {
    std::string room = LessonLiveCourse::kCourseId;
    // Gives "live701@" and the domain for the course id LIVE701. The unsigned char matters because
    // tolower is undefined for negative values.
    std::transform(room.begin(), room.end(), room.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return room + "@" + muc_domain;
}

}  // namespace

// Only references are kept, so the three fixtures must outlive this object.
LessonLiveCourse::LessonLiveCourse(crest::harness::PlatformPeerFixture& platform,
                                   crest::harness::ProsodyFixture& chat,
                                   crest::harness::MosquittoFixture& broker)
    : platform_(platform), chat_(chat), broker_(broker) {}

// Defined here because the header only declares RemoteListener, and unique_ptr needs the complete
// type to delete it.
LessonLiveCourse::~LessonLiveCourse() {
    if (listener_) listener_->Stop();
}

// Stops at the first step that fails, so error() names that step and the later ones have not run.
bool LessonLiveCourse::Prepare(const std::string& teacher_id, const std::string& class_name,
                               const std::string& folder) {
    Json::Value course;
    course["CourseID"] = kCourseId;
    course["CourseName"] = class_name + "直播";
    course["TeacherID"] = teacher_id;
    course["TeacherName"] = "王老师";
    course["SubjectID"] = "S01";
    course["SubjectName"] = "语文";
    course["StartTime"] = kStart;
    course["EndTime"] = kEnd;
    course["ClassID"] = "CC701";
    course["ClassName"] = class_name;
    course["ClassType"] = "1";
    course["LiveStatus"] = "1";
    Json::Value courses(Json::arrayValue);
    courses.append(course);

    const crest::harness::PeerAnswer answers[] = {
        PlatformAnswer("/Orbhall/WebApi/Course.ashx", "method=GetTodayCourseByRoomID",
                       WebApi(courses)),
        PlatformAnswer("/Orbhall/WebApi/Server.ashx", "method=GetOpenfireServerInfo",
                       WebApi("http://localhost:" + std::to_string(chat_.port()))),
    };
    for (const crest::harness::PeerAnswer& answer : answers) {
        if (!platform_.SetAnswer(answer)) {
            error_ =
                "the platform peer took no answer for " + answer.query + ": " + platform_.error();
            return false;
        }
    }
    if (!UseBrokerAsMessagingService(platform_, broker_, error_)) return false;
    if (!SetClock(kClockAtStart)) return false;
    // The conference domain is the one RoomOf uses for the listener, so both sides look for the
    // course's room in the same place.
    if (!lectern::WriteRegString(lectern::kLecternKey, "ChatPassword", kChatPassword) ||
        !lectern::WriteRegString(lectern::kLecternKey, "ChatConferenceDomain",
                                 chat_.muc_domain())) {
        error_ = "the chat settings could not be written";
        return false;
    }
    // Only the listener's account is made here; the program registers the teacher's itself.
    if (!chat_.AddAccount(kListener, kListenerPassword)) {
        error_ = "prosody: the listener's account could not be made: " + chat_.error();
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // Subscribed before the lesson runs, since a broker passes ordinary messages only to those
    // already subscribed.
    if (!watcher_.Start(broker_.port(), broker_.user(), broker_.password(), kTopic, folder)) {
        error_ = "mosquitto: the live-course topic could not be watched: " + watcher_.error();
        return false;
    }
    return true;
}

// The platform gives this fixed time until the next call, so the clock stands still between calls.
bool LessonLiveCourse::SetClock(const std::string& time) {
    if (platform_.SetAnswer(
            PlatformAnswer("/Orbhall/WebApi/Common.ashx", "method=getsystemtime", WebApi(time)))) {
        return true;
    }
    error_ = "the platform peer took no clock: " + platform_.error();
    return false;
}

// Matches the exact text the program logs on joining, so a change of that wording must be made
// here too.
bool LessonLiveCourse::TeacherInTheRoom() const { return log_.Has("openfire加入聊天室：成功！"); }

// True means only that the start worked; the login is awaited through ListenerConnected.
bool LessonLiveCourse::StartListener() {
    listener_ = std::make_unique<lectern::talk::testing::RemoteListener>(
        kListener, chat_.domain(), "web", kListenerPassword, chat_.port());
    return listener_->Start();
}

bool LessonLiveCourse::ListenerConnected() const { return listener_ && listener_->Connected(); }

void LessonLiveCourse::JoinTheRoom() {
    // The part after the slash is the listener's nickname in the room, here "5&remote1&远程同学".
    // StartListener must have run before.
    listener_->Join(RoomOf(chat_.muc_domain()) + "/5&" + kListener + "&" + kListenerName);
}

bool LessonLiveCourse::ListenerJoined() const { return listener_ && listener_->Joined() > 0; }

void LessonLiveCourse::Ask(const std::string& teacher_id, const std::string& teacher_name,
                           const std::string& question) {
    Json::Value body;
    body["Message"] = question;
    body["PicURL"] = Json::Value(Json::arrayValue);
    Json::Value message;
    message["MessageType"] = "ask";
    message["MessageBody"] = body;
    // Goes straight to the teacher's own chat address, with the name as its resource, not to the
    // room.
    listener_->SayTo(teacher_id + "@" + chat_.domain() + "/" + teacher_name, CompactJson(message));
}

bool LessonLiveCourse::NearTheEnd() { return SetClock(kClockNearTheEnd); }

// Compares the whole payload, so key order, spacing and the final newline must all agree.
bool LessonLiveCourse::Announced(const std::string& notice) const {
    const std::vector<std::string> all = watcher_.Payloads();
    return std::find(all.begin(), all.end(), notice) != all.end();
}

// Written out as text because jsoncpp would sort the keys, and Announced needs the exact order.
// The end is the course's 10:45 plus four minutes, 10:49.
std::string LessonLiveCourse::ExtensionNotice() {
    return std::string(R"({"MQTTType":"CE0000","Operation":"modify","CourseID":")") + kCourseId +
           R"(","EndTime":")" + kExtendedEnd + "\"}\n";
}

std::string LessonLiveCourse::UploadNotice() {
    return std::string(R"({"MQTTType":"MT0000","Operation":"upload","CourseID":")") + kCourseId +
           "\"}\n";
}

}  // namespace lesson
