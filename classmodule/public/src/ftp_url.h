#pragma once

#include <string>

namespace deskpanel {

struct FtpUrlParts {
    std::string host;
    std::string port;
    std::string root_dir;  // from the '/' after the port on, "/" included
};

// "ftp://host:port/folder": everything up to the first "//" is dropped; the
// host ends at the first ':', the port at the next '/'. Parts that are not
// there are empty: no "//" reads from the start, no ':' gives the whole rest
// as the host, no '/' after the port an empty folder.
FtpUrlParts SplitFtpUrl(const std::string& url);

}  // namespace deskpanel
