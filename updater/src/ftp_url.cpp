#include "patchpull/ftp_url.h"

namespace patchpull {

std::optional<FtpLocation> SplitFtpUrl(std::string_view url) {
    const std::size_t slashes = url.find("//");
    if (slashes == std::string_view::npos) return std::nullopt;
    std::string_view rest = url.substr(slashes + 2);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    FtpLocation location;
    location.host = std::string(rest.substr(0, colon));
    if (location.host.find('/') != std::string::npos) return std::nullopt;
    rest = rest.substr(colon + 1);
    const std::size_t slash = rest.find('/');
    // At most five digits, so the sum below ends at 99999 or less and cannot overflow an int.
    if (slash == std::string_view::npos || slash == 0 || slash > 5) return std::nullopt;
    int port = 0;
    for (char c : rest.substr(0, slash)) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    location.port = port;
    // The slash itself is dropped: a rest of 21/a/b gives port 21 and path a/b.
    location.path = std::string(rest.substr(slash + 1));
    if (location.path.empty()) return std::nullopt;
    return location;
}

}  // namespace patchpull
