/*
 * Holds the values the module shares across its code: the resource root URL, the list of supported
 * file extensions and the FTP account for digital resources. Each has its own mutex, so work on
 * one does not block another. Getters hand out copies and setters take values, so no reference to
 * the shared data leaves this code.
 */
#include "deskpanel/module_state.h"

#include <mutex>

namespace deskpanel {
namespace {

const std::vector<std::string>& LoadTimeExtensions() {
    static const std::vector<std::string> list = {
        ".txt",  ".htm", ".html", ".jpg", ".jpeg", ".bmp", ".png", ".gif", ".avi", ".mp4", ".rm",
        ".rmvb", ".mpg", ".mpeg", ".wmv", ".vob",  ".flv", ".mkv", ".mp3", ".wav", ".wma"};
    return list;
}

std::mutex g_root_mutex;  // guards g_root
std::string g_root;

std::mutex g_extensions_mutex;  // guards Extensions()
// The caller must hold g_extensions_mutex for as long as it uses the returned reference.
std::vector<std::string>& Extensions() {
    static std::vector<std::string> list = LoadTimeExtensions();
    return list;
}

std::mutex g_ftp_mutex;  // guards g_ftp
DigitalResourceFtpInfo g_ftp;

}  // namespace

std::string ResRootUrl() {
    std::lock_guard<std::mutex> lock(g_root_mutex);
    return g_root;
}

void SetResRootUrl(std::string root) {
    std::lock_guard<std::mutex> lock(g_root_mutex);
    g_root = std::move(root);
}

std::vector<std::string> SupportedExtensionList() {
    std::lock_guard<std::mutex> lock(g_extensions_mutex);
    return Extensions();
}

// Include the dot: Public::TraverseDirectory compares from the last dot on, so ".pdf" matches
// "a.pdf" and "pdf" does not. Duplicates are not filtered out.
void AppendSupportedExtension(std::string extension) {
    std::lock_guard<std::mutex> lock(g_extensions_mutex);
    Extensions().push_back(std::move(extension));
}

void ResetSupportedExtensionList() {
    std::lock_guard<std::mutex> lock(g_extensions_mutex);
    Extensions() = LoadTimeExtensions();
}

DigitalResourceFtpInfo DigitalResourceFtp() {
    std::lock_guard<std::mutex> lock(g_ftp_mutex);
    return g_ftp;
}

void SetDigitalResourceFtp(DigitalResourceFtpInfo info) {
    std::lock_guard<std::mutex> lock(g_ftp_mutex);
    g_ftp = std::move(info);
}

}  // namespace deskpanel
