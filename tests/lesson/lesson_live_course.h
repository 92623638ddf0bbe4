#pragma once
// The lesson as a live course: the platform names one of this teacher in
// this room, running by the platform's clock, with its chat on prosody and
// its notices on mosquitto (the broker stands as the messaging service). A
// remote listener of the course asks the teacher in the course's chat; a
// second subscriber of the live-course topic keeps what the program
// announces.

#include <memory>
#include <string>
#include <vector>

#include "harness/mosquitto_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/prosody_fixture.h"
#include "msgservice_peer/main_log_lines.h"
#include "msgservice_peer/topic_watcher.h"

namespace lectern::talk::testing {
class RemoteListener;
}

namespace lesson {

class LessonLiveCourse {
  public:
    static constexpr const char* kCourseId = "LIVE701";
    // The platform's clock stands at 10:00 while the course runs from 09:55 to 10:45.
    static constexpr const char* kStart = "2025-09-01 09:55:00";
    static constexpr const char* kEnd = "2025-09-01 10:45:00";
    static constexpr const char* kClockAtStart = "2025-09-01 10:00:00";
    // 90 s before the end: the extension is offered.
    static constexpr const char* kClockNearTheEnd = "2025-09-01 10:43:30";
    // The end after one extension of four minutes.
    static constexpr const char* kExtendedEnd = "2025-09-01 10:49:00";

    // The prosody fixture must allow in-band registration (the program
    // registers the teacher's chat account).
    LessonLiveCourse(crest::harness::PlatformPeerFixture& platform,
                     crest::harness::ProsodyFixture& chat,
                     crest::harness::MosquittoFixture& broker);
    ~LessonLiveCourse();

    // The platform's answers (the course of `teacher_id`, its chat server,
    // the broker, the clock), the program's chat and broker settings, the
    // listener's chat account and the topic's second subscriber (its files
    // in `folder`). False with error().
    bool Prepare(const std::string& teacher_id, const std::string& class_name,
                 const std::string& folder);
    const std::string& error() const { return error_; }

    // The program has joined the course's chat room (it logs so).
    bool TeacherInTheRoom() const;
    // The listener logs in (Connected) and joins the course's room (Joined).
    bool StartListener();
    bool ListenerConnected() const;
    void JoinTheRoom();
    bool ListenerJoined() const;
    // The listener asks `teacher_id` (named `teacher_name` in the chat) a question.
    void Ask(const std::string& teacher_id, const std::string& teacher_name,
             const std::string& question);

    // The platform's clock moves to 90 s before the course's end.
    bool NearTheEnd();

    // The notices on the live-course topic, oldest first.
    std::vector<std::string> Notices() const { return watcher_.Payloads(); }
    bool Announced(const std::string& notice) const;
    // The announcements the program makes, as it writes them.
    static std::string ExtensionNotice();
    static std::string UploadNotice();

  private:
    bool SetClock(const std::string& time);

    crest::harness::PlatformPeerFixture& platform_;
    crest::harness::ProsodyFixture& chat_;
    crest::harness::MosquittoFixture& broker_;
    crest::peer::MainLogLines log_;
    crest::peer::TopicWatcher watcher_;
    std::unique_ptr<lectern::talk::testing::RemoteListener> listener_;
    std::string error_;
};

}  // namespace lesson
