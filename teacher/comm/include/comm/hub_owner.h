#pragma once
// What the hub needs from the main window that owns it: its classroom fields
// and the few things only the window can do. The main window implements it;
// tests use StandInOwner.

#include <memory>
#include <string>

#include "comm/classroom_state.h"

namespace crest::comm {

// What the messaging-service messages read of the owner at each message.
struct ServiceContext {
    int server_version = 0;     // the platform's package version; 0: nothing is sent
    std::string send_endpoint;  // "ZmqSend": the request endpoint, also the MQTT broker
};

// The teacher-start text's fields that are the owner's (the others are the hub's).
struct TeacherStartFields {
    std::string user_id;
    std::string user_name;
    std::string photo_path;
    std::string class_name;     // the class chosen last (the program key's "ClassName")
    std::string download_link;  // the run's download folder as a link path ("CRFTP/...")
    std::string room_name;
};

// What the student handlers read of the owner for each text.
struct StudentContext {
    std::string platform_ip;  // the platform's address and port (the student records)
    std::string platform_port;
    std::string room_id;          // the classroom record's roomId
    std::string download_folder;  // the run's DownLoad folder: the students' pictures
    std::string student_folder;   // the run's StudentData folder: the students' photos
    bool group_teaching = false;  // the group-teaching edition runs
};

// The classroom's FTP account for the live course's materials.
struct LiveCourseFtp {
    std::string url;  // "ftp://host:port/folder..."
    std::string user;
    std::string password;
    std::string path;  // the account's folder path
};

// What a material upload reads of the owner when it starts.
struct MaterialUploadContext {
    bool live_course = false;  // a live course of this classroom runs
    std::string course_key;    // the live course's id, else the lesson's
    std::string room_id;
    std::string web_base;  // base address of the platform's web calls
    LiveCourseFtp ftp;
    std::string temp_folder;  // the run's Temp folder: copies of the files before upload
    std::string user_id;      // the teacher
    std::string user_name;
};

class HubOwner {
  public:
    virtual ~HubOwner() = default;
    virtual ClassroomState& State() = 0;
    // May be called on any of the hub's threads: answers copies.
    virtual ServiceContext MessagingService() { return {}; }
    virtual TeacherStartFields TeacherStart() { return {}; }
    // Hands a client text, in its group form, to the group-teaching view.
    virtual void NotifyViewdeck(const std::string& group_form) {}
    // The question round ended: the lecture window's question button gets its
    // initial image and is enabled; the question tool records are closed.
    virtual void OnQuestionFinished() {}

    // ---- for the student handlers and the material upload (any thread) ----
    virtual StudentContext StudentHandling() { return {}; }
    virtual MaterialUploadContext MaterialUpload() { return {}; }
    // True when the photo at `url` (http or https) was written to `path`.
    virtual bool DownloadPhoto(const std::string& url, const std::string& path) { return false; }
    // A student asked for praise: the praise pop-up shows its name on the
    // GUI thread and the praise is recorded as a teaching event.
    virtual void PraiseStudent(const std::string& student_id, const std::string& student_name) {}
};

}  // namespace crest::comm
