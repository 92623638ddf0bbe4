#pragma once
// Public: the class module's shared routines, static members as the module's
// windows and exports call them. Every routine logs through the module logger
// (module_logger.h, routine_log.h) and never throws. Routines return 1 on
// success and 0 on failure unless noted; vectors are the caller's and are
// appended to, never emptied. Texts are UTF-8.

#include <json/value.h>

#include <string>
#include <vector>

#include "deskpanel/records.h"
#include "platform/registry/registry.h"

namespace deskpanel {

class Public {
  public:
    // --- web access -------------------------------------------------------
    // One GET. The first part is the address as it stands; the later parts are
    // joined, converted to the ANSI code page and URL-encoded before they are
    // appended. `reply` receives the answer: decoded to the ANSI code page by
    // the first two, as received (UTF-8) by the third; empty when the request
    // failed. 1 when the reply is JSON and passes the routine's rule:
    //   GetHttpServerInfo:    the top object has "error" and "data";
    //   GetHttpServerInfoEx:  "code" is the integer 0, or missing;
    //   GetHttpServerInfoEx_: "Msg" is the text "success" (the token goes in
    //                         the "Authorization:X-Token=" header).
    static int GetHttpServerInfo(std::string& reply, const std::vector<std::string>& parts);
    static int GetHttpServerInfoEx(std::string& reply, const std::vector<std::string>& parts);
    static int GetHttpServerInfoEx_(std::string& reply, const std::vector<std::string>& parts,
                                    std::string token);

    // --- base platform and teaching plans -----------------------------------
    // Asks the base platform for a subsystem's addresses; both outputs get the
    // fourth text of the answer. False when the request fails or the answer
    // holds fewer than four texts.
    static bool GetSubSystemServerInfo(std::string host, std::string port, std::string sysID,
                                       std::string subjectID, std::string& first,
                                       std::string& second);
    // The resource root address ("ResHttpServerRootUrl" of the resource
    // subsystem); `root` is left as it was when it cannot be had. Always 1.
    static int GetResHttpServerRootUrl(std::string host, std::string port, std::string& root);
    static int GetTextbookList(std::string base, std::string token, std::string teacherID,
                               std::string subjectID, std::string schoolID,
                               std::vector<TextbookInfo>& list);
    static int GetBookCategoryInfo(std::string base, std::string token, std::string teacherID,
                                   std::string bookID, std::vector<BookUnitInfo>& list);
    // Download addresses are rebuilt on ResRootUrl() (resource_root.h).
    static int SearchFloderOrTeachingPlanList(std::string base, std::string token,
                                              std::string teacherID, std::string bookNodeID,
                                              std::string nodeID,
                                              std::vector<TeachPlanListItem>& list);
    static int GetTeachPlanPackageInfo(std::string base, std::string token, std::string teacherID,
                                       std::string bookNodeID, std::string nodeID,
                                       std::string teachPlanID,
                                       std::vector<TeachPlanPackageFile>& list);

    // --- pupils and classes ---------------------------------------------------
    // Pupils of a teaching class with their round photos in `folder`, and
    // "<folder>/student.xml" written from the whole vector. An empty course or
    // course-class ID returns 1 at once. A photo that cannot be made fails the
    // call (what was appended stays).
    static int GetCourseStudentInfo(std::string base, std::string token, std::string courseID,
                                    std::string courseClassID, std::string folder,
                                    std::vector<RollCallStudent>& pupils);
    // Pupils of an administrative class; a photo that cannot be made keeps the
    // platform's address.
    static int GetClassStudentInfo(std::string base, std::string token, std::string classID,
                                   std::string folder, std::vector<RollCallStudent>& pupils);
    static int GetGradeList(std::string base, std::string token,
                            std::vector<AdminClassInfo>& classes);

    // --- recorded centre, FTP server, package version ---------------------------
    // The platform's package version, -1 when it cannot be read.
    static int GetPackageVersion(std::string address);
    // The ID of the teacher's folder, empty on failure.
    static std::string GetTeacherDirID(std::string address, std::string teacherID);
    static void TraverseRecordedCenter(std::string address, std::string folderID,
                                       std::vector<FileItem>& entries);
    static void GetClassRoomNameDir(std::string address, std::string teacherID,
                                    std::vector<FileItem>& entries);
    static void GetSubDirInfo(std::string address, std::string folderID, std::string teacherID,
                              std::vector<FileItem>& entries);
    static int GetFtpServerInfo(std::string address, FtpServerSettings& settings);

    // --- photos and the roll-call list file -------------------------------------
    // Downloads an http or https photo to "<folder>/temp.jpg" and makes
    // "<folder>/<userID>.jpg" (a PNG) round from it unless that exists. On
    // success `folder` becomes the round photo's path.
    static int DownloadHeadPicAndCut(std::string url, std::string userID, std::string& folder);
    // The round photo: side = the shorter side of the picture, the circle at
    // (0, 0) filled with the picture's pixels unscaled, transparent outside.
    static int GetCircleImage(std::string source, std::string target);
    // Writes "student.xml" (GBK) from the records, replacing any file there.
    static int WriteXmlFile(std::vector<RollCallStudent> pupils, std::string path);

    // --- office detection and registry -----------------------------------------
    // A text value of at most 129 characters, or empty.
    static std::string ReadRegedit(crest::registry::Root root, std::string key,
                                   std::string valueName);
    // Writes a number under the class of an extension key
    // ("SOFTWARE\Classes\.ext"); 0 when the extension has no class.
    static int WriteRegedit(std::string extensionKey, std::string valueName, unsigned value);
    // The major version of an automation server's "CurVer" key, -1 when absent.
    static int GetVersion_Word_Excel_Wps(std::string curVerKey);
    // 1 when the extension key names a class whose key exists.
    static int GetVersion_Pdf_Ppt(std::string extensionKey);
    // Adds to SupportedExtensionList the document types the converter can open
    // here (those LibreOffice opens, when it is installed).
    static void FileTypeJude();
    static int IsWpsInstall();

    // --- local files, folders, drives, window class, processes -------------------
    static void TraverseDirectory(std::string folder, std::vector<FileItem>* entries);
    static int StringFindFromVector(std::string text, std::vector<std::string> list);
    // kind "硬盘" (fixed disks) or "U盘" (removable drives): one record per
    // mount point of that kind.
    static void GetDiskInfo(std::string kind, std::vector<FileItem>* entries);
    static int FileCopy(std::string source, std::string target);
    static void DoRemoveDirectory(std::string folder, bool removeSelf);
    // Owner-and-group read, write and enter rights on a file or folder.
    static int EnableFileAccountPrivilege(std::string path);
    static int RegisterWndClass(std::string className);
    static int KillProcessByName(std::string imageName);
    static int CreateSmallPic(std::string picture, std::string& thumbnail);
    static void GetDesktopPath(std::string& path);
    // Index of the PNG encoder in the encoder list, its name in `clsid`; -1 when none.
    static int GetEncoderClsid(std::string& clsid);
    // direction 1: a quarter turn counter-clockwise, 2: clockwise; the copy
    // is "<picture up to its last '.'>_temp.png".
    static void RotateImageFile(std::string picture, int direction, std::string& rotated);

    // =====================================================================
    // Transfers and conversions: FTP routines, lesson uploads, the saved
    // lesson, conversion to web pages and resource downloads.
    // (ftp_transfer.cpp, upload_slots.cpp, saved_lesson.cpp, html_convert.cpp,
    // office_convert.cpp, resource_download.cpp, recorded_download.cpp)
    // =====================================================================

    // --- FTP transfer routines ---------------------------------------------------
    // Every routine is one blocking call over sessions of its own, with the
    // account as host, user, password, port (decimal text; not a number: 21).
    // An empty host, user, password or port fails with 0. Teacher ID and
    // teaching-class name must each be one folder name (no separator, not "."
    // or ".."); remote names from a listing are confined to the local folder.
    //
    // Uploads localFile to targetDir + teacherID + "/" + className + "/" +
    // the base name of remoteName. The local file is measured and opened
    // before anything is sent, and a transfer that fails is removed again,
    // so a failed upload leaves no empty remote file.
    static int FtpUpLoadFile(std::string host, std::string user, std::string password,
                             std::string port, std::string teacherID, std::string className,
                             std::string localFile, std::string targetDir, std::string remoteName);
    // Deletes a remote folder with everything in it; 0 when it is missing or
    // empty (an empty folder stays) or the server cannot be reached.
    static int FtpDirDelete(std::string host, std::string user, std::string password,
                            std::string port, std::string folder);
    // Creates targetDir + teacherID and targetDir + teacherID + "/" +
    // className; failures of the creations themselves (folder exists) are ignored.
    static int CreateFtpMultiDir(std::string host, std::string user, std::string password,
                                 std::string port, std::string teacherID, std::string className,
                                 std::string targetDir);
    // Fetches every file of the lesson folder into localFolder; files already
    // there are left as they are.
    static int FtpDownloadFile(std::string host, std::string user, std::string password,
                               std::string port, std::string teacherID, std::string className,
                               std::string targetDir, std::string localFolder);
    // Fetches one remote file into localFolder under the display title (':'
    // as '：') followed by the remote name's extension; an existing file counts
    // as fetched. Writes no log lines.
    static int FtpDownloadSingleFile(std::string host, std::string user, std::string password,
                                     std::string port, std::string title, std::string remotePath,
                                     std::string localFolder);
    // Size in bytes; kNoFileSize when the file cannot be opened, is no
    // regular file, or another process holds it open for writing.
    static unsigned long long FileSize(std::string path);

    // --- lesson material uploads (upload_slots.h) --------------------------------
    // Starts one upload thread per material in a free slot of the first 50 and
    // returns at once. Too large, unreadable and slot-less materials are
    // skipped, logged and recorded in the upload report (upload_slots.h).
    static void UpLoadFile(std::string webService, std::string host, std::string user,
                           std::string password, std::string port, std::string teacherID,
                           std::string className, std::vector<FileItem> materials,
                           std::string targetDir);

    // --- saved lesson (saved_lesson.h) -------------------------------------------
    // Lists the materials that the uploads of this batch sent, writes the list
    // (SavedLessonFile) into Develop/temp of the data folder, uploads it and
    // inserts the teacher's status record. 1 also when nothing is to be listed.
    static int SaveLateClass(std::string webService, std::string host, std::string user,
                             std::string password, std::string port, std::string teacherID,
                             std::string className, std::string lessonTime, std::string firstName,
                             std::vector<FileItem> materials, std::string targetDir);
    static int GetSaveClassInfo(std::string webService, std::string teacherID,
                                std::string className, std::string& courseName,
                                std::string& fileFtpPath, std::string& storePoint,
                                std::string& remark);
    // Downloads the lesson folder into localFolder (which must exist) and
    // appends one FileItem per listed material to `materials`.
    static int RecoverClass(std::string webService, std::string host, std::string user,
                            std::string password, std::string port, std::string teacherID,
                            std::string className, std::string targetDir, std::string localFolder,
                            std::vector<FileItem>& materials);
    // The styled form with tab indentation, bytes of strings as they are,
    // lines ending in CR LF.
    static int WriteJsonFile(std::string path, const Json::Value& value);
    static int ReadJsonFile(std::string path, Json::Value& value);

    // --- conversion to web pages (html_convert.h) --------------------------------
    // Converts or copies every item into `folder`; failed conversions leave the
    // list. Always 1.
    static int DocumentConversion(std::vector<FileItem>* items, std::string folder);
    // `folder` holds the target folder on entry and the page path
    // (folder + "/" + source file name + ".html") on return, as described in
    // html_convert.h. 1 when the page was made now or is already there.
    static int TxtToHtml(std::string source, std::string& folder);
    // Word and Excel documents through LibreOffice headless (office_convert.cpp).
    static int WordToHtml(std::string source, std::string& folder);
    static int ExcelToHtml(std::string source, std::string& folder);
    // 1 ANSI, 2 UTF-16LE with mark, 3 UTF-16BE with mark, 4 UTF-8, 5 UTF-8 with mark.
    static int TypeJudge(std::string path);
    // UTF-8 to code page 936 (GBK), whatever the configured ANSI code page.
    static std::string UTF8ToANSI(std::string utf8);
    // Inside the library text is already UTF-8: the text as it stands.
    static std::string UnicodeToUTF8(std::string text);

    // --- resource downloads with conversion (resource_download.cpp) ----------------
    static int DownloadHttpFile(std::string url, std::string path);
    static int DownloadFilesFromPersonDiskAndConversion(std::vector<FileItem>* items,
                                                        std::string folder);
    static int DownloadFilesFromDigitalResourceAndConversion(std::vector<FileItem>* items,
                                                             std::string folder);

    // --- recorded-centre downloads (recorded_download.cpp) -------------------------
    static int DownloadFileFromRecordedCenter(std::string host, std::string user,
                                              std::string password, std::string port,
                                              std::string remotePath, std::string localFile);
    static int DownloadFilesFromRecordedCenter(std::vector<FileItem>& materials,
                                               std::string localFolder);
};

// What Public::FileSize answers for a file it cannot open.
inline constexpr unsigned long long kNoFileSize = ~0ULL;

// Everything below a folder, the folder included, through
// Public::EnableFileAccountPrivilege; never above it.
void GrantTreeAccess(const std::string& folder);

}  // namespace deskpanel
