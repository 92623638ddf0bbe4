/*
 * Sends the module's GET and JSON POST requests with settings shared across the process.
 * SetModuleHttpSettings stores them under a mutex, and a default-constructed ModuleHttpService
 * takes a copy to hand to its CHttpService base. Both request methods build an HttpRequest, pass
 * it to Send and give back its code, filling the caller's body only on kHttpOk.
 */
#include "deskpanel/module_http_service.h"

#include <mutex>
#include <optional>

#include "common/log/operation_log.h"

namespace deskpanel {
namespace {

constexpr int kInternetTimeout = 12002;
constexpr const char* kJsonContentType = "Content-Type: application/json;charset=utf-8";

std::mutex g_settings_mutex;  // guards g_settings
std::optional<crest::http::HttpServiceSettings> g_settings;

}  // namespace

// Returns a copy made under the lock, so the caller can use it while another thread replaces the
// settings. With none stored, the answer is Plain().
crest::http::HttpServiceSettings ModuleHttpSettings() {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    return g_settings ? *g_settings : crest::http::HttpServiceSettings::Plain();
}

void SetModuleHttpSettings(const crest::http::HttpServiceSettings& settings) {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    g_settings = settings;
}

void ResetModuleHttpSettings() {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    g_settings.reset();
}

// The settings are read once, here: a later SetModuleHttpSettings or ResetModuleHttpSettings
// reaches only services constructed after it.
ModuleHttpService::ModuleHttpService() : ModuleHttpService(ModuleHttpSettings()) {}

ModuleHttpService::ModuleHttpService(crest::http::HttpServiceSettings settings)
    : CHttpService(std::move(settings)) {}

int ModuleHttpService::SendTokenGetRequest(const std::string& url, const std::string& token,
                                           std::string& body) {
    // Cleared before sending, so a caller that reuses the string finds it empty after a failure,
    // not holding the previous reply.
    body.clear();
    crest::net::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers = {"Authorization:X-Token=" + token, "Accept: *, */*", "Accept-Language: zh-cn",
                       kJsonContentType};
    crest::net::HttpResponse response;
    const int code = Send(std::move(request), response);
    if (code == crest::http::kHttpOk) {
        body = std::move(response.body);
    } else {
        // A time-out is recorded with the number the design's logs know it by.
        crest::log::WriteOperationLog("dwError = %d", code == crest::http::kHttpTimeout
                                                          ? kInternetTimeout
                                                          : response.curl_code);
    }
    return code;
}

int ModuleHttpService::SendJsonPost(const std::string& url, const std::string& json,
                                    std::string& body) {
    body.clear();
    crest::net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = json;
    // Set whatever json holds, so an empty string is flagged as a body too.
    request.send_body = true;
    request.headers = {"Accept: *, */*", "Accept-Language: zh-cn", kJsonContentType};
    crest::net::HttpResponse response;
    const int code = Send(std::move(request), response);
    // Unlike SendTokenGetRequest, a failure is not logged here; the caller learns of it from the
    // code alone.
    if (code == crest::http::kHttpOk) body = std::move(response.body);
    return code;
}

}  // namespace deskpanel
