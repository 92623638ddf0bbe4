#include "lecture/record_logic.h"

#include <glog/logging.h>

#include <cstdio>
#include <thread>

#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_reporter.h"
#include "lecture/lecture_services.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/recording_flag.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace win = crest::win;

namespace {

constexpr const char* kBox = "res='Class/Record/课堂录制框.png' fade='%d' corner='15,15,15,15' ";
constexpr double kWidthStep = 49.8;
constexpr double kHeightStep = 18.5;

std::string BoxImage(int fade) {
    char text[128];
    std::snprintf(text, sizeof text, kBox, fade);
    return text;
}

win::Hwnd Shadow() { return win::FindProcessWindowByTitle(crest::titles::kRecordShadow); }

}  // namespace

std::string RecordStartText(const std::string& mac, const std::vector<std::string>& fields) {
    std::string text = mac + "|RecordServer|start|";
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "|" : "") + fields[i];
    return text;
}

std::string RecordClockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

RecordAnimationStep RecordAnimateStep(bool to_full, int i, const Rect& p, Point s) {
    const double dx = (p.x + p.width - s.x + 5) * 0.1;
    const double dy = (p.y - s.y + 2) * 0.1;
    RecordAnimationStep step;
    if (to_full) {
        step.bkimage = BoxImage(5 * i + 5);
        step.width = 72 + static_cast<int>(kWidthStep * i);
        step.height = 60 + static_cast<int>(kHeightStep * i);
        step.x = p.x + p.width + 5 - static_cast<int>(dx * i);
        step.y = p.y + 2 - static_cast<int>(dy * i);
    } else {
        step.bkimage = BoxImage(255 - 5 * i);
        step.width = 570 - static_cast<int>(kWidthStep * i);
        step.height = 245 - static_cast<int>(kHeightStep * i);
        step.x = s.x + static_cast<int>(dx * i);
        step.y = s.y + static_cast<int>(dy * i);
    }
    return step;
}

RecordLogic::RecordLogic(LectureContext& lecture, RecordView& view, ShellSettings settings)
    : lecture_(lecture), view_(view), settings_(settings) {}

RecordLogic::~RecordLogic() { CloseSocket(); }

void RecordLogic::Start() {
    view_.SelectPage(0);
    stop_mode_ = 0;
    seconds_ = 0;
    small_ = false;
}

void RecordLogic::Prompt(win::Hwnd over, const std::string& text, int icon) {
    LecturePrompts& prompts = lecture_.Services().prompts;
    if (icon == 4)
        prompts.Failure(over, text);
    else
        prompts.Tip(over, text);
}

std::vector<std::string> RecordLogic::ServerAddresses() const {
    return lecture_.Console().Console().platform.m_room.recordServerIp;
}

void RecordLogic::ReportVideoEvent(int phase) {
    lecture_.Services().reporter->RecordClassVideoEvent(phase);
}

bool RecordLogic::ConnectRecordServer() {
    socket_ = std::make_unique<MySocket>();
    const std::vector<std::string> servers = ServerAddresses();
    if (!socket_->Create() ||
        !socket_->Connect(servers[0], settings_.record_port, settings_.record_connect_timeout)) {
        socket_.reset();
        Prompt(view_.Window(), "录播服务器连接失败！", 1);
        LOG(ERROR) << "录播服务器连接失败！";
        return false;
    }
    return true;
}

bool RecordLogic::SendCommand(const std::string& text, const char* what) {
    if (!socket_) return false;
    const std::string bytes = EncodeRecordCommand(text);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (socket_->Send(bytes, settings_.record_connect_timeout)) {
            LOG(INFO) << "RECORD SEND " << what << " MESSAGE SUCCESS:" << text;
            return true;
        }
        LOG(ERROR) << "RECORD SEND " << what << " MESSAGE FAILED:" << text;
        std::this_thread::sleep_for(settings_.record_send_pause);
    }
    return false;
}

void RecordLogic::CloseSocket() {
    if (!socket_) return;
    socket_->Close();
    socket_.reset();
    LOG(INFO) << "RECORD SOCKET CLOSE!";
}

void RecordLogic::StartRecording() {
    const std::vector<std::string> servers = ServerAddresses();
    if (servers.size() < 2) {
        Prompt(view_.Window(), "请先设置录播与直播服务器IP！", 1);
        return;
    }
    if (!ConnectRecordServer()) return;
    bool sent = false;
    if (servers.size() >= 4) {
        ConsoleState& c = lecture_.Console().Console();
        const RoomInfo& room = c.platform.m_room;
        sent = SendCommand(
            RecordStartText(
                g_strLocalMac,
                {room.roomId, room.roomName, room.electricType, c.course.m_schedule.LessonID,
                 c.course.m_schedule.CourseName, c.login.m_user.UserID, c.login.m_user.UserName,
                 servers[0], servers[1], servers[2], servers[3]}),
            "START");
    }
    if (!sent) {
        Prompt(view_.Window(), "课堂录制启动消息发送失败！", 4);
        LOG(ERROR) << "课堂录制启动消息发送失败！";
        // The connection is of no use without its start text.
        CloseSocket();
        return;
    }
    ReportVideoEvent(1);
    seconds_ = 0;
    recording_ = true;
    view_.ShowControl(RecordControl::StartBtn, false);
    view_.ShowControl(RecordControl::StopBtn, true);
    view_.EnableControl(RecordControl::StopBtn, false);
    ToggleForm();
    view_.StartTimer(kClockTimer, 1000);
    LOG(INFO) << "课堂录制启动消息发送成功，开始课堂录制！";
    SetRecordingFlag(true);
}

void RecordLogic::StopRecording(int mode) {
    stop_mode_ = mode;
    recording_ = false;
    saved_ = false;
    view_.StopTimer(kClockTimer);
    if (SendCommand(RecordStopText(g_strLocalMac), "STOP")) {
        ReportVideoEvent(2);
        save_ticks_ = 0;
        view_.StartTimer(kSaveTimer, 1000);
        view_.Hide();
        if (const win::Hwnd shadow = Shadow()) win::ShowWindow(shadow, false);
        lecture_.Services().waiting->Show(lecture_.Window(), "正在保存视频，请稍候...");
        SetRecordingFlag(false);
        return;
    }
    if (small_) {
        Prompt(lecture_.Window(), "课堂录制结束消息发送失败！", 4);
        ToggleForm();
    } else {
        Prompt(view_.Window(), "课堂录制结束消息发送失败！", 4);
    }
    LOG(ERROR) << "课堂录制结束消息发送失败！";
    view_.ShowControl(RecordControl::StartBtn, true);
    view_.ShowControl(RecordControl::StopBtn, false);
    view_.SetControlText(RecordControl::TimeLab, "00:00:00");
    view_.SetControlText(RecordControl::TimeBtn, "00:00:00");
    CloseSocket();
    // The server may still be recording: the flag stays, so that the next
    // start of the program sends the stop again.
}

void RecordLogic::OnRecordReply(const std::string& text) {
    LOG(INFO) << "RECORD RECEIVE MESSAGE:" << text;
    lecture_.Services().waiting->Close();
    int n = 0;
    const auto bar = text.find('|');
    if (bar != std::string::npos && text.find('|', bar + 1) == std::string::npos)
        n = std::atoi(text.c_str() + bar + 1);
    if (recording_) {
        recording_ = false;
        SetRecordingFlag(false);
    } else {
        view_.StopTimer(kSaveTimer);
    }
    saved_ = n != 0;
    // The server has said all it will: the connection goes before the
    // prompt, which waits for the teacher.
    CloseSocket();
    if (stop_mode_ != 2)
        Prompt(lecture_.Window(),
               saved_ ? "录制成功，可在录播中心查看！" : "课堂录制失败，请联系管理员！", 1);
    ClosePanel();
}

void RecordLogic::ClosePanel() {
    if (const win::Hwnd shadow = Shadow()) win::PostMessage(shadow, win::kWmClose);
    view_.ClosePanel();
}

void RecordLogic::OnClose() {
    if (recording_) {
        Prompt(view_.Window(), "请先结束课堂录制！", 1);
        return;
    }
    ClosePanel();
}

void RecordLogic::OnTimer(win::TimerId id) {
    if (id == kClockTimer) {
        ++seconds_;
        view_.SetControlText(RecordControl::TimeLab, RecordClockText(seconds_));
        view_.SetControlText(RecordControl::TimeBtn, RecordClockText(seconds_));
        view_.EnableControl(RecordControl::StopBtn, seconds_ > 5);
    } else if (id == kSaveTimer) {
        if (++save_ticks_ < kSaveTicks) return;
        view_.StopTimer(kSaveTimer);
        lecture_.Services().waiting->Close();
        CloseSocket();
        // The server may save without answering.
        if (!saved_ && stop_mode_ != 2)
            Prompt(lecture_.Window(), "录制成功，可在录播中心查看！", 1);
        ClosePanel();
    } else if (id == kFormTimer) {
        ++anim_step_;
        const RecordAnimationStep s =
            RecordAnimateStep(to_full_, anim_step_, pen_bar_, anim_start_);
        view_.SetControlAttribute(RecordControl::RecordVLayout, "bkimage", s.bkimage);
        view_.SetControlAttribute(RecordControl::RecordVLayout, "width", std::to_string(s.width));
        view_.SetControlAttribute(RecordControl::RecordVLayout, "height", std::to_string(s.height));
        view_.Place({s.x, s.y, s.width, s.height});
        if (anim_step_ == 10) {
            view_.StopTimer(kFormTimer);
            FinishToggle();
        }
    }
}

Rect RecordLogic::PenBar() const {
    if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalPenBar))
        if (const auto info = win::GetWindowInfo(pen)) return info->rect;
    return {};
}

void RecordLogic::ToggleForm() {
    pen_bar_ = PenBar();
    const Rect& p = pen_bar_;
    to_full_ = small_;
    if (to_full_) {
        view_.SelectPage(0);
        view_.Place({p.x + p.width + 5, p.y + 2, 72, 60});
        anim_start_ = {static_cast<int>((g_nScreenWidth - 570) * 0.5),
                       static_cast<int>((g_nScreenHeight - 245) * 0.5)};
    } else {
        view_.SetControlAttribute(RecordControl::RecordVLayout, "bkimage", BoxImage(255));
        for (RecordControl name :
             {RecordControl::ImageLab2, RecordControl::ImageLab, RecordControl::TitleLab,
              RecordControl::CloseBtn, RecordControl::StartBtn, RecordControl::StopBtn,
              RecordControl::TimeLab, RecordControl::MinBtn})
            view_.ShowControl(name, false);
        const Rect r = view_.WindowRect();
        anim_start_ = {r.x, r.y};
    }
    anim_step_ = 0;
    if (const win::Hwnd shadow = Shadow()) win::ShowWindow(shadow, false);
    view_.StartTimer(kFormTimer, 1);
}

void RecordLogic::FinishToggle() {
    const Rect& p = pen_bar_;
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    if (to_full_) {
        if (const win::Hwnd shadow = Shadow()) {
            win::MoveWindow(shadow, {0, 0, W, H});
            win::SetTopmost(shadow, true);
            win::ShowWindow(shadow, true);
        }
        view_.Place(
            {static_cast<int>((W - 570) * 0.5), static_cast<int>((H - 245) * 0.5), 570, 245});
        view_.SetControlAttribute(RecordControl::RecordVLayout, "bkimage",
                                  "res='Common/圆角背景.png' fade='255' corner='15,15,15,15' ");
        view_.SetControlAttribute(RecordControl::RecordVLayout, "width", "570");
        view_.SetControlAttribute(RecordControl::RecordVLayout, "height", "245");
        for (RecordControl name :
             {RecordControl::ImageLab2, RecordControl::ImageLab, RecordControl::TitleLab,
              RecordControl::CloseBtn, RecordControl::TimeLab, RecordControl::MinBtn})
            view_.ShowControl(name, true);
        view_.ShowControl(RecordControl::StartBtn, !recording_);
        view_.ShowControl(RecordControl::StopBtn, recording_);
        view_.SetCaption(true);
    } else {
        view_.SelectPage(1);
        if (const win::Hwnd shadow = Shadow()) {
            win::MoveWindow(shadow, {p.x + p.width + 7, p.y + 4, 68, 56});
            win::SetTopmost(shadow, true);
            win::ShowWindow(shadow, true);
        }
        view_.Place({p.x + p.width + 5, p.y + 2, 72, 60});
        view_.SetControlText(RecordControl::MaxBtn, recording_ ? "正在录制" : "开始录制");
        lecture_.ActivatePresentation();
        view_.SetCaption(false);
    }
    small_ = !small_;
}

}  // namespace lectern
