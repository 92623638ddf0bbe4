// The console's three tables: which handler each message, control
// notification and timer tick reaches.
#include "comm/message_ids.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "platform/win/input.h"

namespace lectern {

using namespace crest::comm;
using L = MainWndLogic;
using C = MainControl;

// Rows that pass on reach the default handling after their handler.
const std::vector<L::MessageRow>& L::MessageTable() {
    static const std::vector<MessageRow> rows = {
        {WM_DORIDEDCHANGE, "OnDoridedChange", &L::OnDoridedChange, false},
        {crest::win::kWmTimer, "OnTimer", &L::OnTimerMessage, true},
        {WM_TRAY_NOTIFY_MSG, "OnTrayNotify", &L::OnTrayNotify, false},
        {crest::win::kWmCommand, "OnTrayExit", &L::OnCommand, false},
        {WM_EXIT_PROGRAM_MSG, "ShutdownProgram", &L::OnExitProgram, false},
        {WM_BEGIN_CLASS_MSG, "OnBeginClass", &L::OnBeginClass, true},
        {WM_PAGE_UP_MSG, "PptPageUp", &L::OnPageUp, false},
        {WM_PAGE_DOWN_MSG, "PptPageDown", &L::OnPageDown, false},
        {WM_LIVE_COURSE_ENDING_MSG, "PromptLiveCourseDelay", &L::OnLiveCourseEnding, false},
        {WM_LIVE_COURSE_END_MSG, "OnLiveCourseEnd", &L::OnLiveCourseEnd, false},
        {WM_SIGNAL_DORIDED_MSG, "OnSignalSwitch", &L::OnSignalSwitch, true},
        {WM_SIGNAL_LAPTOP_MSG, "OnSignalSwitch", &L::OnSignalSwitch, true},
        {WM_SIGNAL_SWITCHED_MSG, "OnSignalSwitched", &L::OnSignalSwitched, false},
        {WM_HOST_COMMAND_MSG, "OnHostCommand", &L::OnHostCommand, false},
        {WM_REMOTE_COMMAND_MSG, "DispatchRemoteCommand", &L::OnRemoteCommand, false},
        {WM_CLIENT_SEND_MSG, "OnClientSendMsg", &L::OnClientSend, false},
        {WM_SCREEN_CAST_MSG, "OnScreenCastCommand", &L::OnScreenCast, false},
        {WM_BOOTH_IMAGES_MSG, "OnBoothImages", &L::OnBoothImages, false},
        {WM_BOOTH_CLOSED_MSG, "OnBoothClosed", &L::OnBoothClosed, false},
        {WM_VIEWDECK_TEXT_MSG, "CallNotifyToViewdeck", &L::OnViewdeckText, false},
        {WM_QUESTION_FINISHED_MSG, "OnQuestionFinished", &L::OnQuestionFinishedMessage, false},
        {WM_PRAISE_STUDENT_MSG, "OnQuestionAgree", &L::OnPraiseStudent, false},
    };
    return rows;
}

// One row per control and notification; a notification no row names does nothing.
const std::vector<L::ControlRow>& L::ControlTable() {
    static const std::vector<ControlRow> rows = {
        {C::ClassCombo, "itemselect", "OnClassChosen", &L::OnClassCombo},
        {C::closeBtn, "click", "ShutdownProgram", &L::OnClose},
        {C::minBtn, "click", "ShowDesktopBoard", &L::OnMin},
        {C::setBtn, "click", "ToggleMoreSettings", &L::OnSet},
        {C::helpBtn, "click", "OpenHelp", &L::OnHelp},
        {C::LoginPictureBtn, "click", "ToggleLogin", &L::OnLoginCard},
        {C::LoginPicture, "click", "ToggleLogin", &L::OnLoginCard},
        {C::LoginNameBtn, "click", "ToggleLogin", &L::OnLoginCard},
        {C::LogoutBtn, "click", "Logout", &L::OnLogout},
        {C::RollCallBtn, "click", "OpenRollCall", &L::OnRollCall},
        {C::TeachingPlanBtn, "click", "OpenResourceSource", &L::OnTeachingPlan},
        {C::LocalComputerBtn, "click", "OpenResourceSource", &L::OnLocalComputer},
        {C::UsbDiskBtn, "click", "OpenResourceSource", &L::OnUsbDisk},
        {C::RecordBroadcastBtn, "click", "OpenResourceSource", &L::OnRecordBroadcast},
        {C::ExhibitionBoothBtn, "click", "OpenBooth", &L::OnExhibitionBooth},
        {C::InternetBtn, "click", "OpenInternet", &L::OnInternet},
        {C::CampusNetworkBtn, "click", "OpenCampusNetwork", &L::OnCampusNetwork},
        {C::TextbookLibraryBtn, "click", "OpenTextbookLibrary", &L::OnTextbookLibrary},
        {C::NoCourseBtn, "click", "OnNoCourse", &L::OnNoCourse},
        {C::LastCourseBtn, "click", "RecoverLastLesson", &L::OnLastCourse},
        {C::TabletPCBtn, "click", "OpenTabletWnd", &L::OnTabletPC},
        {C::VurevurivoBlackboardBtn, "click", "OpenEBoard", &L::OnBlackboard},
        {C::SignalSourceBtn, "click", "OpenSignalSource", &L::OnSignalSource},
        {C::EquipmentControlBtn, "click", "OpenDeviceManagement", &L::OnEquipmentControl},
        {C::RadioTeachOpt, "click", "SelectBroadcastMode", &L::OnRadioTeach},
        {C::GroupTeachOpt, "click", "SelectGroupTeaching", &L::OnGroupTeach},
        {C::ClassWorkOpt, "click", "ShowResourcePending", &L::OnClassWork},
        {C::TeachingPlanBtn1, "click", "OpenQuickLink", &L::OnQuickLink},
        {C::TeachingPlanBtn2, "click", "OpenQuickLink", &L::OnQuickLink},
        {C::TeachingPlanBtn3, "click", "OpenQuickLink", &L::OnQuickLink},
        {C::TextbookBtn_1, "click", "OpenWebLink", &L::OnWebLink},
        {C::TextbookBtn_2, "click", "OpenWebLink", &L::OnWebLink},
        {C::TextbookBtn_3, "click", "OpenWebLink", &L::OnWebLink},
        {C::TextbookBtn_4, "click", "OpenWebLink", &L::OnWebLink},
    };
    return rows;
}

// Every tick but timer 2's first writes the row's label to the main log.
const std::vector<L::TimerRow>& L::TimerTable() {
    static const std::vector<TimerRow> rows = {
        {kClockTimer, nullptr, "OnClockTimer", &L::OnClockTick},
        {kChatConnectTimer, "定时器3：连接openfire服务器", "ConnectChatServer",
         &L::OnChatConnectTick},
        {kChatDisconnectTimer, "定时器4：断开openfire服务器", "DisconnectChat",
         &L::OnChatDisconnectTick},
        {kLiveSearchTimer, "定时器5：判断是否到直播开始时间", "OnLiveSearchTimer",
         &L::OnLiveSearchTick},
        {kDeviceControlTimer, "定时器6：设备管控", "OnDeviceControlTimer", &L::OnDeviceControlTick},
        {kInClassInfoTimer, "定时器7：插入正在上课的课堂信息", "StartInClassInfoThread",
         &L::OnInClassInfoTick},
        {kPremiumRecordingTimer, "定时器9：打开精品录播", "SwitchPremiumRecording",
         &L::OnPremiumRecordingTick},
    };
    return rows;
}

}  // namespace lectern
