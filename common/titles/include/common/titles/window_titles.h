#pragma once
// The window titles that are a contract between components or programs: a
// window one library or program looks up (by title, or by class and title)
// that another makes. The window that makes a title takes it from here too,
// so the two sides cannot drift apart.

namespace crest::titles {

// --- the teacher program
// The console's main window, per edition: broadcast teaching and group
// teaching.
inline constexpr const char* kBroadcastConsole = "Aulora";
inline constexpr const char* kGroupConsole = "CorvelBrightdesk";
// The class of both.
inline constexpr const char* kConsoleClass = "MainWnd";
inline constexpr const char* kLecture = "课堂讲解";
inline constexpr const char* kRecord = "RecordWnd";
inline constexpr const char* kRecordShadow = "RecordShadowWnd";
inline constexpr const char* kClassShadow = "ClassShadowWnd";
inline constexpr const char* kSwitchRes = "SwitchResWnd";
inline constexpr const char* kPptList = "PPTListWnd";
inline constexpr const char* kMoreSet = "MoreSetWnd";
inline constexpr const char* kMirrorcast = "MirrorcastWnd";
inline constexpr const char* kMirrorcastCtrl = "MirrorcastCtrlWnd";
inline constexpr const char* kTablet = "TabletWnd";
inline constexpr const char* kTabletQrCode = "TabletQRCodeWnd";
inline constexpr const char* kTabletConnect = "TabletConnectWnd";
// The lecture screen's tool windows, its more-functions pop-up and the video
// and audio player's control bar.
inline constexpr const char* kClassLogo = "ClassLogoWnd";
inline constexpr const char* kClassLowerLeft = "ClassLowerLeftWnd";
inline constexpr const char* kClassLowerRight = "ClassLowerRightWnd";
inline constexpr const char* kClassRightBar = "ClassRightMiddleWnd";
inline constexpr const char* kClassMoreFunctions = "ClassMoreFuncWnd";
inline constexpr const char* kVideoCtrl = "VideoCtrlWnd";

// --- the shared prompt and waiting boxes
inline constexpr const char* kGenericWaiting = "GenericWaitingWnd";
inline constexpr const char* kGenericPrompt = "GenericPromptWnd";

// --- the class module: the pen windows of its three modes, the board and
// the windows the teacher program reaches
inline constexpr const char* kBoard = "EboardWnd";
inline constexpr const char* kBoardCanvas = "PenWnd";
inline constexpr const char* kBoardPageBar = "EboardWnd_Mid_RightWnd";
inline constexpr const char* kBoardToolBar = "EboardWnd_Bottom_MidWnd";
inline constexpr const char* kBoardFileBar = "EboardWnd_Bottom_RightWnd";
inline constexpr const char* kBoardPenSet = "eBoardPenSetWnd";
inline constexpr const char* kBoardClear = "EboardClearWnd";
inline constexpr const char* kBoardLogo = "LogoWnd";
inline constexpr const char* kDesktopPenBar = "DesktopEpenWnd";
inline constexpr const char* kDesktopCanvas = "DesktopPenWnd";
inline constexpr const char* kDesktopPenRight = "DesktopEpenRightWnd";
inline constexpr const char* kDesktopPenSet = "DesktopPenSetWnd";
inline constexpr const char* kDesktopClear = "DesktopClearWnd";
inline constexpr const char* kNormalPenBar = "NormalEpenWnd";
inline constexpr const char* kNormalCanvas = "NormalPenWnd";
inline constexpr const char* kNormalPenSet = "NormalPenSetWnd";
inline constexpr const char* kNormalClear = "NormalClearWnd";
// The class module's eraser size picker, which the drawing board places and
// the pen windows close.
inline constexpr const char* kEraser = "EraserWnd";
inline constexpr const char* kRollCall = "RollCallWnd";
inline constexpr const char* kStudentQuestion = "StudentQuestionWnd";
inline constexpr const char* kTeachPlan = "TeachPlanWnd";
inline constexpr const char* kLocalMaterial = "LocalMaterialWnd";
inline constexpr const char* kMaterialShare = "MaterialShareWnd";
inline constexpr const char* kMaterialShareMask = "MaterialShareMaskWnd";
inline constexpr const char* kPreview = "PreviewWnd";

// --- the subject tools
inline constexpr const char* kKitbag = "KitbagWnd";
inline constexpr const char* kAskQuestion = "AskQuestionWnd";
inline constexpr const char* kAnswer = "AnswerWnd";
inline constexpr const char* kTimer = "TimerWnd";
// The textbook chooser and the help window, each opened once at a time.
inline constexpr const char* kAddBook = "AddBookWnd";
inline constexpr const char* kHelp = "HelpWnd";
inline constexpr const char* kRuler = "RulerMainWnd";
inline constexpr const char* kProtractor = "CProtratorMain";
inline constexpr const char* kMindaxis = "Mindaxis工具";
inline constexpr const char* kMindaxisSecond = "一题多解";

// --- the video booth
inline constexpr const char* kBoothFrame = "DoridedFrame";

}  // namespace crest::titles
