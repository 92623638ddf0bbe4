/*
 * Cuts an address into host, port and folder by plain text search, leaving each piece as text.
 */
#include "ftp_url.h"

namespace deskpanel {

FtpUrlParts SplitFtpUrl(const std::string& url) {
    FtpUrlParts parts;
    const std::size_t slashes = url.find("//");
    std::string rest = slashes == std::string::npos ? url : url.substr(slashes + 2);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        const std::size_t slash = rest.find('/');
        parts.host = rest.substr(0, slash);
        if (slash != std::string::npos) parts.root_dir = rest.substr(slash);
        return parts;
    }
    parts.host = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
    const std::size_t slash = rest.find('/');
    parts.port = rest.substr(0, slash);
    if (slash != std::string::npos) parts.root_dir = rest.substr(slash);
    return parts;
}

}  // namespace deskpanel
