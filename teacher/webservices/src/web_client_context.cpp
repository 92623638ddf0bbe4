/*
 * Keeps one process-wide context and one set of HTTP settings behind a single mutex. Both go in
 * and out by value, so a caller works on its own copy and a later Set does not change what it
 * already holds.
 */
#include "webservices/web_client_context.h"

#include <mutex>

namespace lectern {
namespace {

std::mutex g_context_mutex;  // guards g_context and g_http_settings
WebClientContext g_context;
crest::http::HttpServiceSettings g_http_settings = crest::http::HttpServiceSettings::Default();

}  // namespace

WebClientContext GetWebClientContext() {
    std::lock_guard lock(g_context_mutex);
    return g_context;
}

void SetWebClientContext(WebClientContext context) {
    std::lock_guard lock(g_context_mutex);
    g_context = std::move(context);
}

// Takes the lock inside GetWebClientContext, so it must not be called with g_context_mutex held:
// std::mutex is not recursive.
std::string RunningProductCode() { return GetWebClientContext().group_teach ? "D32" : "D00"; }

crest::http::HttpServiceSettings GetWebHttpSettings() {
    std::lock_guard lock(g_context_mutex);
    return g_http_settings;
}

void SetWebHttpSettings(crest::http::HttpServiceSettings settings) {
    std::lock_guard lock(g_context_mutex);
    g_http_settings = std::move(settings);
}

}  // namespace lectern
