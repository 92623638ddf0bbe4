#pragma once
// The live course's material upload: every lesson material and shared file
// not offered before goes to the classroom's FTP account, is registered as
// an attachment of the course on the platform, and an upload notice follows
// the last file. One thread per trigger (CCommunicate::StartMaterialUpload);
// the uploaded-files list makes each path go to one thread only.

#include <optional>
#include <string>
#include <vector>

namespace crest::comm {

class CCommunicate;

// The classroom account's URL "ftp://host:port/folder/...": at least five
// '/'-parts (scheme, empty, host and port, at least one folder).
struct FtpUrlParts {
    std::string host;
    int port = 0;
    std::vector<std::string> folders;  // the parts from the fourth on
};
std::optional<FtpUrlParts> SplitFtpUrl(const std::string& url);

// The file published for an offered path: the path itself, or for a
// document converted to a web page ("report.docx.html", and likewise .doc,
// .xls, .xlsx, .txt) the source document.
std::string PublishedFile(const std::string& path);

// The remote folder: '/' + the URL's folders, the account's folder path,
// "课堂资料" and the course key, one '/' between non-empty parts.
std::string RemoteMaterialFolder(const FtpUrlParts& url, const std::string& account_path,
                                 const std::string& course_key);

// The attachment's link: the URL (its scheme "ftp" as "http"), the account's
// folder path, "课堂资料", the course key and the name, one '/' between them.
std::string AttachmentLink(const std::string& url, const std::string& account_path,
                           const std::string& course_key, const std::string& name);

// The thread's body: chooses the course key, uploads and registers what is
// new, publishes the notice. Stops between blocks once the hub is going.
int MaterialUploadThread(CCommunicate& hub);

}  // namespace crest::comm
