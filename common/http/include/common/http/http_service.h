#pragma once
// CHttpService: the small HTTP GET client of the web-service calls. A call
// builds one object on its stack, asks GetResponse once with the full URL,
// parses the answer and lets the object go. Failed requests are recorded in
// the operation log.
//
// The teacher program uses the defaults. The class module and the subject
// tools carry the same client without time-outs and without log records
// (HttpServiceSettings::Plain()); their extra requests (a GET with a token
// header, a JSON POST) derive from this class and go through Send().

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/log/daily_log.h"
#include "common/log/operation_log.h"
#include "platform/net/http_client.h"

namespace crest::http {

// Result codes of a request.
enum HttpResult : int {
    kHttpOk = 0,       // the answer was read completely, whatever its HTTP status
    kHttpFailed = 1,   // not http/https, or any failure other than a time-out
    kHttpTimeout = 2,  // a time-out passed
};

struct HttpServiceSettings {
    std::string user_agent =
        "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";
    // Connect, send and receive time-outs; unset means libcurl's and the
    // system's own limits.
    bool use_timeouts = true;
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds send_timeout{5000};
    std::chrono::milliseconds receive_timeout{5000};
    // The overall limit on one request and the largest answer taken. Both
    // hold in every build, with or without the time-outs above: an answer
    // that trickles or never ends fails instead of holding the caller.
    std::chrono::milliseconds total_timeout{30000};
    std::size_t max_answer_bytes = 8u << 20;
    // Where failed requests are recorded; none when null. Default: the
    // process's operation log.
    std::shared_ptr<const crest::log::DailyLog> operation_log = crest::log::SharedOperationLog();
    bool log_failures = true;

    // The teacher program's client.
    static HttpServiceSettings Default();
    // The class module's and the subject tools' build: no time-outs, no records.
    static HttpServiceSettings Plain();
};

class CHttpService {
  public:
    CHttpService();
    explicit CHttpService(HttpServiceSettings settings);
    virtual ~CHttpService();

    CHttpService(const CHttpService&) = delete;
    CHttpService& operator=(const CHttpService&) = delete;

    // One GET request; the body is emptied first and holds the answer's bytes
    // on success (also for an HTTP error page), and nothing on failure. An
    // answer over the size cap is a failure (1), one past the overall limit a
    // time-out (2).
    int SendGetRequest(const std::string& url, std::string& body);

    // SendGetRequest, then the body replaced by UrlDecode of it (percent-decoded
    // and converted from UTF-8 to the ANSI code page, up to its first zero byte).
    int GetResponse(const std::string& url, std::string& body);

    // Ends the current request; the session stays. Requests end by themselves,
    // so this only matters to derived clients.
    void CloseRequest();

    const HttpServiceSettings& settings() const { return settings_; }
    // The HTTP status of the last answer, 0 when none came. Code 0 holds
    // for an error page too; a caller that parses the answer checks this.
    long last_status() const { return last_status_; }

  protected:
    // Sends `request` with this client's agent, time-outs and headers (those
    // in `request` come first; a header name given there is not added again),
    // records a failure in the operation log, and returns the result code.
    // `response` holds what came back.
    int Send(crest::net::HttpRequest request, crest::net::HttpResponse& response);

  private:
    HttpServiceSettings settings_;
    long last_status_ = 0;
};

}  // namespace crest::http
