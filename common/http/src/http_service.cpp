/*
 * Performs HTTP GET requests and turns their outcome into three result codes. GetResponse calls
 * SendGetRequest, which calls Send; Send fills the request from the settings, runs it through
 * HttpPerform, stores the status and logs failures. The body is handed on only for code 0, then
 * decoded by GetResponse.
 */
#include "common/http/http_service.h"

#include <cctype>

#include "common/http/url_codec.h"
#include "common/log/mask.h"

namespace crest::http {
namespace {

// The headers every request carries, each added only when no header of that
// name is there yet.
const std::vector<std::string>& StandardHeaders() {
    static const std::vector<std::string> headers = {
        "Accept: *, */*",
        "Accept-Language: zh-cn",
        "Content-Type: text/xml; charset=utf-8",
    };
    return headers;
}

// Lower case because header names compare without regard to case; a line with no ':' is taken
// whole as the name.
std::string HeaderName(const std::string& line) {
    std::string name = line.substr(0, line.find(':'));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void AddIfMissing(std::vector<std::string>& headers, const std::string& line) {
    const std::string name = HeaderName(line);
    for (const auto& present : headers) {
        if (HeaderName(present) == name) return;
    }
    headers.push_back(line);
}

}  // namespace

HttpServiceSettings HttpServiceSettings::Default() { return HttpServiceSettings{}; }

HttpServiceSettings HttpServiceSettings::Plain() {
    HttpServiceSettings settings;
    settings.use_timeouts = false;
    settings.log_failures = false;
    return settings;
}

CHttpService::CHttpService() : CHttpService(HttpServiceSettings::Default()) {}

CHttpService::CHttpService(HttpServiceSettings settings) : settings_(std::move(settings)) {
    crest::net::EnsureCurlReady();
}

CHttpService::~CHttpService() { CloseRequest(); }

void CHttpService::CloseRequest() {
    // Each request owns its libcurl handle for the length of the call only.
}

int CHttpService::Send(crest::net::HttpRequest request, crest::net::HttpResponse& response) {
    // Cleared before the scheme test, so a refused URL does not leave the status of the previous
    // answer.
    last_status_ = 0;
    const std::string scheme = crest::net::UrlScheme(request.url);
    // Other schemes are refused before anything is sent, and this return also skips the log
    // record.
    if (scheme != "http" && scheme != "https") {
        response = {};
        return kHttpFailed;
    }
    // Overwrites any agent the caller set; the time-outs and the size cap below are replaced
    // likewise, while the caller's headers are kept.
    request.user_agent = settings_.user_agent;
    for (const auto& line : StandardHeaders()) AddIfMissing(request.headers, line);
    if (settings_.use_timeouts) {
        request.timeouts.connect = settings_.connect_timeout;
        request.timeouts.send = settings_.send_timeout;
        request.timeouts.receive = settings_.receive_timeout;
    } else {
        request.timeouts.connect = std::chrono::milliseconds(0);  // libcurl's default
        request.timeouts.send = std::chrono::milliseconds(0);
        request.timeouts.receive = std::chrono::milliseconds(0);
    }
    request.timeouts.total = settings_.total_timeout;
    request.max_body_bytes = settings_.max_answer_bytes;
    response = crest::net::HttpPerform(request);
    CloseRequest();
    last_status_ = response.status;
    if (response.answered()) return kHttpOk;
    if (settings_.log_failures && settings_.operation_log) {
        // The URL passes through MaskSecrets since its query would otherwise be written to the log
        // as it stands.
        settings_.operation_log->Writef("dwError = %d (%s: %s)", response.curl_code,
                                        response.message.c_str(),
                                        crest::log::MaskSecrets(request.url).c_str());
    }
    return response.error == crest::net::HttpError::kTimeout ? kHttpTimeout : kHttpFailed;
}

int CHttpService::SendGetRequest(const std::string& url, std::string& body) {
    body.clear();
    crest::net::HttpRequest request;
    request.method = "GET";
    request.url = url;
    crest::net::HttpResponse response;
    const int code = Send(std::move(request), response);
    // On failure body stays empty as cleared above, whatever response holds.
    if (code == kHttpOk) body = std::move(response.body);
    return code;
}

int CHttpService::GetResponse(const std::string& url, std::string& body) {
    const int code = SendGetRequest(url, body);
    // Runs on failure too, where body is empty. On success the answer is read as form-encoded, so
    // a '+' in it becomes a space and text after a zero byte is dropped.
    body = UrlDecode(body);
    return code;
}

}  // namespace crest::http
