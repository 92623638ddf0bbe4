// The hub's broadcasts to every student, and the link form of the files it
// offers them.
#include "comm/communicate.h"
#include "comm/service_messages.h"

namespace crest::comm {

// The link starts with this PC's own address and HTTP port; FtpLinkPath supplies the rest from the
// path and the FTP root.
std::string CCommunicate::FileLink(const std::string& path) const {
    return "http://" + settings_.local_address + ':' + settings_.http_port + '/' +
           FtpLinkPath(path, settings_.ftp_root);
}

void CCommunicate::BroadcastUserLogout() {
    CourseFields user;
    {
        // The course is copied under its mutex and sent after the release, since Broadcast may
        // wait for slow clients.
        ClassroomState& state = owner_.State();
        std::lock_guard lock(state.course_mutex);
        user = state.course;
    }
    server_.Broadcast("T|PT_UserLogout|" + user.UserName + '|' + user.UserID);
}

void CCommunicate::BroadcastTeacherStop() {
    server_.Broadcast("T|PT_TeacherStop|" + settings_.local_address);
    SendMtMessage("MT|MT_TeacherStop|" + settings_.local_address);
}

void CCommunicate::BroadcastDataShow(const std::string& name, const std::string& path,
                                     std::string& out) {
    const std::string text = "T|PT_DataShow|1|" + name + ':' + FileLink(path);
    {
        // `out` is written under the class-state mutex, so it must be a text which that mutex
        // guards. The lock ends before the broadcast, which can wait.
        std::lock_guard lock(owner_.State().class_state_mutex);
        out = text;
    }
    server_.Broadcast(text);
}

}  // namespace crest::comm
