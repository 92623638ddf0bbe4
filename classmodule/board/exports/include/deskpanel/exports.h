#pragma once
// libdeskpanel.so's 31 exports, for the program that loads it and binds each
// by name (crest::dl::Library::FindAs<LogFilePathFn>("LogFilePath")).
//
// Texts are UTF-8; a null text counts as empty. Window handles and thread ids
// are those of platform/win. A list the host passes for the call only is a
// pointer to const; a list the library fills or appends to is a pointer the
// host owns, which for the modeless pickers must outlive their windows.
// LogFilePath comes first, once per process; every export is then called on
// the host's UI thread. No exception leaves an export, and an export whose
// window is not in this build logs that and returns as it does when no
// window can be made.

#include <string>
#include <utility>
#include <vector>

#include "common/records/file_item.h"
#include "common/records/student_question_item.h"
#include "deskpanel/records.h"
#include "platform/win/types.h"

extern "C" {

// --- start-up
// Starts the library's log under `logFolder`, registers the preview's video
// window class, finds the document types this PC opens, makes the work folder.
using LogFilePathFn = void(const char* logFolder);
using CloseBlackBoardFn = void();

// --- board and pens
// mode "eBoard", "Normal" or "Desktop" (exactly); `folder` the board folder.
using ShowEBoardWndFn = void(crest::win::Hwnd owner, const char* mode, const char* folder,
                             crest::win::ThreadId hostThreadId, bool groupTeaching);
using CloseEBoardWndFn = int();
using CloseEboardWnd_Fn = int();
using ShowEPenWndFn = bool();
using HideEPenWndFn = bool();
using ClearScreenFn = int();

// --- roll call and students' questions
using ShowRollCallWndFn = void(crest::win::Hwnd parent, const char* s1, const char* s2,
                               const char* s3, const char* s4, const char* s5, const char* s6,
                               const char* s7, const char* s8, crest::win::ThreadId hostThreadId,
                               bool allowClassChange);
using CloseRollCallWndFn = int();
using StudentQuestionFn = void(crest::win::Hwnd parent,
                               const std::vector<crest::StudentQuestionItem>* items);

// --- material windows
using LocalComputerFn = void(crest::win::Hwnd parent, std::vector<crest::FileItem>* hostList);
using UDiskFn = void(crest::win::Hwnd parent, std::vector<crest::FileItem>* hostList);
using RecordedCenterFn = void(crest::win::Hwnd parent, const char* a, const char* b,
                              std::vector<crest::FileItem>* hostList);
using TeachPlanFn = void(crest::win::Hwnd parent, const char* a, const char* b, const char* c,
                         const char* d,
                         const std::vector<std::pair<std::string, std::string>>* subjects,
                         const char* e, const char* f, std::vector<crest::FileItem>* hostList);
// The modal pickers: *out is the teacher's choice when the window has closed.
using MySpaceFn = void(crest::win::Hwnd parent, const char* a, const char* b,
                       std::vector<crest::FileItem>* out);
using DigitalResourceFn = void(crest::win::Hwnd parent, const char* a, const char* b,
                               std::vector<crest::FileItem>* out);
using AddFileFn = void(crest::win::Hwnd parent, std::vector<crest::FileItem>* out, const char* s1,
                       const char* s2, const char* s3, const char* s4, const char* s5,
                       const char* s6);
using LocalMaterialFn = void(crest::win::Hwnd parent, const char* a);
using MaterialShareFn = void(crest::win::Hwnd parent, crest::win::ThreadId hostThreadId,
                             const char* s1, const char* s2, const char* s3, const char* s4,
                             const char* s5, const std::vector<std::string>* students,
                             const std::vector<crest::FileItem>* files);
using PreviewFn = void(crest::win::Hwnd parent, const char* a, const char* filePath, int mode);

// --- lesson files and forwarders (1 success, 0 failure)
// (web service, FTP host, user, password, port, teacher ID, class name, files, target folder)
using UpLoadClassFileFn = void(const char* webService, const char* host, const char* user,
                               const char* password, const char* port, const char* teacherID,
                               const char* className, const std::vector<crest::FileItem>* files,
                               const char* targetDir);
// Waits for the running uploads, then saves the lesson: 1 saved, 0 not.
using SaveClassFn = int(const char* webService, const char* host, const char* user,
                        const char* password, const char* port, const char* teacherID,
                        const char* className, const char* lessonTime, const char* firstName,
                        const std::vector<crest::FileItem>* files, const char* targetDir);
using GetSaveClassInfoFn = int(const char* webService, const char* teacherID, const char* className,
                               std::string* courseName, std::string* fileFtpPath,
                               std::string* storePoint, std::string* remark);
using RecoverClassFn = int(const char* webService, const char* host, const char* user,
                           const char* password, const char* port, const char* teacherID,
                           const char* className, const char* targetDir, const char* localFolder,
                           std::vector<crest::FileItem>* out);
using GetFtpServerInfoFn = int(const char* webService, deskpanel::FtpServerSettings* out);
using FileCopyAndConversionFn = int(std::vector<crest::FileItem>* files, const char* folder);
using DownloadFileFromPersonDiskAndConversionFn = int(std::vector<crest::FileItem>* files,
                                                      const char* folder);
using DownloadFilesFromDigitalResourceAndConversionFn = int(std::vector<crest::FileItem>* files,
                                                            const char* folder);
using DownloadFilesFromRecordedCenterFn = int(std::vector<crest::FileItem>* files,
                                              const char* folder);

// --- the generic prompt: true only for the confirm button
using GenericPromptWndFn = bool(crest::win::Hwnd parent, const char* message, int iconType,
                                const char* confirmText, const char* cancelText, int buttonStyle);

}  // extern "C"

namespace deskpanel {

// The library's file name in the program folder, and every export's name.
inline constexpr const char* kDeskpanelLibrary = "libdeskpanel.so";
inline constexpr const char* kDeskpanelExports[] = {
    "LogFilePath",
    "CloseBlackBoard",
    "ShowEBoardWnd",
    "CloseEBoardWnd",
    "CloseEboardWnd_",
    "ShowEPenWnd",
    "HideEPenWnd",
    "ClearScreen",
    "ShowRollCallWnd",
    "CloseRollCallWnd",
    "StudentQuestion",
    "LocalComputer",
    "UDisk",
    "RecordedCenter",
    "TeachPlan",
    "MySpace",
    "DigitalResource",
    "AddFile",
    "LocalMaterial",
    "MaterialShare",
    "Preview",
    "UpLoadClassFile",
    "SaveClass",
    "GetSaveClassInfo",
    "RecoverClass",
    "GetFtpServerInfo",
    "FileCopyAndConversion",
    "DownloadFileFromPersonDiskAndConversion",
    "DownloadFilesFromDigitalResourceAndConversion",
    "DownloadFilesFromRecordedCenter",
    "GenericPromptWnd",
};

}  // namespace deskpanel
