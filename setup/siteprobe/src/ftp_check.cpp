#include "siteprobe/ftp_check.h"

#include <curl/curl.h>

#include <memory>

#include "platform/net/http_client.h"

namespace siteprobe {
namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

bool HasLineBreak(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

bool FtpLoginSucceeds(const FtpLogin& login) {
    if (HasLineBreak(login.user) || HasLineBreak(login.password)) return false;
    crest::net::EnsureCurlReady();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return false;
    CURL* h = curl.get();
    const std::string url = "ftp://" + login.host + ":" + std::to_string(login.port) + "/";
    const long seconds = std::max<long>(1, static_cast<long>((login.timeout.count() + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(login.timeout.count()));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 2 * seconds);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    // The connection phase of FTP is the greeting and the login; with
    // CONNECT_ONLY nothing follows it, and the clean-up sends QUIT.
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(h) == CURLE_OK;
}

int DetectFtp(const ResultsFile& results, const FtpLogin& login) {
    const bool ok = FtpLoginSucceeds(login);
    results.Append("IIS中FTP服务正常的检测：\n\n");
    return ok ? 1 : 0;
}

}  // namespace siteprobe
