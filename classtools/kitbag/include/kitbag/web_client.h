#pragma once
// Kitbag's web client: the suite's CHttpService in the build that the
// subject tools carry (the browser agent text, no failure records in the
// shared operation log), with its JSON POST. The roster calls and the token
// check run on the teacher's UI thread before the question window opens, so
// every request is bounded: a connect time and a time for the whole request,
// both settings. Every web call makes its own client on the calling thread.

#include <chrono>
#include <memory>
#include <string>

#include "common/http/http_service.h"

namespace kitbag {

struct WebSettings {
    std::chrono::milliseconds connect_timeout{3000};  // "WebConnectTimeoutMs"
    std::chrono::milliseconds request_timeout{5000};  // "WebRequestTimeoutMs"
};

// HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Kitbag".
inline constexpr const char* kSettingsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Kitbag";

// Reads the settings; missing values keep their defaults.
WebSettings LoadWebSettings();

class KitbagHttpService : public crest::http::CHttpService {
  public:
    KitbagHttpService();  // with LoadWebSettings()
    explicit KitbagHttpService(const WebSettings& settings);

    // POST of `body` (UTF-8 JSON, up to its first zero byte) with
    // "Content-Type: application/json; charset=utf-8". 0 done (any status):
    // `reply` is then UrlDecode of the answer (percent-decoded, in the ANSI
    // code page); 2 time-out, 1 any other failure, `reply` unchanged. A URL
    // that is not http or https gives 1 at once; other failures are logged
    // as "dwError = N".
    int SendJsonPostRequest(const std::string& url, const std::string& body, std::string& reply);
};

std::unique_ptr<KitbagHttpService> MakeWebClient();

}  // namespace kitbag
