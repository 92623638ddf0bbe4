#include "console/stand_in_console.h"

#include "common/titles/window_titles.h"
#include "console/lecture_screen.h"

namespace lectern {

StandInConsole::StandInConsole() = default;
StandInConsole::~StandInConsole() = default;

crest::win::Hwnd StandInConsole::MakeWindow(const std::string& title) {
    window_ = std::make_unique<crest::win::MessageWindow>(
        crest::win::WindowSpec::Of(crest::titles::kConsoleClass, title),
        [this](crest::win::Message& m) {
            if (m.id >= crest::win::kWmUser) {
                Posted posted{m.id, m.wparam, m.lparam, {}};
                if (const auto* text = m.Data<std::string>()) posted.text = *text;
                std::lock_guard lock(mutex_);
                messages_.push_back(std::move(posted));
            }
            return crest::win::DefWindowProc(m);
        });
    return window_->hwnd();
}

crest::win::Hwnd StandInConsole::ConsoleWindow() const { return window_ ? window_->hwnd() : 0; }

std::vector<StandInConsole::Posted> StandInConsole::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> StandInConsole::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void StandInConsole::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void StandInConsole::SetRecordWnd(std::unique_ptr<RecordPanel> panel) {
    record_wnd_ = std::move(panel);
}

void StandInConsole::ShowConsole(bool show) {
    Record(std::string("ShowConsole(") + (show ? "1" : "0") + ")");
}

bool StandInConsole::CheckLoggedIn() {
    Record("CheckLoggedIn");
    return logged_in;
}

void StandInConsole::AddLessonFiles(crest::win::Hwnd, const std::string& shown_name,
                                    std::vector<crest::FileItem>* files) {
    Record("AddLessonFiles(" + shown_name + ")");
    if (files != nullptr) files->insert(files->end(), picked_files.begin(), picked_files.end());
}

void StandInConsole::StartInClassInfoThread() { Record("StartInClassInfoThread"); }
void StandInConsole::ToggleLogin() { Record("ToggleLogin"); }

void StandInConsole::ShutdownProgram(bool confirm) {
    Record(std::string("ShutdownProgram(") + (confirm ? "1" : "0") + ")");
}

crest::comm::ServiceContext StandInConsole::MessagingService() {
    const PlatformFields platform = console_.CopyPlatform();
    return {platform.m_nServerVersion, platform.m_strZmqSend};
}

crest::comm::TeacherStartFields StandInConsole::TeacherStart() {
    const LoginFields login = console_.CopyLogin();
    crest::comm::TeacherStartFields fields;
    fields.user_id = login.m_user.UserID;
    fields.user_name = login.m_user.UserName;
    fields.photo_path = login.m_user.PhotoPath;
    fields.room_name = console_.CopyPlatform().m_room.roomName;
    return fields;
}

void StandInConsole::NotifyViewdeck(const std::string& group_form) {
    Record("NotifyViewdeck(" + group_form + ")");
}

void StandInConsole::OnQuestionFinished() { Record("OnQuestionFinished"); }

}  // namespace lectern
