#include "gatepass/http_get_text.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "common/http/url_codec.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"

namespace gatepass {
namespace {

crest::net::HttpResponse Get(const std::string& url, const HttpSettings& settings) {
    crest::net::HttpRequest request;
    request.method = "GET";
    request.url = WireUrl(AppendCacheBuster(url));
    request.headers = {"Content-Type: text/plain;charset=utf-8"};
    request.timeouts = settings.timeouts;
    return crest::net::HttpPerform(request);
}

void ReadTimeout(const crest::registry::Key& key, const char* name,
                 std::chrono::milliseconds* out) {
    std::uint32_t value = 0;
    if (crest::registry::Ok(key.GetDword(name, &value)) && value > 0)
        *out = std::chrono::milliseconds(value);
}

}  // namespace

HttpSettings LoadHttpSettings() {
    HttpSettings settings;
    crest::registry::Key key;
    if (crest::registry::Ok(crest::registry::OpenKey(crest::registry::Root::kLocalMachine,
                                                     kLoginKeyPath, crest::registry::Access::kRead,
                                                     &key))) {
        ReadTimeout(key, "HttpConnectTimeoutMs", &settings.timeouts.connect);
        ReadTimeout(key, "HttpSendTimeoutMs", &settings.timeouts.send);
        ReadTimeout(key, "HttpReceiveTimeoutMs", &settings.timeouts.receive);
    }
    return settings;
}

std::string AppendCacheBuster(const std::string& url) {
    std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> draw(0.0, 10.0);
    char number[32];
    std::snprintf(number, sizeof number, "%.7g", draw(generator));
    return url + (url.find('?') == std::string::npos ? "?rnd=" : "&rnd=") + number;
}

std::string WireUrl(std::string_view url) {
    return crest::http::PercentEncode(url, crest::http::kPrintableMarks);
}

std::string HttpGetText(const std::string& url, const HttpSettings& settings) {
    if (url.empty()) return {};
    crest::net::HttpResponse response = Get(url, settings);
    if (!response.answered() || response.status != 200) return {};
    if (crest::text::IsValidUtf8(response.body)) return response.body;
    return crest::text::Convert(response.body, "GBK", "UTF-8").value_or(std::string());
}

bool ProbeServer(const std::string& url, const HttpSettings& settings) {
    if (url.empty()) return false;
    crest::net::HttpResponse response = Get(url, settings);
    return response.answered() && response.status == 200;
}

}  // namespace gatepass
