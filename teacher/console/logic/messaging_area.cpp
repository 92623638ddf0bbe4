#include "console/messaging_area.h"

#include <glog/logging.h>

#include <thread>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "common/titles/window_titles.h"
#include "console/console_messages.h"
#include "console/lecture_screen.h"
#include "console/live_course_clock.h"
#include "console/main_wnd_logic.h"
#include "console/service_relay.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;

constexpr int kClockFetchTick = 9;    // every tenth tick fetches the server time
constexpr int kCourseCheckTick = 59;  // every sixtieth tick asks whether the course exists
constexpr int kMaxExtensions = 2;
constexpr int kMaxLiveSearchTries = 10;  // timer 5 stops after the eleventh fruitless tick
constexpr auto kChatConnectPeriod = 100ms;
constexpr auto kChatDisconnectPeriod = 50ms;
constexpr auto kLiveSearchPeriod = 60000ms;
constexpr auto kSearchClockPeriod = 2000ms;

std::string ProgramKeyValue(const char* name) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
}

// Posts the in-class information record once, with the values copied when
// the thread was started; the call logs its own result.
int InClassInfoThreadProc(const std::string& base, int version,
                          const WebServer::OnlineCourseInfo& info) {
    WebServer::InsertOnlineCourse(base, version, info);
    return 0;
}

}  // namespace

ConsoleMessaging::ConsoleMessaging(MainWndLogic& console) : console_(console) {}

ConsoleMessaging::~ConsoleMessaging() {
    if (relay_) relay_->Close();
    UnrouteLiveCourseMessages(relay_.get());
    subscriber_.reset();
    WaitForInClassPosts();
}

std::shared_ptr<ServiceRelay> ConsoleMessaging::Relay() {
    if (!relay_) {
        ServiceTarget target;
        target.console = &console_.Console();
        target.hub = console_.Hub();
        target.log = console_.CommLog();
        target.window = console_.ConsoleWindow();
        relay_ = std::make_shared<ServiceRelay>(target);
    }
    return relay_;
}

// ---- subscriptions ----

void ConsoleMessaging::StartMsgSubscriber() {
    const std::string endpoint = console_.Console().platform.m_strZmqReceive;
    subscriber_.reset();  // a previous one stops first
    subscriber_ = std::make_shared<MsgSubscriber>(
        endpoint,
        std::vector<std::string>{crest::comm::kAskTeacherStartCode, crest::comm::kTabletPairingCode,
                                 crest::comm::kUnusedNoticeCode},
        console_.Options().messaging.subscriber);
    subscriber_->SetCallback(
        [relay = Relay()](tagMsgFrame frame) { relay->OnSubscribedMessage(frame); });
    subscriber_->Start();
}

void ConsoleMessaging::SubscribeLiveCourse() {
    RouteLiveCourseMessages(Relay());
    const MessagingOptions& options = console_.Options().messaging;
    StartLiveCourseSubscription(
        console_.Console().platform.m_strZmqSend,
        options.subscribe ? options.subscribe : DefaultLiveCourseSubscribe());
}

void ConsoleMessaging::StopMessaging() {
    if (relay_) relay_->Close();
    UnrouteLiveCourseMessages(relay_.get());
    if (subscriber_) {
        subscriber_->Stop();
        subscriber_.reset();
    }
    LOG(INFO) << "关闭推送！";
}

// ---- in-class information ----

void ConsoleMessaging::StartInClassInfoThread() {
    // Everything the post needs is copied here, on the UI thread.
    const PlatformFields& platform = console_.Console().platform;
    const UserInfo& user = console_.Console().login.m_user;
    crest::comm::ClassroomState& classroom = console_.Classroom();
    WebServer::OnlineCourseInfo info;
    info.TeacherIP = g_strLocalIP;
    info.TeacherPort = std::to_string(classroom.m_nTcpPort);
    info.TeacherID = user.UserID;
    info.TeacherName = user.UserName;
    info.TeacherPhotoPath = user.PhotoPath;
    info.ClassName = ProgramKeyValue("ClassName");
    {
        std::lock_guard lock(classroom.course_mutex);
        info.ClassID = classroom.course.m_strClassID;
    }
    info.ClassType = "1";
    info.FTPIP = g_strLocalIP;
    info.FTPPort = ProgramKeyValue("FtpPort");
    if (const crest::comm::CCommunicate* hub = console_.Hub()) {
        info.FTPUser = hub->FtpUser();
        info.FTPPwd = hub->FtpPassword();
    }
    info.FtpPath = crest::comm::FtpLinkPath(platform.m_folders.DownLoad,
                                            NativeFtpRoot(ProgramKeyValue("FtpPath")));
    info.Flag = "1";
    info.HttpPort = ProgramKeyValue("HttpPort");
    info.RoomName = platform.m_room.roomName;
    info.StartTime = platform.m_strStartTime;
    {
        std::lock_guard lock(classroom.tablet_mutex);
        info.PadCode = classroom.m_strTabletKey;
    }

    // Posts that have ended are let go; the others are waited for when the
    // console goes.
    std::erase_if(in_class_posts_, [](std::future<void>& post) {
        return post.wait_for(0s) == std::future_status::ready;
    });
    in_class_posts_.push_back(std::async(
        std::launch::async, [base = platform.m_strWebBase, version = platform.m_nServerVersion,
                             info = std::move(info)] {
            crest::thread::NameThisThread("in-class-post");
            InClassInfoThreadProc(base, version, info);
        }));
}

void ConsoleMessaging::WaitForInClassPosts() {
    for (std::future<void>& post : in_class_posts_) post.wait();
    in_class_posts_.clear();
}

void ConsoleMessaging::DeleteInClassInfo() {
    const PlatformFields& platform = console_.Console().platform;
    WebServer::DeleteOnlineCourse(platform.m_strWebBase, platform.m_nServerVersion, g_strLocalIP);
}

// ---- the live-course watch ----

std::chrono::milliseconds ConsoleMessaging::Now() const {
    if (const auto& clock = console_.Options().messaging.clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void ConsoleMessaging::BeginLiveCourseWatch(const std::string& server_time,
                                            std::chrono::milliseconds period) {
    console_.Console().EditLive([&](LiveCourseFields& live) {
        live.m_nClockTicks = 0;
        live.m_nCourseCheckTicks = 0;
        live.m_nDelayCount = 0;
        live.m_bDelayDeclined = false;
        live.m_strClock = server_time;
    });
    last_tick_ = Now();
    owed_ = 0ms;
    console_.SetTimer(kClockTimer, period);
    console_.SetTimer(kChatConnectTimer, kChatConnectPeriod);
}

void ConsoleMessaging::OnClockTimer() {
    ConsoleState& state = console_.Console();
    const PlatformFields& platform = state.platform;

    // 1. The clock: fetched every tenth tick, else moved on by the time that
    // passed since the last tick.
    const std::chrono::milliseconds now_ms = Now();
    const std::chrono::milliseconds passed =
        last_tick_.count() < 0 ? 0ms : now_ms - last_tick_ + owed_;
    last_tick_ = now_ms;
    if (state.live.m_nClockTicks == kClockFetchTick) {
        std::string fetched;
        const bool got = WebServer::GetServerSystemTime(platform.m_strWebBase, fetched);
        owed_ = 0ms;
        state.EditLive([&](LiveCourseFields& live) {
            live.m_nClockTicks = 0;
            if (got) live.m_strClock = fetched;
        });
    } else {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(passed);
        owed_ = passed - seconds;
        state.EditLive([&](LiveCourseFields& live) {
            ++live.m_nClockTicks;
            AdvanceClock(live.m_strClock, seconds.count());
        });
    }

    // 2. Now, and the live course's start and end.
    const LiveCourseFields& live = state.live;
    const auto now = ClockSeconds(live.m_strClock);
    const auto start = ClockSeconds(live.m_liveCourse.StartTime);
    const auto end = ClockSeconds(live.m_liveCourse.EndTime);
    if (!now || !start || !end) return;

    // 3. Whether the course still exists, asked once a minute.
    bool exists = true;
    if (live.m_nCourseCheckTicks == kCourseCheckTick) {
        exists = WebServer::IsCourseExist(platform.m_strWebBase, live.m_liveCourse.CourseID);
        state.EditLive([](LiveCourseFields& l) { l.m_nCourseCheckTicks = 0; });
    } else {
        state.EditLive([](LiveCourseFields& l) { ++l.m_nCourseCheckTicks; });
    }

    // 4. to 6.
    if (*now < *start) return;
    const int remaining = *end - *now;
    if (remaining < 0) {
        state.EditLive([](LiveCourseFields& l) { l.m_bLiveCourse = false; });
        bool unreadable = false;
        const int tick_now = *now;
        if (!SearchLiveCourse(&tick_now, unreadable)) {
            console_.KillTimer(kClockTimer);
            crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_LIVE_COURSE_END_MSG);
        }
        return;
    }
    if (remaining >= 61 && remaining <= 119 && exists && live.m_nDelayCount < kMaxExtensions &&
        !live.m_bDelayDeclined &&
        crest::win::FindWindowByTitle(crest::titles::kGenericPrompt) == 0) {
        crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_LIVE_COURSE_ENDING_MSG);
    }
}

bool ConsoleMessaging::SearchLiveCourse(const int* now, bool& unreadable) {
    ConsoleState& state = console_.Console();
    const PlatformFields& platform = state.platform;
    const std::string user_id = state.login.m_user.UserID;

    std::vector<TodayCourseInfo> courses;
    if (WebServer::GetTodayCourseByRoomID(platform.m_strWebBase, platform.m_room.roomId, user_id,
                                          courses) >= 0) {
        state.EditCourse([&](CourseFields& course) { course.m_vecTodayCourses = courses; });
    }
    for (const TodayCourseInfo& course : state.course.m_vecTodayCourses) {
        if (!SameTeacher(course.TeacherID, user_id) || course.StartTime.empty() ||
            course.EndTime.empty()) {
            continue;
        }
        int course_now = 0;
        if (now != nullptr) {
            course_now = *now;
        } else {
            std::string fetched;
            if (WebServer::GetServerSystemTime(platform.m_strWebBase, fetched))
                state.EditLive([&](LiveCourseFields& live) { live.m_strClock = fetched; });
            const auto fresh = ClockSeconds(state.live.m_strClock);
            if (!fresh) {
                unreadable = true;
                return false;
            }
            course_now = *fresh;
        }
        if (IsLiveCourseDue(course, user_id, course_now)) {
            TakeUpLiveCourse(course);
            return true;
        }
    }
    return false;
}

void ConsoleMessaging::TakeUpLiveCourse(const TodayCourseInfo& course) {
    console_.Console().EditLive([&](LiveCourseFields& live) {
        live.m_bLiveCourse = true;
        live.m_liveCourse = course;
    });
    LOG(INFO) << "\n直播课程！\n";
    WriteRegString(kLecternKey, "ClassName", course.CourseName);
}

void ConsoleMessaging::OnLiveSearchTimer() {
    ConsoleState& state = console_.Console();
    if (state.live.m_bChatConnected || state.live.m_bLiveCourse) return;
    bool unreadable = false;
    const bool found = SearchLiveCourse(nullptr, unreadable);
    if (unreadable) return;  // not counted
    if (found) BeginLiveCourseWatch(state.live.m_strClock, kSearchClockPeriod);
    state.EditLive([](LiveCourseFields& live) { ++live.m_nLiveWaitTries; });
    if (found || state.live.m_nLiveWaitTries > kMaxLiveSearchTries)
        console_.KillTimer(kLiveSearchTimer);
}

// ---- prompts ----

crest::win::Hwnd ConsoleMessaging::PromptOwner() {
    const crest::win::Hwnd board = crest::win::FindWindowByTitle(crest::titles::kBoard);
    if (board != 0 && crest::win::IsWindowVisible(board)) return board;
    if (LectureScreen* lecture = console_.ClassWnd()) {
        if (const crest::win::Hwnd viewer = lecture->ContentViewerWindow()) return viewer;
        if (lecture->IsMinimised()) return 0;
        return lecture->Window();
    }
    return console_.ConsoleWindow();
}

void ConsoleMessaging::CloseOpenPrompt() {
    if (crest::win::FindWindowByTitle(crest::titles::kGenericPrompt) != 0)
        CloseWindowByName(crest::titles::kGenericPrompt);
}

void ConsoleMessaging::PromptLiveCourseDelay() {
    CloseOpenPrompt();
    const crest::win::Hwnd owner = PromptOwner();
    ConsoleState& state = console_.Console();
    const int answer =
        console_.View().ShowPrompt(owner, "直播剩余2分钟，是否延时4分钟？", kQuestionIcon,
                                   "确定操作", "再想想", kBothButtonsConfirmLit);
    if (answer != 1) {
        state.EditLive([](LiveCourseFields& live) { live.m_bDelayDeclined = true; });
        return;
    }
    std::string end = state.live.m_liveCourse.EndTime;
    const std::string course_id = state.live.m_liveCourse.CourseID;
    // The call moves the end by itself; a refusal does not stop the notice.
    WebServer::AlterEndTime(state.platform.m_strWebBase, course_id, end);
    state.EditLive([&](LiveCourseFields& live) {
        ++live.m_nDelayCount;
        live.m_liveCourse.EndTime = end;
    });
    SendExtension(crest::comm::CompactJsonObject({{"MQTTType", crest::comm::kExtensionCode},
                                                  {"Operation", "modify"},
                                                  {"CourseID", course_id},
                                                  {"EndTime", end}}));
}

void ConsoleMessaging::SendExtension(const std::string& json) {
    const int version = console_.Console().platform.m_nServerVersion;
    crest::comm::CCommunicate* hub = console_.Hub();
    crest::comm::CommLog* log = console_.CommLog();
    if (hub == nullptr) return;
    if (crest::comm::SendsByRequest(version)) {
        const bool replied = hub->RequestService(crest::comm::kExtensionCode + json);
        if (log != nullptr) log->Write(replied ? "ZMQ SUCCESS！" : "ZMQ FAILED！", json);
    } else if (crest::comm::SubscribesLiveCourse(version)) {
        hub->PublishServiceJson(json);
        if (log != nullptr) log->Write("MQTT SUCCESS！", json);
    }
}

void ConsoleMessaging::OnLiveCourseEnd() {
    CloseOpenPrompt();
    console_.View().ShowPrompt(PromptOwner(), "直播已结束，您可以继续讲课！", kTipIcon, kKnownText,
                               kKnownText, kSingleCentredButton);
    LOG(INFO) << "直播已结束，您可以继续讲课!";
    console_.SetTimer(kChatDisconnectTimer, kChatDisconnectPeriod);
    console_.Console().EditLive([](LiveCourseFields& live) { live.m_nLiveWaitTries = 0; });
    console_.SetTimer(kLiveSearchTimer, kLiveSearchPeriod);
}

// ---- page flips of group teaching ----

void ConsoleMessaging::PptPageUp() {
    LOG(INFO) << "给分组教学发送翻页消息：T|PPTGotoPage|Up";
    console_.Bindings().CallNotifyToViewdeck("T|PPTGotoPage|Up");
}

void ConsoleMessaging::PptPageDown() {
    LOG(INFO) << "给分组教学发送翻页消息：T|PPTGotoPage|Down";
    console_.Bindings().CallNotifyToViewdeck("T|PPTGotoPage|Down");
}

}  // namespace lectern
