/*
 * Posts JSON to an HTTP or HTTPS address and returns the URL-decoded answer. The default
 * constructor reads the time limits from the registry, so a changed value takes effect with the
 * next service made that way, not in one already running. Every send returns its status code, and
 * a failed one is also written to the operation log.
 */
#include "kitbag/web_client.h"

#include <cstring>

#include "common/http/url_codec.h"
#include "kitbag/operation_log.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace kitbag {

namespace {

// The number the design's logs know a time-out by.
constexpr int kInternetTimeout = 12002;

// The request limit is set for sending, for receiving and for the whole exchange, so the phases
// share one budget: with 10000 ms, a send that takes 4000 ms leaves at most 6000 ms for the reply.
crest::http::HttpServiceSettings ClientSettings(const WebSettings& web) {
    crest::http::HttpServiceSettings settings = crest::http::HttpServiceSettings::Plain();
    settings.use_timeouts = true;
    settings.connect_timeout = web.connect_timeout;
    settings.send_timeout = web.request_timeout;
    settings.receive_timeout = web.request_timeout;
    settings.total_timeout = web.request_timeout;
    return settings;
}

}  // namespace

WebSettings LoadWebSettings() {
    using namespace crest::registry;
    WebSettings settings;
    Key key;
    // If the key cannot be opened, the defaults of WebSettings stay in force.
    if (!Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key))) return settings;
    ReadMilliseconds(key, "WebConnectTimeoutMs", &settings.connect_timeout);
    ReadMilliseconds(key, "WebRequestTimeoutMs", &settings.request_timeout);
    return settings;
}

KitbagHttpService::KitbagHttpService() : KitbagHttpService(LoadWebSettings()) {}

KitbagHttpService::KitbagHttpService(const WebSettings& settings)
    : CHttpService(ClientSettings(settings)) {}

int KitbagHttpService::SendJsonPostRequest(const std::string& url, const std::string& body,
                                           std::string& reply) {
    const std::string scheme = crest::net::UrlScheme(url);
    // Other schemes are turned away before a request is built, and nothing is logged for them.
    if (scheme != "http" && scheme != "https") return crest::http::kHttpFailed;
    crest::net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    // The body ends at its first NUL byte: 10 bytes with a NUL at index 4 are sent as 4.
    request.body = body.substr(0, std::strlen(body.c_str()));
    request.send_body = true;
    request.headers = {"Content-Type: application/json; charset=utf-8"};
    crest::net::HttpResponse response;
    const int code = Send(std::move(request), response);
    if (code == crest::http::kHttpOk) {
        // Only success writes reply; after a failure the caller's string still holds its earlier
        // value.
        reply = crest::http::UrlDecode(response.body);
    } else {
        WriteOperationLog("dwError = %d", code == crest::http::kHttpTimeout ? kInternetTimeout
                                                                            : response.curl_code);
    }
    return code;
}

std::unique_ptr<KitbagHttpService> MakeWebClient() { return std::make_unique<KitbagHttpService>(); }

}  // namespace kitbag
