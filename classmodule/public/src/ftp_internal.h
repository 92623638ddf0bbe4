#pragma once
// Pieces the class module's FTP routines share.

#include <string>

#include "platform/net/ftp_client.h"

namespace deskpanel {

class RoutineLog;

// True when any of the four account texts is empty.
bool AccountIncomplete(const std::string& host, const std::string& user,
                       const std::string& password, const std::string& port);

// A teacher ID or teaching-class name as one piece of a remote path: empty, or
// a plain name (ftp_settings.h).
bool IsFolderPiece(const std::string& piece);

// targetDir + teacherID + "/" + className, a plain concatenation.
std::string LessonFolderPath(const std::string& targetDir, const std::string& teacherID,
                             const std::string& className);

// True when the failure happened before any data could reach the server (no
// connection, refused login, an argument that was never sent).
bool FailedBeforeTransfer(const crest::net::FtpResult& result);

// True for the failures of the connection itself, as against the server's
// answer about one file or folder.
bool ConnectionFailure(const crest::net::FtpResult& result);

// Removes what a failed upload may have left at `remote`, so no empty or
// partial file stays on the server.
void RemovePartialUpload(const crest::net::FtpClient& client, const crest::net::FtpResult& failure,
                         const std::string& remote);

// The text after the last '/' or '\'.
std::string LastSegment(const std::string& path);

// The local name of a single download: the title with every ':' as '：', then
// the remote name from its last '.' on, or the whole remote name when it has no '.'.
std::string SingleDownloadLocalName(const std::string& title, const std::string& remoteName);

// True when a file (or anything else) is at `path`; links are not followed.
bool LocalPathExists(const std::string& path);

// Every ':' of `text` as the full-width '：'.
std::string FullWidthColons(const std::string& text);

}  // namespace deskpanel
