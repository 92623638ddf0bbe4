/*
 * Turns web addresses into the parts and strings that transfers use. SplitWebAddress accepts only
 * http and https and fills in a port and a path where the address has none; RequestUrl joins the
 * parts again with the port written out. Separately, DownloadAddress appends a moment, as local
 * time text, to an address.
 */
#include "drawing/control/web_address.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "common/http/url_codec.h"
#include "platform/net/http_client.h"

namespace crest::ink {
namespace {

// Keeps what a query may hold as it stands; encodes the rest.
std::string EncodeQueryValue(const std::string& text) {
    return http::PercentEncode(text, "-._~/:");
}

}  // namespace

std::optional<WebAddress> SplitWebAddress(const std::string& url) {
    WebAddress a;
    a.scheme = net::UrlScheme(url);
    if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
    const std::size_t start = url.find("://") + 3;
    // The authority ends at the first of these, so a ':' or '@' in the path or query is not taken
    // for a port or user part.
    const std::size_t end = url.find_first_of("/?#", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // The port follows the last colon, unless that colon is inside an IPv6 literal.
    const std::size_t colon = authority.rfind(':');
    // In "[::1]:8080" the last colon is at index 5, past the bracket at 4, so the port is 8080; in
    // "[::1]" it is at 2, so there is no port.
    const std::size_t bracket = authority.rfind(']');
    std::string portText;
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        portText = authority.substr(colon + 1);
        authority.erase(colon);
    }
    if (authority.empty()) return std::nullopt;
    a.host = authority;
    a.port = a.scheme == "https" ? 443 : 80;
    // A bare trailing colon, as in "host:", keeps the default port. Otherwise the whole text must
    // be a number from 1 to 65535: "80a" stops from_chars early and is refused.
    if (!portText.empty()) {
        int port = 0;
        const auto [p, ec] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || p != portText.data() + portText.size() || port < 1 || port > 65535)
            return std::nullopt;
        a.port = port;
    }
    a.object = end == std::string::npos ? "/" : url.substr(end);
    if (const std::size_t hash = a.object.find('#'); hash != std::string::npos)
        a.object.erase(hash);
    if (a.object.empty() || a.object[0] != '/') a.object.insert(0, "/");
    return a;
}

std::string RequestUrl(const WebAddress& a) {
    return a.scheme + "://" + a.host + ":" + std::to_string(a.port) + a.object;
}

std::string DownloadTimeText(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    // to_time_t may round up, which makes this remainder negative; it is then printed as 000.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            at - std::chrono::system_clock::from_time_t(seconds))
                            .count();
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis < 0 ? 0 : millis));
    return text;
}

std::string DownloadAddress(const std::string& url, std::chrono::system_clock::time_point at) {
    return url + "&time=" + EncodeQueryValue(DownloadTimeText(at));
}

}  // namespace crest::ink
