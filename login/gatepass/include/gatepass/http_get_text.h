#pragma once
// The one HTTP request the component makes: a synchronous GET with a
// cache-buster, answered with the body text when the status is 200.

#include <string>
#include <string_view>

#include "platform/net/http_client.h"

namespace gatepass {

// HKLM key of the component's settings (the same key holds "LoginPwd").
inline constexpr const char* kLoginKeyPath =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Login";

// Time-outs of the user-service requests. The defaults are those of the
// system's request object the service was first used with; the DWORD values
// "HttpConnectTimeoutMs", "HttpSendTimeoutMs" and "HttpReceiveTimeoutMs" of
// the Login key override them.
struct HttpSettings {
    crest::net::HttpTimeouts timeouts{std::chrono::milliseconds(60000),
                                      std::chrono::milliseconds(30000),
                                      std::chrono::milliseconds(30000), std::nullopt};
};
HttpSettings LoadHttpSettings();

// `url` with "?rnd=" (or "&rnd=" when it already has a query) and a number
// in [0, 10) of up to seven significant digits.
std::string AppendCacheBuster(const std::string& url);

// The url as it goes into the request line: blanks, control characters and
// bytes above 0x7F as "%XX"; everything else as it stands.
std::string WireUrl(std::string_view url);

// The body of a 200 answer to a GET of `url` (cache-buster added) as UTF-8
// (a body that is not UTF-8 is read as GBK); empty for no answer, any other
// status, or an empty url.
std::string HttpGetText(const std::string& url, const HttpSettings& settings);

// True when a GET of `url` (cache-buster added) answers with status 200.
bool ProbeServer(const std::string& url, const HttpSettings& settings);

}  // namespace gatepass
