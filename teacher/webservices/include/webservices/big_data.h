#pragma once
// CBigData, the teaching-event reporter. It keeps the lesson's records, builds
// every event as a JSON text on the calling thread and posts it to its worker
// thread, which sends it to the platform's teaching-event service. The main
// window makes one reporter, starts it with the platform's address, and calls
// the builders at the moments of the lesson. Every builder does nothing until
// Start has found the service and a term (learning results need the term
// only).

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"
#include "webservices/big_data_helpers.h"
#include "webservices/big_data_records.h"

namespace Json {
class Value;
}

namespace lectern {

class BigDataWorker;

struct BigDataOptions {
    // The builders pause the calling thread after posting, so that events
    // reach the worker spaced out as the service expects.
    std::chrono::milliseconds event_pause{100};
    std::chrono::milliseconds resource_pause{10};  // after each resource-use event
    EventClock clock;                              // empty: the local clock
};

// What the main window passes for the learning results of a period.
struct ResultEventInput {
    std::string platform_ip;    // registry "WebServiceIP"
    std::string platform_port;  // registry "WebServicePort"
    std::string token;          // the logged-in user's token
    std::string folder;         // the teacher's student-data folder ("student.xml")
    std::string start_time;     // the period's start
    std::string subject_id;
    std::string course_no;
    std::string course_class_id;
    std::string study_level_name;
    std::string teacher_id;
    std::string teacher_name;
    std::string school_id;
    std::string class_hour_no;
    // (pupil user id, points) per award in the period.
    std::vector<std::pair<std::string, std::string>> extra_points;
};

class CBigData {
  public:
    CBigData();
    explicit CBigData(BigDataOptions options);
    // Stops the worker. The program keeps its reporter for the whole run.
    ~CBigData();
    CBigData(const CBigData&) = delete;
    CBigData& operator=(const CBigData&) = delete;

    // Reads the term, finds the event service ("890") and starts the worker.
    // The outcome is in enabled(), server_found() and post_url() and the log.
    void Start(const std::string& platform_ip, const std::string& platform_port);

    // The PC's IP address, the attendance event's "TeachIP".
    void SetLocalIp(std::string ip);

    // ---- login, praise, resource use ----
    // kind 1 records a login, kind 2 sends it with the logout time.
    void RecordLoginEvent(int kind, std::string user_id, std::string school_id);
    void RecordLikeEvent(std::string user_id, std::string school_id);
    // class_end false records the opening of a material of `items`; true sends
    // every recorded opening with its minutes of use and forgets them.
    void RecordResourceEvent(bool class_end, std::string file_name, std::string file_path,
                             std::string user_id, std::vector<FileItem> items,
                             std::string school_id, std::string subject_id);

    // ---- tools, trainings and the lesson record ----
    // Phase 1 starts a use of `code`, phase 2 ends the oldest open one. Safe
    // from any thread.
    void RecordToolUse(int phase, std::string code);
    void RecordTrainUse(int phase, std::string code);
    // Phase 1 opens the lesson record, phase 2 sends it (the texts unused).
    void RecordTeachEvent(int phase, std::string user_id, std::string lesson_id,
                          std::string school_id, std::string subject_id, std::string class_room_id,
                          std::string class_id, std::string class_type);

    // ---- attendance and per-student records ----
    void RecordAttendEvent(std::string user_id, std::string folder, std::string lesson_id,
                           std::string class_room_id, std::string class_id, std::string class_type,
                           std::string school_id, std::string subject_id, std::string start_time);
    void RecordStuLessonEvent(std::string pupil_id, std::string lesson_id, std::string school_id,
                              std::string subject_id);

    // ---- class recording ----
    void RecordClassVideoEvent(int phase, std::string user_id, std::string school_id,
                               std::string subject_id);

    // ---- learning results ----
    void RecordResultEvent(ResultEventInput input);

    bool enabled() const { return enabled_; }
    bool server_found() const { return server_found_; }
    const std::string& post_url() const { return post_url_; }
    const std::string& server_host() const { return server_host_; }
    const std::string& server_port() const { return server_port_; }
    const std::string& term() const { return term_; }
    // The worker's queue; 0 before Start or when the worker could not start.
    crest::win::ThreadId worker_thread() const;

    // Copies of the records, for inspection.
    TeachEventInfo teach_event() const;
    std::vector<ResourceUseInfo> resources() const { return resources_; }
    ClassVideoEventInfo class_video_event() const { return class_video_; }

  private:
    bool Gate() const { return server_found_ && enabled_; }
    EventTime Now() const;
    // Posts an event text to the worker; false when the post failed (the
    // text is then freed).
    bool PostText(crest::win::MessageId id, std::string text);
    // Wraps `inner`, posts it to the worker as `id` and pauses `pause`.
    // False when the post failed (logged; the text is freed).
    bool PostEvent(crest::win::MessageId id, const std::string& event_type,
                   const Json::Value& inner, std::chrono::milliseconds pause);

    BigDataOptions options_;
    std::unique_ptr<BigDataWorker> worker_;
    std::string post_url_;
    std::string term_;
    std::string server_host_;
    std::string server_port_;
    std::atomic<bool> server_found_{false};
    std::atomic<bool> enabled_{true};
    std::string local_ip_;

    LoginEventInfo login_;
    LikeEventInfo like_;
    std::vector<ResourceUseInfo> resources_;
    // The tool and training lists are written from the user-interface thread,
    // the material copy thread and the classroom message thread.
    mutable std::mutex teach_mutex_;  // guards teach_
    TeachEventInfo teach_;
    AttendEventInfo attend_;
    StuLessonEventInfo stu_lesson_;
    ClassVideoEventInfo class_video_;
};

}  // namespace lectern
