#pragma once
// The exports declared as functions, for the library's own sources (which
// so match the types of deskpanel/exports.h) and for tests that link the
// exports' core directly instead of loading the library.

#include "deskpanel/exports.h"

extern "C" {
LogFilePathFn LogFilePath;
CloseBlackBoardFn CloseBlackBoard;
ShowEBoardWndFn ShowEBoardWnd;
CloseEBoardWndFn CloseEBoardWnd;
CloseEboardWnd_Fn CloseEboardWnd_;
ShowEPenWndFn ShowEPenWnd;
HideEPenWndFn HideEPenWnd;
ClearScreenFn ClearScreen;
ShowRollCallWndFn ShowRollCallWnd;
CloseRollCallWndFn CloseRollCallWnd;
StudentQuestionFn StudentQuestion;
LocalComputerFn LocalComputer;
UDiskFn UDisk;
RecordedCenterFn RecordedCenter;
TeachPlanFn TeachPlan;
MySpaceFn MySpace;
DigitalResourceFn DigitalResource;
AddFileFn AddFile;
LocalMaterialFn LocalMaterial;
MaterialShareFn MaterialShare;
PreviewFn Preview;
UpLoadClassFileFn UpLoadClassFile;
SaveClassFn SaveClass;
GetSaveClassInfoFn GetSaveClassInfo;
RecoverClassFn RecoverClass;
GetFtpServerInfoFn GetFtpServerInfo;
FileCopyAndConversionFn FileCopyAndConversion;
DownloadFileFromPersonDiskAndConversionFn DownloadFileFromPersonDiskAndConversion;
DownloadFilesFromDigitalResourceAndConversionFn DownloadFilesFromDigitalResourceAndConversion;
DownloadFilesFromRecordedCenterFn DownloadFilesFromRecordedCenter;
GenericPromptWndFn GenericPromptWnd;
}
