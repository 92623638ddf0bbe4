#pragma once
// The addresses of the control's web transfers: a board picture or drawing
// document is uploaded to, or downloaded from, an http or https address the
// host gives.

#include <chrono>
#include <optional>
#include <string>

namespace crest::ink {

// An address split as the transfers use it.
struct WebAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // as written (an IPv6 literal keeps its brackets)
    int port = 0;        // as written, else 80 for http and 443 for https
    std::string object;  // path and query, "/" at least
};

// Splits an http or https address; nullopt for another scheme, no host, or
// a port that is not a number from 1 to 65535.
std::optional<WebAddress> SplitWebAddress(const std::string& url);

// The address a request goes to, with its port always written.
std::string RequestUrl(const WebAddress& address);

// The local time as a download names it: "2024/03/05 08:07:09.045".
std::string DownloadTimeText(std::chrono::system_clock::time_point at);

// The address of a download: the host's address followed by "&time=" and the
// time text, percent-encoded (the blank as %20), so the server decodes the
// text itself. The host's address is expected to carry a query already.
std::string DownloadAddress(const std::string& url, std::chrono::system_clock::time_point at);

}  // namespace crest::ink
