// The console's three tables: which handler each message, control
// notification and timer tick reaches.
#include "comm/message_ids.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "platform/win/input.h"

namespace lectern {

using namespace crest::comm;
using L = MainWndLogic;

// Rows that pass on reach the default handling after their handler.
const std::vector<L::MessageRow>& L::MessageTable() {
    // Built on the first call and not changed afterwards, so the row that OnMessage holds stays
    // valid while its handler runs, even if that handler leads to further messages. OnMessage uses
    // the id, the handler and the last column; the name in the second column does not affect the
    // dispatch. Each id belongs here once, since a later duplicate would be ignored. The page rows
    // say false, yet their handlers pass the message on themselves while group teaching is off.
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
    // The table lives until the program ends, so callers can keep the reference and need no copy.
    return rows;
}

// "click" unless the row says otherwise. A clicked control that no row
// names opens a web link when its name holds exactly one '_'.
const std::vector<L::ControlRow>& L::ControlTable() {
    // Names are compared whole and with their case: TeachingPlanBtn opens a resource source, while
    // TeachingPlanBtn1 to TeachingPlanBtn3 reach the quick links. ClassCombo is the one row that
    // waits for "itemselect". Several controls may share a handler, as the three login controls
    // do, but a pair of control and type should appear once, because OnNotify stops at the first
    // match. A new button without a row does nothing, or is taken for a web link if its name has
    // the one underscore.
    static const std::vector<ControlRow> rows = {
        {"ClassCombo", "itemselect", "OnClassChosen", &L::OnClassCombo},
        {"closeBtn", "click", "ShutdownProgram", &L::OnClose},
        {"minBtn", "click", "ShowDesktopBoard", &L::OnMin},
        {"setBtn", "click", "ToggleMoreSettings", &L::OnSet},
        {"helpBtn", "click", "OpenHelp", &L::OnHelp},
        {"LoginPictureBtn", "click", "ToggleLogin", &L::OnLoginCard},
        {"LoginPicture", "click", "ToggleLogin", &L::OnLoginCard},
        {"LoginNameBtn", "click", "ToggleLogin", &L::OnLoginCard},
        {"LogoutBtn", "click", "Logout", &L::OnLogout},
        {"RollCallBtn", "click", "OpenRollCall", &L::OnRollCall},
        {"TeachingPlanBtn", "click", "OpenResourceSource", &L::OnTeachingPlan},
        {"LocalComputerBtn", "click", "OpenResourceSource", &L::OnLocalComputer},
        {"UsbDiskBtn", "click", "OpenResourceSource", &L::OnUsbDisk},
        {"RecordBroadcastBtn", "click", "OpenResourceSource", &L::OnRecordBroadcast},
        {"ExhibitionBoothBtn", "click", "OpenBooth", &L::OnExhibitionBooth},
        {"InternetBtn", "click", "OpenInternet", &L::OnInternet},
        {"CampusNetworkBtn", "click", "OpenCampusNetwork", &L::OnCampusNetwork},
        {"TextbookLibraryBtn", "click", "OpenTextbookLibrary", &L::OnTextbookLibrary},
        {"NoCourseBtn", "click", "OnNoCourse", &L::OnNoCourse},
        {"LastCourseBtn", "click", "RecoverLastLesson", &L::OnLastCourse},
        {"TabletPCBtn", "click", "OpenTabletWnd", &L::OnTabletPC},
        {"VurevurivoBlackboardBtn", "click", "OpenEBoard", &L::OnBlackboard},
        {"SignalSourceBtn", "click", "OpenSignalSource", &L::OnSignalSource},
        {"EquipmentControlBtn", "click", "OpenDeviceManagement", &L::OnEquipmentControl},
        {"RadioTeachOpt", "click", "SelectBroadcastMode", &L::OnRadioTeach},
        {"GroupTeachOpt", "click", "SelectGroupTeaching", &L::OnGroupTeach},
        {"ClassWorkOpt", "click", "ShowResourcePending", &L::OnClassWork},
        {"TeachingPlanBtn1", "click", "OpenQuickLink", &L::OnQuickLink},
        {"TeachingPlanBtn2", "click", "OpenQuickLink", &L::OnQuickLink},
        {"TeachingPlanBtn3", "click", "OpenQuickLink", &L::OnQuickLink},
    };
    return rows;
}

// Every tick but timer 2's first writes the row's label to the main log.
const std::vector<L::TimerRow>& L::TimerTable() {
    // The clock row has no label because it ticks for as long as a live course is watched: at a
    // period of 2000 ms it would add 30 log lines a minute. A timer needs both a SetTimer call and
    // a row here, since OnTimer ignores ids it does not find. Whether a timer repeats is not
    // recorded in the row: the chat handlers stop their timers at the first attempt, while the
    // device control handler lets its timer run until the program has ended.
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
